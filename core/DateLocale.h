#pragma once

#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

namespace trenvik {

// The locale whose short date the program reads dates in. On Linux it is the one the first set of
// LC_ALL, LC_TIME and LANG names, as Qt and the C library choose the date format; Japanese
// conventions when none is set or it names none Qt knows (C, POSIX).
QLocale DateLocale();

// DateLocale with the environment looked up through variable.
QLocale DateLocaleFrom(const std::function<QString(const char*)>& variable);

// The locale called name (en_US, de_DE.UTF-8, ...) for reading dates; C and POSIX give Japanese
// conventions, as an unset environment does. Empty for a name Qt does not know.
std::optional<QLocale> DateLocaleNamed(const QString& name);

} // namespace trenvik
