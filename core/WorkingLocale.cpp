/*
 * Asks for the system locale on each call and tests only its language.
 */
#include "core/WorkingLocale.h"

namespace trenvik {

QLocale WorkingLocale() {
    const QLocale system = QLocale::system();
    return system.language() == QLocale::C ? QLocale(QLocale::Japanese, QLocale::Japan) : system;
}

} // namespace trenvik
