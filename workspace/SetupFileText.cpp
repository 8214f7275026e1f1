/*
 * Converts setup file bytes to and from the program's text, choosing the encoding by a leading
 * byte-order mark. UTF-16 is decoded to UTF-8, and a byte that is not UTF-8 rides in a lone
 * surrogate U+DC80..U+DCFF. Encoding maps such a surrogate back, so the byte survives a round
 * trip.
 */
#include "SetupFileText.h"

#include "Utf8.h"

namespace trend {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;
// A lone surrogate of this range stands for the byte of its low half, 0x80 to 0xFF.
constexpr char16_t kByteSurrogates = 0xDC00;

// substr stops at the end, so a text shorter than the mark compares unequal instead of reading
// past it.
bool startsWith(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

std::string decodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unitAt = [&](size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = unitAt(i);
        // A high surrogate pairs only when a whole second unit follows, e.g. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                    (static_cast<char32_t>(low) - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A lone DC80..DCFF becomes its raw byte, e.g. DCE9 gives byte E9. Any other lone
        // surrogate, an unpaired high one included, becomes U+FFFD.
        if (unit >= kByteSurrogates + 0x80 && unit <= kByteSurrogates + 0xFF) {
            out += static_cast<char>(unit - kByteSurrogates);
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    // An odd last byte cannot form a unit and becomes U+FFFD.
    if (i < bytes.size()) {
        AppendUtf8(out, kReplacement);
    }
    return out;
}

void appendUtf16Unit(std::string& out, char16_t unit, bool bigEndian) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    // The unit's bytes go out in the file's order: 0x1234 is 34 12 little-endian and 12 34
    // big-endian.
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

std::string encodeUtf16(std::string_view text, bool bigEndian) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8SequenceLength(text.substr(at));
        // A length of 0 is taken as a byte that starts no UTF-8 sequence. It is written as DC00
        // plus the byte, the inverse of the decoding above.
        if (length == 0) {
            appendUtf16Unit(
                out, static_cast<char16_t>(kByteSurrogates + static_cast<unsigned char>(text[at])),
                bigEndian);
            ++at;
            continue;
        }
        char32_t cp = NextCodePoint(text, at);
        // A code point beyond U+FFFF becomes a pair: 0x1F600 less 0x10000 is 0xF600, giving D83D
        // and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            appendUtf16Unit(out, static_cast<char16_t>(0xD800 + (cp >> 10)), bigEndian);
            appendUtf16Unit(out, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)), bigEndian);
        } else {
            appendUtf16Unit(out, static_cast<char16_t>(cp), bigEndian);
        }
    }
    return out;
}

}  // namespace

SetupFileText DecodeSetupFileText(std::string bytes) {
    SetupFileText result;
    if (startsWith(bytes, kUtf8Mark)) {
        result.encoding = TextFileEncoding::Utf8;
        bytes.erase(0, kUtf8Mark.size());
        result.text = std::move(bytes);
    } else if (startsWith(bytes, kUtf16LEMark)) {
        result.encoding = TextFileEncoding::Utf16LE;
        result.text = decodeUtf16(std::string_view(bytes).substr(kUtf16LEMark.size()), false);
    } else if (startsWith(bytes, kUtf16BEMark)) {
        result.encoding = TextFileEncoding::Utf16BE;
        result.text = decodeUtf16(std::string_view(bytes).substr(kUtf16BEMark.size()), true);
    } else {
        result.text = std::move(bytes);
    }
    return result;
}

std::string EncodeSetupFileText(std::string text, TextFileEncoding encoding) {
    switch (encoding) {
        case TextFileEncoding::Utf8:
            text.insert(0, kUtf8Mark);
            return text;
        case TextFileEncoding::Utf16LE:
            return std::string(kUtf16LEMark) + encodeUtf16(text, false);
        case TextFileEncoding::Utf16BE:
            return std::string(kUtf16BEMark) + encodeUtf16(text, true);
        case TextFileEncoding::Ansi:
            break;
    }
    // Bytes beginning like a mark would be read back as that encoding. Behind a UTF-8 mark they
    // decode to themselves, although the file then reads as Utf8.
    if (startsWith(text, kUtf8Mark) || startsWith(text, kUtf16LEMark) ||
        startsWith(text, kUtf16BEMark)) {
        // Bytes that would read as a mark: behind a UTF-8 mark they read back as themselves.
        text.insert(0, kUtf8Mark);
    }
    return text;
}

std::string_view BeforeNul(std::string_view text) {
    // Without a NUL, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

}  // namespace trend
