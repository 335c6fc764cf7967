#pragma once

#include <QDate>
#include <QLocale>

#include <optional>
#include <string_view>

namespace trenvik {

// The day, as a Julian day number, that a record's expiry field (code page bytes) holds, read
// exactly as the edit dialog reads what is typed; none when it does not convert. today places
// two-digit years and dates written without a year.
std::optional<qint64> ExpiryDay(std::string_view field, const QLocale& locale, const QDate& today);

} // namespace trenvik
