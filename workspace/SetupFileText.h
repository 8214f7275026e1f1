#pragma once

#include <string>
#include <string_view>

namespace trend {

// How a settings or folder history file is encoded. Without a byte-order mark its bytes are
// taken as they stand, so that a path keeps the bytes the file system names it by, whatever the
// locale; a UTF-8 mark is taken off and put back. A UTF-16 file (as Windows Notepad saves
// "Unicode") is turned into UTF-8 and back; a byte that is not UTF-8 travels through it as a
// lone surrogate U+DC80..U+DCFF, so that no byte is lost either way. (A text without a mark
// whose first bytes would read as one is written behind a UTF-8 mark.)
enum class TextFileEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct SetupFileText {
    TextFileEncoding encoding = TextFileEncoding::Ansi;
    std::string text;  // without the mark; UTF-8 and path bytes
};

// The strings are taken over, so that a large file is not copied on its way.
SetupFileText DecodeSetupFileText(std::string bytes);
std::string EncodeSetupFileText(std::string text, TextFileEncoding encoding);

// A NUL ends a value: the text before the first NUL.
std::string_view BeforeNul(std::string_view text);

}  // namespace trend
