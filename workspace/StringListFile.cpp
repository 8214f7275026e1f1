/*
 * Splits decoded setup text into lines and joins them back with CR LF. The encoding read is kept
 * beside the lines for writing back.
 */
#include "StringListFile.h"

namespace trend {

StringListText DecodeStringList(std::string bytes) {
    SetupFileText file = DecodeSetupFileText(std::move(bytes));
    StringListText result;
    result.encoding = file.encoding;
    const std::string_view text = file.text;
    // Room for every line at once: a list grown line by line would hold up to twice its size.
    size_t lineEnds = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR counts only without a following LF, so CR LF ends one line. For example,
        // "a\r\nb\rc" counts 2 ends and reserves 3 lines.
        lineEnds +=
            text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    }
    result.lines.reserve(lineEnds + 1, text.size());
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            continue;
        }
        result.lines.push_back(BeforeNul(text.substr(start, i - start)));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    // Text after the last break becomes a final line; a trailing break leaves start at the end and
    // adds none.
    if (start < text.size()) {
        result.lines.push_back(BeforeNul(text.substr(start)));
    }
    return result;
}

std::string EncodeStringList(const CompactStringList& lines, TextFileEncoding encoding) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return EncodeSetupFileText(std::move(text), encoding);
}

}  // namespace trend
