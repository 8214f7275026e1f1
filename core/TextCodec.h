#pragma once

#include <string>
#include <string_view>

#include "CodePage.h"

namespace trend {

// The 8-bit texts of files, to and from the program's texts, which are UTF-8 throughout. The
// code pages convert through the C library's iconv (CP932, CP1252).
class TextCodec {
public:
    // The locale's character set (nl_langinfo(CODESET)), which the settings and history files
    // follow.
    static const TextCodec& process();
    // The code page of this process (ChooseCodePage()), which trend files are read in and
    // summary files written in. Raises UnknownCodePage when TRENDVIEWER_CODEPAGE names none.
    static const TextCodec& system();
    static TextCodec utf8();
    static TextCodec latin1();
    static TextCodec of(CodePage page);

    // Bytes to UTF-8. A text that is valid UTF-8 is kept as it is; any other text is read in
    // the codec's character set. A byte sequence that is not valid there stands for the
    // Latin-1 characters of its bytes, so that no byte is lost.
    std::string decode(std::string_view bytes) const;
    // UTF-8 to the codec's character set; a character it lacks becomes "?". A C1 control
    // character (U+0080 to U+009F) whose byte alone is not valid in a code page, as decode
    // keeps it, is written as that byte again.
    std::string encode(std::string_view utf8) const;
    // UTF-8 to one byte per character: up to U+00FF the byte of that value, beyond it "?".
    static std::string toSingleByte(std::string_view utf8);

    bool isUtf8() const { return kind_ == Kind::Utf8; }
    // Whether the character set holds every character of a UTF-8 text.
    bool holds(std::string_view utf8) const;

private:
    enum class Kind { Utf8, Latin1, ShiftJis, Windows1252 };
    explicit TextCodec(Kind kind) : kind_(kind) {}
    // The iconv name of a code page kind.
    const char* iconvName() const;
    // Whether a code page kind writes the C1 control character cp as its byte: where decode
    // keeps that byte, which is not valid there alone.
    bool c1ByteKept(char32_t cp) const;
    // encode, counting the characters that became "?".
    std::string encodeCounting(std::string_view utf8, size_t& lacking) const;
    Kind kind_;
};

// Upper case for comparisons (ASCII and Latin-1 letters).
std::string UpperCase(std::string_view utf8);

}  // namespace trend
