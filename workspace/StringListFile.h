#pragma once

#include <string>
#include <string_view>

#include "CompactStringList.h"
#include "SetupFileText.h"

namespace trend {

// The lines of a text file and the encoding they were read in.
struct StringListText {
    CompactStringList lines;
    TextFileEncoding encoding = TextFileEncoding::Ansi;
};

// CR, LF and CR LF each end a line; a final line break adds no empty line, an empty line is an
// empty entry; a NUL ends an entry. A UTF-8 or UTF-16 byte-order mark selects that encoding;
// without one the bytes are the entries' bytes. bytes is taken over.
StringListText DecodeStringList(std::string bytes);
// Every line ended by CR LF, in the encoding, with its byte-order mark.
std::string EncodeStringList(const CompactStringList& lines, TextFileEncoding encoding);

}  // namespace trend
