#include "core/DateLocale.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace trenvik {
namespace {

TEST(DateLocaleTest, TheFirstOfLcAllLcTimeAndLangThatIsSetDecidesJapaneseWhenNoneNamesALocale) {
    const struct {
        std::map<std::string, QString> environment;
        const char* expected;
    } cases[] = {
        {{}, "ja_JP"},
        {{{"LANG", "en_US.UTF-8"}}, "en_US"},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}}, "de_DE"},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, "en_US"},
        {{{"LC_TIME", "en_US.UTF-8"}, {"LANG", "C"}}, "en_US"},
        {{{"LC_MESSAGES", "de_DE.UTF-8"}}, "ja_JP"}, // messages do not decide dates
        {{{"LANGUAGE", "de"}}, "ja_JP"},
        {{{"LANG", "C"}}, "ja_JP"},
        {{{"LANG", "C.UTF-8"}}, "ja_JP"},
        {{{"LC_ALL", "POSIX"}, {"LANG", "en_US.UTF-8"}}, "ja_JP"},
        {{{"LANG", "xx_YY"}}, "ja_JP"},
    };
    for (const auto& c : cases) {
        const QLocale locale = DateLocaleFrom([&](const char* name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? QString() : found->second;
        });
        EXPECT_EQ(locale.name().toStdString(), c.expected) << c.environment.size();
    }
}

TEST(DateLocaleTest, NamedLocalesAreQtsOwnCAndPosixJapaneseAndUnknownNamesNone) {
    const struct {
        const char* name;
        const char* expected; // empty: refused
    } cases[] = {
        {"en_US", "en_US"}, {"de_DE.UTF-8", "de_DE"}, {"ja_JP", "ja_JP"},
        {"C", "ja_JP"},     {"POSIX", "ja_JP"},       {"xx_YY", ""},
        {"", ""},           {"english", ""},
    };
    for (const auto& c : cases) {
        const std::optional<QLocale> locale = DateLocaleNamed(QString::fromLatin1(c.name));
        EXPECT_EQ(locale ? locale->name().toStdString() : std::string(), c.expected) << c.name;
    }
}

} // namespace
} // namespace trenvik
