#pragma once

#include <QString>

#include <ostream>

// Lets failing expectations show Qt text as UTF-8.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
