/*
 * Holds the row-limit text, starting at kDefaultRowLimit, and parses it on every rowLimit call.
 */
#include "RowLimitEntry.h"

#include "NumberText.h"
#include "TrendFileReader.h"

namespace trend {

RowLimitEntry::RowLimitEntry() : text_(std::to_string(kDefaultRowLimit)) {}

int RowLimitEntry::rowLimit() const {
    return StrToIntDef(text_, kDefaultRowLimit);
}

}  // namespace trend
