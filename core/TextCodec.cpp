#include "TextCodec.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "Utf8.h"

namespace trend {
namespace {

bool isAscii(std::string_view bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

TextCodec TextCodec::utf8() {
    return TextCodec(Kind::Utf8);
}
TextCodec TextCodec::latin1() {
    return TextCodec(Kind::Latin1);
}

const TextCodec& TextCodec::process() {
    static const TextCodec codec = [] {
        const char* codeset = nl_langinfo(CODESET);
        if (codeset != nullptr &&
            (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0)) {
            return utf8();
        }
        return latin1();
    }();
    return codec;
}

std::string TextCodec::decode(std::string_view bytes) const {
    if (isAscii(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = kind_ == Kind::Utf8 ? Utf8SequenceLength(bytes.substr(i)) : 0;
        if (length == 0) {
            AppendUtf8(out, static_cast<unsigned char>(bytes[i]));
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string TextCodec::toSingleByte(std::string_view utf8) {
    if (isAscii(utf8)) {
        return std::string(utf8);
    }
    std::string out;
    for (size_t at = 0; at < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, at);
        out += cp <= 0xFF ? static_cast<char>(cp) : '?';
    }
    return out;
}

bool TextCodec::holds(std::string_view utf8) const {
    if (kind_ == Kind::Utf8) {
        return true;
    }
    for (size_t at = 0; at < utf8.size();) {
        if (NextCodePoint(utf8, at) > 0xFF) {
            return false;
        }
    }
    return true;
}

std::string TextCodec::encode(std::string_view utf8) const {
    if (kind_ == Kind::Utf8) {
        return std::string(utf8);
    }
    return toSingleByte(utf8);
}

std::string UpperCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, at);
        if (cp >= 'a' && cp <= 'z') {
            cp -= 0x20;
        } else if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) {
            cp -= 0x20;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace trend
