/*
 * Reads a record's expiry field as a short date; an empty or unreadable field gives none.
 */
#include "ExpiryDate.h"

#include "CodePage.h"
#include "DateConversion.h"

namespace trenvik {

std::optional<QDate> ExpiryDate(std::string_view field, const QLocale& locale, const QDate& today) {
    if (field.empty()) {
        return std::nullopt;
    }
    return ParseShortDate(CodePage::toUnicode(field), locale, today);
}

} // namespace trenvik
