/*
 * Matches code-page names without regard to case and picks the process's code page: an explicit
 * choice first, then the environment variable, then the language of the locale. A text that names
 * no code page raises UnknownCodePage, naming where the text came from.
 */
#include "CodePage.h"

#include <cstdlib>

#include "SystemLanguage.h"

namespace trend {
namespace {

// Only A to Z change, so "UTF-8" matches "utf-8" while all other bytes pass through as they are.
std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

CodePage parseChoice(std::string_view text, std::string_view source) {
    if (auto page = ParseCodePage(text)) {
        return *page;
    }
    throw UnknownCodePage(std::string(source) + ": unknown code page '" + std::string(text) +
                          "'; use 932, 1252 or utf-8");
}

}  // namespace

std::optional<CodePage> ParseCodePage(std::string_view name) {
    const std::string lower = lowerAscii(name);
    if (lower == "932") {
        return CodePage::ShiftJis;
    }
    if (lower == "1252") {
        return CodePage::Windows1252;
    }
    if (lower == "utf-8" || lower == "utf8") {
        return CodePage::Utf8;
    }
    return std::nullopt;
}

std::string_view CodePageName(CodePage page) {
    switch (page) {
        case CodePage::ShiftJis:
            return "932";
        case CodePage::Windows1252:
            return "1252";
        case CodePage::Utf8:
            break;
    }
    return "utf-8";
}

std::string CharacterLocaleName() {
    return FirstLocaleVariable({"LC_ALL", "LC_CTYPE", "LANG"});
}

// substr clips to the name's length, so "C" or an empty name gives 1252; the test is
// case-sensitive.
CodePage CodePageOfLocale(std::string_view localeName) {
    return localeName.substr(0, 2) == "ja" ? CodePage::ShiftJis : CodePage::Windows1252;
}

CodePage ChooseCodePage(std::optional<std::string_view> chosen, std::string_view source) {
    if (chosen) {
        return parseChoice(*chosen, source);
    }
    const char* variable = std::getenv(kCodePageVariable);
    // An empty variable counts as unset and falls through to the locale.
    if (variable != nullptr && *variable != '\0') {
        return parseChoice(variable, kCodePageVariable);
    }
    return CodePageOfLocale(CharacterLocaleName());
}

}  // namespace trend
