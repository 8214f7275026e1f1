/*
 * Checks that CodePoints, the UTF-8 codec's decode, EscapedText and TextCodec::toSingleByte agree
 * on one rule: a well-formed UTF-8 sequence is one character, and any other byte becomes the code
 * point equal to its own value. A second test checks which decoded texts the Latin-1 and UTF-8
 * codecs can hold.
 */
#include <gtest/gtest.h>

#include "MessageText.h"
#include "TextCodec.h"
#include "Utf8.h"

using namespace trend;

namespace {

// One decoder for every reader of texts: what it takes as a character, the locale codec keeps,
// the messages show unescaped and the 8-bit writer counts as one character.
TEST(Utf8, ValidSequencesAreCharactersAndEveryOtherByteStandsForItself) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string codePoints;
    };
    const Case cases[] = {
        {"ascii", "Ab1", U"Ab1"},
        {"two bytes", "\xc3\xa9", U"\u00e9"},
        {"three bytes", "\xe6\x97\xa5", U"\u65e5"},
        {"four bytes", "\xf0\x9f\x98\x80", U"\U0001F600"},
        {"stray continuation byte", "a\x80z", U"a\u0080z"},
        {"cut at the end", "a\xe6\x97", U"a\u00e6\u0097"},
        {"overlong form", "\xc0\xaf", U"\u00c0\u00af"},
        {"overlong three bytes", "\xe0\x80\xaf", U"\u00e0\u0080\u00af"},
        {"surrogate", "\xed\xa0\x80", U"\u00ed\u00a0\u0080"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", U"\u00f4\u0090\u0080\u0080"},
        {"lead byte F5", "\xf5\x80\x80\x80", U"\u00f5\u0080\u0080\u0080"},
        {"Latin-1 text",
         "Donn\xe9"
         "es",
         U"Donn\u00e9es"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodePoints(c.bytes), c.codePoints) << c.name;
        std::string utf8;
        // Re-encoding the expected code points turns a lone byte into two bytes; for example, 0x80
        // becomes C2 80.
        for (char32_t cp : c.codePoints) {
            AppendUtf8(utf8, cp);
        }
        EXPECT_EQ(TextCodec::utf8().decode(c.bytes), utf8) << c.name;
        // Valid only when re-encoding gives the input back: "a\x80z" rebuilds as "a\xc2\x80z", so
        // it is not valid.
        const bool valid = utf8 == c.bytes;
        EXPECT_EQ(EscapedText(c.bytes).find("\\x") == std::string::npos, valid) << c.name;
        // One byte per character, so the size equals the code point count; the Latin-1 case
        // "Donn\xe9es" gives 6.
        EXPECT_EQ(TextCodec::toSingleByte(c.bytes).size(), c.codePoints.size()) << c.name;
    }
}

TEST(Utf8, EightBitCodecHoldsLatin1Only) {
    EXPECT_TRUE(
        TextCodec::latin1().holds("Donn\xc3\xa9"
                                  "es"));
    // These bytes decode to U+65E5, which is above U+00FF, while "\xc3\xa9" decodes to U+00E9,
    // which fits.
    EXPECT_FALSE(TextCodec::latin1().holds("\xe6\x97\xa5"));
    EXPECT_TRUE(TextCodec::utf8().holds("\xe6\x97\xa5"));
}

}  // namespace
