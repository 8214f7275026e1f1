#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace trend {

// The language part of a locale name: "ja" of "ja_JP.UTF-8", "de" of "de_DE@euro", "" of "C"
// and "POSIX" (which name no language).
std::string LocaleLanguageCode(std::string_view localeName);

// The value of the first of the locale variables that is set and not empty, or "C".
std::string FirstLocaleVariable(std::initializer_list<const char*> variables);

// The locale whose language the program's messages follow: the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty, or "C".
std::string MessagesLocaleName();

// The system default language is Japanese when the messages locale's language is "ja".
bool SystemLanguageIsJapanese();

}  // namespace trend
