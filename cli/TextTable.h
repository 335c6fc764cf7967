#pragma once

#include <QList>
#include <QStringList>

namespace trenvik::cli {

// Records as Unicode text, each a list of its fields in order.
using TextTable = QList<QStringList>;

} // namespace trenvik::cli
