/*
 * Checks how the code page for text is chosen and how TextCodec turns bytes into text and back.
 * ChooseCodePage is run once per table row, each row with its own environment from
 * ScopedEnvironment and an optional --codepage value. The expected order is: the option first,
 * then the code-page variable, then the locale variables LC_ALL, LC_CTYPE and LANG. A choice that
 * cannot be read must throw UnknownCodePage naming where it came from. The codec tests cover
 * decoding with a Latin-1 fallback, encoding with '?', a Windows-1252 round trip and linear time
 * on long invalid input.
 */
#include <gtest/gtest.h>

#include <string>

#include "CodePage.h"
#include "ScopedEnvironment.h"
#include "TextCodec.h"

using namespace trend;
using trendtest::ScopedEnvironment;

namespace {

// Locale variables are looked at as LC_ALL, then LC_CTYPE, then LANG, the first non-empty one
// deciding. For example, "CtypeOverLang" gives ShiftJis from LC_CTYPE ja_JP although LANG is
// en_US. "AllOverCtype" gives Windows1252 because LC_ALL en_US hides that LC_CTYPE. "TheCLocale"
// gives Windows1252 because LC_ALL "C" hides a Japanese LANG.
TEST(CodePage, TheOptionThenTheVariableThenTheLanguageChoose) {
    // A nullptr in any text column leaves that source out of the case; the expected page is the
    // last field.
    const struct {
        const char* name;
        const char* all;
        const char* ctype;
        const char* lang;
        const char* variable;  // TRENDVIEWER_CODEPAGE
        const char* option;    // --codepage
        CodePage page;
    } cases[] = {
        {"JapaneseLang", nullptr, nullptr, "ja_JP.UTF-8", nullptr, nullptr, CodePage::ShiftJis},
        {"JapaneseNotInstalledStillCounts", nullptr, nullptr, "ja_JP.eucJP", nullptr, nullptr,
         CodePage::ShiftJis},
        {"WesternLang", nullptr, nullptr, "de_DE.UTF-8", nullptr, nullptr, CodePage::Windows1252},
        {"NothingSet", nullptr, nullptr, nullptr, nullptr, nullptr, CodePage::Windows1252},
        {"TheCLocale", "C", nullptr, "ja_JP.UTF-8", nullptr, nullptr, CodePage::Windows1252},
        {"CtypeOverLang", nullptr, "ja_JP.UTF-8", "en_US.UTF-8", nullptr, nullptr,
         CodePage::ShiftJis},
        {"AllOverCtype", "en_US.UTF-8", "ja_JP.UTF-8", nullptr, nullptr, nullptr,
         CodePage::Windows1252},
        {"EmptyCountsAsUnset", "", "", "ja", nullptr, nullptr, CodePage::ShiftJis},
        {"VariableOverLanguage", nullptr, nullptr, "ja_JP.UTF-8", "1252", nullptr,
         CodePage::Windows1252},
        {"EmptyVariableCountsAsUnset", nullptr, nullptr, "ja_JP.UTF-8", "", nullptr,
         CodePage::ShiftJis},
        {"OptionOverVariable", nullptr, nullptr, "en_US.UTF-8", "1252", "932", CodePage::ShiftJis},
        {"Utf8Option", nullptr, nullptr, "ja_JP.UTF-8", nullptr, "UTF-8", CodePage::Utf8},
        {"Utf8VariableWithoutHyphen", nullptr, nullptr, nullptr, "utf8", nullptr, CodePage::Utf8},
    };
    for (const auto& c : cases) {
        // Built inside the loop body, so each case starts from only its own settings and the
        // object ends with the iteration.
        const ScopedEnvironment environment({{"LC_ALL", c.all},
                                             {"LC_CTYPE", c.ctype},
                                             {"LANG", c.lang},
                                             {kCodePageVariable, c.variable}});
        // A null option becomes std::nullopt, meaning no --codepage was given. This keeps "no
        // option" apart from an empty option, which the next test expects to be refused.
        const auto option = c.option ? std::optional<std::string_view>(c.option) : std::nullopt;
        EXPECT_EQ(ChooseCodePage(option), c.page) << c.name;
    }
}

// The error message must name the source (--codepage or TRENDVIEWER_CODEPAGE) and quote the
// rejected text, even when that text is empty.
TEST(CodePage, AnUnknownChoiceIsRefusedByName) {
    const struct {
        const char* name;
        const char* variable;
        const char* option;
        const char* message;
    } cases[] = {
        {"Option", nullptr, "sjis", "--codepage: unknown code page 'sjis'; use 932, 1252 or utf-8"},
        {"EmptyOption", nullptr, "", "--codepage: unknown code page ''"},
        {"Variable", "latin-1", nullptr, "TRENDVIEWER_CODEPAGE: unknown code page 'latin-1'"},
        {"VariableEvenWithAGoodOption", "932x", "932", ""},
    };
    for (const auto& c : cases) {
        const ScopedEnvironment environment({{kCodePageVariable, c.variable}});
        const auto option = c.option ? std::optional<std::string_view>(c.option) : std::nullopt;
        // An empty expected message marks a case that must be accepted. There the option "932"
        // decides ShiftJis, and the unreadable variable "932x" raises no error.
        if (*c.message == '\0') {
            EXPECT_EQ(ChooseCodePage(option), CodePage::ShiftJis) << c.name;
            continue;
        }
        // If ChooseCodePage returns instead of throwing, ADD_FAILURE records the case as wrongly
        // accepted.
        try {
            ChooseCodePage(option);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const UnknownCodePage& error) {
            // Only a substring is matched, so "EmptyOption" and "Variable" check the source and
            // the quoted value but not the list of valid pages that follows.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

// Bytes of a file's text, read in a code page: UTF-8 first, the code page otherwise, every byte
// not valid there kept as the Latin-1 character of its value.
TEST(TextCodec, DecodesValidUtf8AsItIsAndOtherTextInTheCodePage) {
    const TextCodec shiftJis = TextCodec::of(CodePage::ShiftJis);
    const TextCodec windows1252 = TextCodec::of(CodePage::Windows1252);
    const TextCodec utf8 = TextCodec::of(CodePage::Utf8);
    const struct {
        const char* name;
        // Held by reference, so the three codecs above must be declared before the table and
        // outlive it.
        const TextCodec& codec;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"Kanji", shiftJis, "\x97\xac\x97\xca", "流量"},
        {"BackslashAsSecondByte", shiftJis, "\x95\x5c\x83\x5c", "表ソ"},
        {"FullWidthDegreeSign", shiftJis, "40\x81\x8b", "40°"},
        {"HalfWidthKatakana", shiftJis, "\xcc\xdb\xb0", "ﾌﾛｰ"},
        {"Utf8InAJapaneseCodePage", shiftJis, "流量°", "流量°"},
        {"ByteNotValidInShiftJis", shiftJis, "A\x80\xa0\xfd", "A\u0080\u00a0\u00fd"},
        {"LeadByteWithoutItsSecond", shiftJis, "\x97\xac\x81 x", "流\u0081 x"},
        {"LeadByteAtTheEnd", shiftJis, "ab\x97", "ab\u0097"},
        {"Western", windows1252, "Temp\xe9rature TT7\x80", "Température TT7€"},
        {"MicroAndDegree", windows1252, "\xb5m 40\xb0", "µm 40°"},
        {"ByteNotValidInWindows1252", windows1252, "\x81\x8d\x8f\x90\x9d",
         "\u0081\u008d\u008f\u0090\u009d"},
        {"Utf8InAWesternCodePage", windows1252, "流量", "流量"},
        {"AnInvalidByteMakesTheWholeTextCodePage", windows1252, "\xc3\xa9\xe9", "Ã©é"},
        {"Utf8CodePageKeepsOtherBytes", utf8, "Temp\xe9rature\x80", "Temp\u00e9rature\u0080"},
        {"Ascii", shiftJis, "FT-101", "FT-101"},
    };
    // In "AnInvalidByteMakesTheWholeTextCodePage", the final byte is not valid UTF-8. That one
    // byte makes the whole text go through Windows-1252, so the valid UTF-8 pair before it is read
    // as two characters.
    for (const auto& c : cases) {
        EXPECT_EQ(c.codec.decode(c.bytes), c.text) << c.name;
    }
}

// Each case checks encode and holds together. holds is false exactly in the cases whose expected
// bytes contain a '?' that stands for a missing character.
TEST(TextCodec, EncodesInTheCodePageWithAQuestionMarkForWhatItLacks) {
    const TextCodec shiftJis = TextCodec::of(CodePage::ShiftJis);
    const TextCodec windows1252 = TextCodec::of(CodePage::Windows1252);
    const TextCodec utf8 = TextCodec::of(CodePage::Utf8);
    const struct {
        const char* name;
        const TextCodec& codec;
        std::string text;
        std::string bytes;
        // Whether every character of the text exists in the codec's code page.
        bool holds;
    } cases[] = {
        {"Kanji", shiftJis, "流量表示 FT-101", "\x97\xac\x97\xca\x95\x5c\x8e\xa6 FT-101", true},
        {"DegreeSign", shiftJis, "40°", "40\x81\x8b", true},
        {"EuroLackingInShiftJis", shiftJis, "€é", "??", false},
        {"KanjiLackingInWindows1252", windows1252, "流量FT-101", "??FT-101", false},
        {"Western", windows1252, "Température TT7€ µ°", "Temp\xe9rature TT7\x80 \xb5\xb0", true},
        {"EmojiLackingInBoth", windows1252, "a\U0001F600b", "a?b", false},
        // The bytes decode keeps, written back where they stand for themselves.
        {"KeptBytesOfWindows1252", windows1252, "\u0081\u008d\u008f\u0090\u009d",
         "\x81\x8d\x8f\x90\x9d", true},
        {"KeptByteOfShiftJis", shiftJis, "\u0080", "\x80", true},
        {"LeadByteOfShiftJisIsNotWrittenAlone", shiftJis, "\u0081@", "?@", false},
        {"Utf8AsItIs", utf8, "流量€", "流量€", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.codec.encode(c.text), c.bytes) << c.name;
        EXPECT_EQ(c.codec.holds(c.text), c.holds) << c.name;
    }
}

// Reading any bytes in Windows-1252 and writing the text back gives the same bytes, so a
// summary written on a Western machine keeps every byte of the titles it read.
TEST(TextCodec, EveryByteReadInWindows1252IsWrittenBackTheSame) {
    // Every byte value from 1 to 255, once each.
    std::string bytes;
    for (int b = 1; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    const TextCodec windows1252 = TextCodec::of(CodePage::Windows1252);
    // Bytes with no Windows-1252 character decode to the control character of the same value.
    // Encoding writes those characters back as the single byte, so the round trip is exact.
    EXPECT_EQ(windows1252.encode(windows1252.decode(bytes)), bytes);
}

// Each 0xfd byte is invalid in Shift-JIS and becomes U+00FD.
TEST(TextCodec, ALongTextOfBytesNotValidAnywhereTakesLinearTime) {
    const std::string bytes(4 << 20, '\xfd');  // 4 MiB: square time would take hours
    const std::string text = TextCodec::of(CodePage::ShiftJis).decode(bytes);
    // U+00FD takes two bytes in UTF-8, so 4 MiB of input gives 8 MiB of text.
    EXPECT_EQ(text.size(), 2 * bytes.size());
    // Shift-JIS has no U+00FD, so each character encodes to one '?'.
    EXPECT_EQ(TextCodec::of(CodePage::ShiftJis).encode(text), std::string(bytes.size(), '?'));
}

}  // namespace
