#pragma once

#include <QString>

namespace trenvik {

// Guesses a second that whoever has the file makes: a guess is tested by deriving its keystream
// and checking the first 10 deciphered bytes against the bzip2 header and block magic, which
// was measured at about 480,000 a second on one core; a PC of 16 cores.
inline constexpr double AttackGuessesPerSecond = 480'000.0 * 16;

// Below this a new password draws the question before it is used.
inline constexpr double WeakBelowSeconds = 365.25 * 24 * 60 * 60;

// How many guesses a guesser who knows how people choose passwords needs for this one.
double PasswordGuesses(const QString& password);

// How long whoever has the file needs to find the password, in seconds.
double SecondsToFind(const QString& password);

// The time in words: "約3時間", "約2年", "1秒未満", "1億年以上".
QString DurationText(double seconds);

// "ファイルを手に入れた人が試すと、約3時間で見つかります"
QString StrengthText(double seconds);

// "このパスワードは約3時間で見つかるおそれがあります。このまま使いますか？"
QString WeakPasswordQuestion(double seconds);

} // namespace trenvik
