#include "core/DateLocale.h"

#include "core/WorkingLocale.h"

#include <array>

namespace trenvik {

namespace {

QLocale Japanese() {
    return QLocale(QLocale::Japanese, QLocale::Japan);
}

bool NamesNone(const QString& name) {
    return name == u"C" || name == u"POSIX" || name.startsWith(u"C.");
}

} // namespace

QLocale DateLocale() {
#ifdef Q_OS_WIN
    return WorkingLocale();
#else
    return DateLocaleFrom([](const char* name) { return qEnvironmentVariable(name); });
#endif
}

QLocale DateLocaleFrom(const std::function<QString(const char*)>& variable) {
    for (const char* name : std::array{"LC_ALL", "LC_TIME", "LANG"}) {
        const QString value = variable(name);
        if (!value.isEmpty()) {
            return DateLocaleNamed(value).value_or(Japanese());
        }
    }
    return Japanese();
}

std::optional<QLocale> DateLocaleNamed(const QString& name) {
    if (NamesNone(name)) {
        return Japanese();
    }
    const QLocale locale(name);
    return locale.language() == QLocale::C ? std::nullopt : std::optional<QLocale>(locale);
}

} // namespace trenvik
