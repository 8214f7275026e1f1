#include "MessageText.h"

#include <cstdio>

namespace trend {
namespace {

// Length of the valid UTF-8 character at the start of text; 0 when it is not one.
size_t utf8Length(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return 0;
        }
        value = (value << 6) | (byte(i) & 0x3Fu);
    }
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    return length;
}

void appendEscape(std::string& out, const char* format, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

// Appends the shown form of the character at the start of text; returns the bytes it took.
size_t appendShown(std::string& out, std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = utf8Length(text);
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
