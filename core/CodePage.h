#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace trend {

// The 8-bit character set the recorder writes its texts in (the Windows ANSI code page of the
// machine it runs on), which summary files are written in too.
enum class CodePage {
    ShiftJis,     // 932: a Japanese machine
    Windows1252,  // 1252: a Western machine
    Utf8,
};

// The environment variable that chooses the code page for the window (and for trendtool when
// no --codepage is given).
inline constexpr const char* kCodePageVariable = "TRENDVIEWER_CODEPAGE";

// A choice that names no code page: the message names the text and says what is taken.
class UnknownCodePage : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// "932", "1252" or "utf-8" ("utf8" too, case ignored); nullopt for any other text.
std::optional<CodePage> ParseCodePage(std::string_view name);

// "932", "1252" or "utf-8".
std::string_view CodePageName(CodePage page);

// The locale whose language decides the code page: the first of LC_ALL, LC_CTYPE and LANG that
// is set and not empty, or "C".
std::string CharacterLocaleName();

// 932 where the language is Japanese (the locale name begins with "ja"), otherwise 1252. Taken
// from the name alone, so it holds where the locale is not installed.
CodePage CodePageOfLocale(std::string_view localeName);

// The code page of this process: chosen (the text of an option) when given, otherwise
// TRENDVIEWER_CODEPAGE when it is set and not empty, otherwise that of CharacterLocaleName().
// Raises UnknownCodePage for a choice that names none; source names where it came from in the
// message ("--codepage").
CodePage ChooseCodePage(std::optional<std::string_view> chosen = std::nullopt,
                        std::string_view source = "--codepage");

}  // namespace trend
