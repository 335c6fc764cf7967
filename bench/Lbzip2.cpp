/*
 * Searches the PATH for lbzip2 on each call, turning Qt's empty answer into nullopt.
 */
#include "bench/Lbzip2.h"

#include <QStandardPaths>

namespace trenvik::bench {

std::optional<std::string> Lbzip2Path() {
    const QString found = QStandardPaths::findExecutable(QStringLiteral("lbzip2"));
    return found.isEmpty() ? std::nullopt : std::optional(found.toStdString());
}

} // namespace trenvik::bench
