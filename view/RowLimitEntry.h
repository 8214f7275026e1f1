#pragma once

#include <string>
#include <utility>

namespace trend {

// The row-limit box: how many rows a consecutive run reads before it ends, as typed.
class RowLimitEntry {
public:
    RowLimitEntry();

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    // The text as a whole number; kDefaultRowLimit when it is none.
    int rowLimit() const;

private:
    std::string text_;
};

}  // namespace trend
