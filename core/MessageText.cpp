/*
 * Makes text fit to print in a message by walking it one UTF-8 character at a time. appendShown
 * copies a printable character as it stands and writes a control character or stray byte as an
 * escape. EscapedText loops it over the whole text, and ShownText stops after a count of
 * characters.
 */
#include "MessageText.h"

#include <cstdio>

#include "Utf8.h"

namespace trend {
namespace {

void appendEscape(std::string& out, const char* format, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

// Appends the shown form of the character at the start of text; returns the bytes it took.
size_t appendShown(std::string& out, std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = Utf8SequenceLength(text);
    if (length == 0) {
        appendEscape(out, "\\x%02x", lead);
        return 1;
    }
    if (length == 1) {
        if (lead < 0x20 || lead == 0x7F) {
            appendEscape(out, "\\x%02x", lead);
        } else {
            out += static_cast<char>(lead);
        }
        return 1;
    }
    // A two-byte sequence led by 0xC2 with a second byte below 0xA0 is a C1 control, U+0080 to
    // U+009F, and its second byte equals its code point.
    if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) {
        appendEscape(out, "\\u%04x", static_cast<unsigned char>(text[1]));
        return 2;
    }
    out.append(text.substr(0, length));
    return length;
}

}  // namespace

std::string EscapedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t p = 0; p < text.size();) {
        p += appendShown(out, text.substr(p));
    }
    return out;
}

std::string ShownText(std::string_view text, size_t maxCharacters) {
    std::string out;
    size_t characters = 0;
    size_t p = 0;
    while (p < text.size() && characters < maxCharacters) {
        p += appendShown(out, text.substr(p));
        ++characters;
    }
    if (p < text.size()) {
        out += "...";
    }
    return out;
}

}  // namespace trend
