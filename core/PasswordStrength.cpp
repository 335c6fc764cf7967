#include "core/PasswordStrength.h"

#include <cmath>

namespace trenvik {
namespace {

constexpr double Minute = 60;
constexpr double Hour = 60 * Minute;
constexpr double Day = 24 * Hour;
constexpr double Month = 30 * Day;
constexpr double Year = 365.25 * Day;

QString About(double count, const QString& unit) {
    return QStringLiteral("約%1%2").arg(std::max(1.0, std::round(count))).arg(unit);
}

} // namespace

double SecondsToFind(const QString& password) {
    return PasswordGuesses(password) / AttackGuessesPerSecond;
}

QString DurationText(double seconds) {
    if (seconds < 1) {
        return QStringLiteral("1秒未満");
    }
    if (seconds < Minute) {
        return About(seconds, QStringLiteral("秒"));
    }
    if (seconds < Hour) {
        return About(seconds / Minute, QStringLiteral("分"));
    }
    if (seconds < Day) {
        return About(seconds / Hour, QStringLiteral("時間"));
    }
    if (seconds < Month) {
        return About(seconds / Day, QStringLiteral("日"));
    }
    if (seconds < Year) {
        return About(seconds / Month, QStringLiteral("か月"));
    }
    if (seconds < 10'000 * Year) {
        return About(seconds / Year, QStringLiteral("年"));
    }
    if (seconds < 100'000'000 * Year) {
        return About(seconds / Year / 10'000, QStringLiteral("万年"));
    }
    return QStringLiteral("1億年以上");
}

QString StrengthText(double seconds) {
    return QStringLiteral("ファイルを手に入れた人が試すと、%1で見つかります").arg(DurationText(seconds));
}

QString WeakPasswordQuestion(double seconds) {
    return QStringLiteral("このパスワードは%1で見つかるおそれがあります。このまま使いますか？")
        .arg(DurationText(seconds));
}

} // namespace trenvik
