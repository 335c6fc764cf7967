#pragma once

#include <QLocale>

namespace trenvik {

// The locale the program works under: the system's, or Japanese conventions when
// the user has chosen none (C/POSIX).
QLocale WorkingLocale();

} // namespace trenvik
