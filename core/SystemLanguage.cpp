/*
 * Derives the language of the program's messages from the environment: the first non-empty of
 * LC_ALL, LC_MESSAGES and LANG, cut at "_", "." or "@", decides whether Japanese is used.
 */
#include "SystemLanguage.h"

#include <cstdlib>

namespace trend {

std::string LocaleLanguageCode(std::string_view localeName) {
    // With none of those characters, find_first_of gives npos and the whole name is kept.
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@"));
    if (language == "C" || language == "POSIX") {
        return {};
    }
    return std::string(language);
}

std::string FirstLocaleVariable(std::initializer_list<const char*> variables) {
    for (const char* variable : variables) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

std::string MessagesLocaleName() {
    return FirstLocaleVariable({"LC_ALL", "LC_MESSAGES", "LANG"});
}

bool SystemLanguageIsJapanese() {
    return LocaleLanguageCode(MessagesLocaleName()) == "ja";
}

}  // namespace trend
