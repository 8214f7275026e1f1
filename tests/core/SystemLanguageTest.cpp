#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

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

// Sets the three variables for one case and puts them back afterwards.
class LocaleEnvironment {
public:
    LocaleEnvironment(const char* all, const char* messages, const char* lang) {
        set("LC_ALL", all);
        set("LC_MESSAGES", messages);
        set("LANG", lang);
    }
    ~LocaleEnvironment() {
        for (auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }

private:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_[index_++] = {name, old ? std::optional<std::string>(old) : std::nullopt};
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::pair<const char*, std::optional<std::string>> saved_[3];
    int index_ = 0;
};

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
        const LocaleEnvironment environment(c.all, c.messages, c.lang);
        EXPECT_EQ(SystemLanguageIsJapanese(), c.japanese) << c.name;
    }
}

}  // namespace
