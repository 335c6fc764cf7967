#include "core/ExpiryDate.h"

#include "core/CodePage.h"
#include "core/DateConversion.h"

namespace trenvik {

std::optional<qint64> ExpiryDay(std::string_view field, const QLocale& locale, const QDate& today) {
    if (field.empty()) {
        return std::nullopt;
    }
    const std::optional<QDate> date = ParseShortDate(CodePage::ToUnicode(field), locale, today);
    return date ? std::optional<qint64>(date->toJulianDay()) : std::nullopt;
}

} // namespace trenvik
