#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trend {

// The program's one UTF-8 decoder. Texts are UTF-8 inside the program; a byte that does not
// start a valid sequence (a stray continuation byte, a cut sequence, an overlong form, a
// surrogate, a value beyond U+10FFFF) stands for the Latin-1 character of its value, so that no
// byte of a file is lost.

// Length (1 to 4) of the valid sequence at the start of text, which is not empty; 0 when text
// does not start with one.
inline size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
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

// The code point at text[at], moving at past it: a byte that starts no valid sequence is one
// code point of its own value.
inline char32_t NextCodePoint(std::string_view text, size_t& at) {
    const std::string_view rest = text.substr(at);
    const auto lead = static_cast<unsigned char>(rest[0]);
    const size_t length = Utf8SequenceLength(rest);
    if (length <= 1) {
        ++at;
        return lead;
    }
    char32_t value = lead & (0x7Fu >> length);
    for (size_t i = 1; i < length; ++i) {
        value = (value << 6) | (static_cast<unsigned char>(rest[i]) & 0x3Fu);
    }
    at += length;
    return value;
}

// Whether the whole text is valid UTF-8.
inline bool IsUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8SequenceLength(text.substr(at));
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

// The code points of a text, as NextCodePoint reads them.
std::u32string CodePoints(std::string_view utf8);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace trend
