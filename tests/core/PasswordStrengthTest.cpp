#include "core/PasswordStrength.h"

#include <gtest/gtest.h>

using namespace trenvik;

namespace {

TEST(PasswordStrengthTest, TimesReadInTheUnitThatFitsThem) {
    constexpr double Hour = 3600;
    constexpr double Year = 365.25 * 24 * Hour;
    const std::pair<double, const char*> cases[] = {
        {0.2, "1秒未満"},
        {1.4, "約1秒"},
        {59, "約59秒"},
        {90, "約2分"},
        {3 * Hour, "約3時間"},
        {36 * Hour, "約2日"},
        {45 * 24 * Hour, "約2か月"},
        {1.5 * Year, "約2年"},
        {12'345 * Year, "約1万年"},
        {2e9 * Year, "1億年以上"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(DurationText(seconds).toStdString(), text) << seconds;
    }
    EXPECT_EQ(StrengthText(3 * Hour), QStringLiteral("ファイルを手に入れた人が試すと、約3時間で見つかります"));
    EXPECT_EQ(WeakPasswordQuestion(3 * Hour),
              QStringLiteral("このパスワードは約3時間で見つかるおそれがあります。このまま使いますか？"));
}

// Words, names and short passwords fall within a year; long random ones do not.
TEST(PasswordStrengthTest, WordsFallFastAndLongRandomPasswordsHold) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows builds count characters instead of asking zxcvbn";
#endif
    for (const char* weak : {"password", "tanaka1985", "qwertyuiop", "abc"}) {
        EXPECT_LT(SecondsToFind(QString::fromLatin1(weak)), WeakBelowSeconds) << weak;
    }
    for (const char* strong : {"Kv7#pQ2!zM9wXt4", "correct horse battery staple violet"}) {
        EXPECT_GE(SecondsToFind(QString::fromLatin1(strong)), WeakBelowSeconds) << strong;
    }
    // The rate is the attacker's, so a password twice as hard takes twice as long.
    EXPECT_DOUBLE_EQ(SecondsToFind(QStringLiteral("abc")) * AttackGuessesPerSecond,
                     PasswordGuesses(QStringLiteral("abc")));
}

} // namespace
