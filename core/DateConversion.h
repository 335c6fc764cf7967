#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

namespace trenvik {

// A four-digit year first (2027/01/01, 2027/1/1, 2027-01-01) is that day under every locale.
// Other text: the locale's short date format with the classic platform's leniency: one- or
// two-digit day and month, a two-digit year in a window around today, day and month
// alone for this year; day, month and year in the locale's order with its separators
// (their blanks optional, a trailing one optional), in ASCII or the locale's digits.
std::optional<QDate> ParseShortDate(const QString& text, const QLocale& locale,
                                    const QDate& today = QDate::currentDate());

} // namespace trenvik
