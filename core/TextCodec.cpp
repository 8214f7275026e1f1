#include "TextCodec.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "Utf8.h"

namespace trend {
namespace {

constexpr size_t kBytesPerCall = 64;

bool isAscii(std::string_view bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// One iconv conversion descriptor, for the length of one text (a descriptor is not shared
// between threads).
class Conversion {
public:
    enum class Stop { Done, Invalid, Incomplete };

    Conversion(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {
        if (descriptor_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("the C library cannot convert from ") + from +
                                     " to " + to + ": " + std::strerror(errno) +
                                     " (are its iconv modules, package libc6, installed?)");
        }
    }
    ~Conversion() { iconv_close(descriptor_); }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    // Converts in into out from out[used] on, until in ends or a sequence cannot be
    // converted; in then starts at that sequence. out keeps room for four bytes for every byte
    // left in in, beyond used, so that a caller may put a byte or two in place of one it
    // skips without growing it (growing it again and again would cost time in the square of
    // the text's length). The caller cuts out to used at the end.
    Stop run(std::string_view& in, std::string& out, size_t& used) {
        while (!in.empty()) {
            if (out.size() - used < 4 * in.size() + 16) {
                out.resize(used + 4 * in.size() + 16);
            }
            // A few bytes at a time: where a character cannot be written, glibc converts again
            // all the input it was given, so a long text of such characters would take time in
            // the square of its length.
            const size_t given = std::min(in.size(), kBytesPerCall);
            // iconv's input is not written to, although its type says char**.
            char* inAt = const_cast<char*>(in.data());
            size_t inLeft = given;
            char* outAt = out.data() + used;
            size_t outLeft = out.size() - used;
            const size_t result = iconv(descriptor_, &inAt, &inLeft, &outAt, &outLeft);
            const int error = errno;
            used = out.size() - outLeft;
            const size_t taken = given - inLeft;
            in.remove_prefix(taken);
            if (result != static_cast<size_t>(-1)) {
                continue;
            }
            if (error == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            if (error == EINVAL && given < in.size() + taken && taken > 0) {
                continue;  // a sequence cut where this call's bytes end
            }
            iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
            return error == EINVAL ? Stop::Incomplete : Stop::Invalid;
        }
        return Stop::Done;
    }

private:
    iconv_t descriptor_;
};

}  // namespace

TextCodec TextCodec::utf8() {
    return TextCodec(Kind::Utf8);
}
TextCodec TextCodec::latin1() {
    return TextCodec(Kind::Latin1);
}

TextCodec TextCodec::of(CodePage page) {
    switch (page) {
        case CodePage::ShiftJis:
            return TextCodec(Kind::ShiftJis);
        case CodePage::Windows1252:
            return TextCodec(Kind::Windows1252);
        case CodePage::Utf8:
            break;
    }
    return utf8();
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

const TextCodec& TextCodec::system() {
    static const TextCodec codec = of(ChooseCodePage());
    return codec;
}

const char* TextCodec::iconvName() const {
    return kind_ == Kind::ShiftJis ? "CP932" : "CP1252";
}

std::string TextCodec::decode(std::string_view bytes) const {
    if (isAscii(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    if (kind_ == Kind::ShiftJis || kind_ == Kind::Windows1252) {
        if (IsUtf8(bytes)) {
            return std::string(bytes);
        }
        Conversion conversion("UTF-8", iconvName());
        size_t used = 0;
        while (conversion.run(bytes, out, used) != Conversion::Stop::Done) {
            // A byte not valid here is the Latin-1 character of its value.
            const auto byte = static_cast<unsigned char>(bytes[0]);
            if (byte < 0x80) {
                out[used++] = static_cast<char>(byte);
            } else {
                out[used++] = static_cast<char>(0xC0 | (byte >> 6));
                out[used++] = static_cast<char>(0x80 | (byte & 0x3F));
            }
            bytes.remove_prefix(1);
        }
        out.resize(used);
        return out;
    }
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

std::string TextCodec::encodeCounting(std::string_view utf8, size_t& lacking) const {
    lacking = 0;
    if (kind_ == Kind::Utf8 || isAscii(utf8)) {
        return std::string(utf8);
    }
    if (kind_ == Kind::Latin1) {
        for (size_t at = 0; at < utf8.size();) {
            lacking += NextCodePoint(utf8, at) > 0xFF ? 1 : 0;
        }
        return toSingleByte(utf8);
    }
    std::string out;
    Conversion conversion(iconvName(), "UTF-8");
    size_t used = 0;
    while (conversion.run(utf8, out, used) != Conversion::Stop::Done) {
        size_t at = 0;
        const char32_t cp = NextCodePoint(utf8, at);
        utf8.remove_prefix(at);
        if (cp >= 0x80 && cp <= 0x9F && c1ByteKept(cp)) {
            out[used++] = static_cast<char>(cp);
        } else {
            out[used++] = '?';
            ++lacking;
        }
    }
    out.resize(used);
    return out;
}

bool TextCodec::c1ByteKept(char32_t cp) const {
    // Per code page, the bytes 0x80 to 0x9F that are not valid alone (not lead bytes either).
    const auto keptBytes = [](const char* iconvName) {
        std::array<bool, 32> kept{};
        for (size_t i = 0; i < kept.size(); ++i) {
            const char byte = static_cast<char>(0x80 + i);
            std::string_view alone(&byte, 1);
            std::string ignored;
            size_t used = 0;
            kept[i] = Conversion("UTF-8", iconvName).run(alone, ignored, used) ==
                      Conversion::Stop::Invalid;
        }
        return kept;
    };
    static const std::array<bool, 32> shiftJis = keptBytes("CP932");
    static const std::array<bool, 32> windows1252 = keptBytes("CP1252");
    return (kind_ == Kind::ShiftJis ? shiftJis : windows1252)[cp - 0x80];
}

std::string TextCodec::encode(std::string_view utf8) const {
    size_t lacking = 0;
    return encodeCounting(utf8, lacking);
}

bool TextCodec::holds(std::string_view utf8) const {
    size_t lacking = 0;
    encodeCounting(utf8, lacking);
    return lacking == 0;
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
