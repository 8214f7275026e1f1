/*
 * Checks that EscapedText turns control characters and bytes that are not well-formed UTF-8 into
 * backslash escapes, while well-formed multibyte characters pass through unchanged. Checks that
 * ShownText gives the same result for short texts but cuts a text after 200 characters and appends
 * "...". The cut counts each multibyte character and each escape as one character.
 */
#include <gtest/gtest.h>

#include "MessageText.h"

using namespace trend;

namespace {

TEST(MessageText, ControlCharactersAndBrokenBytesAreEscaped) {
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"Plain", "TAG-101 2021/03/15", "TAG-101 2021/03/15"},
        {"Empty", "", ""},
        {"Escape", "\x1b[2J", "\\x1b[2J"},
        {"BellAndCarriageReturn", "a\x07\rb", "a\\x07\\x0db"},
        {"Nul", std::string("a\0b", 3), "a\\x00b"},
        {"Delete", "\x7f", "\\x7f"},
        {"C1ControlSequenceIntroducer",
         "\xC2\x9B"
         "2J",
         "\\u009b2J"},
        {"Latin1InUtf8",
         "caf\xC3\xA9 \xC2\xB0"
         "C",
         "caf\xC3\xA9 \xC2\xB0"
         "C"},
        {"Japanese", "\xE6\xB8\xAC\xE5\xAE\x9A", "\xE6\xB8\xAC\xE5\xAE\x9A"},
        {"LoneContinuationByte", "a\x80z", "a\\x80z"},
        {"TruncatedCharacter", "a\xE6\xB8", "a\\xe6\\xb8"},
        {"OverlongSlash", "\xC0\xAF", "\\xc0\\xaf"},
        {"Surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapedText(c.text), c.shown) << c.name;
        EXPECT_EQ(ShownText(c.text), c.shown) << c.name << ": short texts are not cut";
    }
}

TEST(MessageText, LongTextsAreCutBetweenCharactersWithAMark) {
    std::string japanese;
    // 300 characters of three bytes each, so the cut after 200 characters falls at byte 600, never
    // inside a character.
    for (int i = 0; i < 300; ++i) {
        japanese += "\xE6\xB8\xAC";
    }
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"ExactlyTheLimit", std::string(200, 'x'), std::string(200, 'x')},
        {"OneMore", std::string(201, 'x'), std::string(200, 'x') + "..."},
        {"AMegabyte", std::string(1 << 20, '7'), std::string(200, '7') + "..."},
        {"ThreeByteCharacters", japanese, japanese.substr(0, 600) + "..."},
        {"EscapesCountAsOneCharacter", std::string(300, '\x1b'),
         [] {
             // Each escape character counts as one character though it is shown as four bytes, so
             // the result holds 800 bytes before the mark.
             std::string s;
             for (int i = 0; i < 200; ++i) {
                 s += "\\x1b";
             }
             return s + "...";
         }()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownText(c.text), c.shown) << c.name;
    }
}

}  // namespace
