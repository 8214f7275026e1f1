/*
 * Checks that LocaleLanguageCode takes the part of a locale name before any '_', '.' or '@', and
 * gives an empty code for C, C.UTF-8, POSIX and an empty name. Checks that
 * SystemLanguageIsJapanese follows the first of LC_ALL, LC_MESSAGES and LANG that is set and not
 * empty. ScopedEnvironment sets each variable for one case, or unsets it where the value is
 * nullptr.
 */
#include <gtest/gtest.h>

#include "ScopedEnvironment.h"
#include "SystemLanguage.h"

using namespace trend;

namespace {

TEST(SystemLanguage, TheLanguageCodeIsTheLocaleNamesFirstPart) {
    const struct {
        const char* locale;
        const char* code;
    } cases[] = {
        {"ja_JP.UTF-8", "ja"}, {"ja_JP.eucJP", "ja"}, {"ja", "ja"},    {"ja.UTF-8", "ja"},
        {"de_DE@euro", "de"},  {"en_US.UTF-8", "en"}, {"jv_ID", "jv"}, {"C", ""},
        {"C.UTF-8", ""},       {"POSIX", ""},         {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocaleLanguageCode(c.locale), c.code) << c.locale;
    }
}

TEST(SystemLanguage, JapaneseFollowsTheFirstSetOfLcAllLcMessagesAndLang) {
    const struct {
        const char* name;
        const char* all;
        const char* messages;
        const char* lang;
        bool japanese;
    } cases[] = {
        {"LangAlone", nullptr, nullptr, "ja_JP.UTF-8", true},
        {"MessagesOverLang", nullptr, "ja_JP.UTF-8", "en_US.UTF-8", true},
        {"AllOverMessages", "en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", false},
        {"AnEmptyVariableCountsAsUnset", "", "", "ja_JP.UTF-8", true},
        {"TheCLocale", "C", nullptr, "ja_JP.UTF-8", false},
        {"NothingSet", nullptr, nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        // The environment object is destroyed at the end of each iteration, so each case gets only
        // its own three variables.
        const trendtest::ScopedEnvironment environment(
            {{"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}});
        EXPECT_EQ(SystemLanguageIsJapanese(), c.japanese) << c.name;
    }
}

}  // namespace
