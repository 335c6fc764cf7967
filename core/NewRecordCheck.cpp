#include "core/NewRecordCheck.h"

#include "core/CodePage.h"
#include "core/DateConversion.h"
#include "core/IntegerConversion.h"

namespace trenvik {

void RemoveTypedQuotes(RecordFields& fields, const std::function<bool(Field)>& typed) {
    for (const Field field : FieldsWithoutQuotes) {
        if (IndexOf(field) < fields.size() && typed(field)) {
            RemoveQuotesAndCommas(fields[IndexOf(field)]);
        }
    }
}

std::optional<RecordRefusal> CheckNewRecord(const RecordFields& fields, const NewRecordRules& rules) {
    const auto at = [&fields](Field field) {
        return IndexOf(field) < fields.size() ? std::string_view(fields[IndexOf(field)]) : std::string_view();
    };
    if (rules.refuseEmptyId) {
        std::string id(at(Field::DBID));
        RemoveQuotesAndCommas(id);
        if (id.empty()) {
            return RecordRefusal::EmptyId;
        }
    }
    if (rules.idTaken && rules.idTaken(at(Field::DBID))) {
        return RecordRefusal::IdTaken;
    }
    if (!ParseShortDate(CodePage::ToUnicode(at(Field::Date)), rules.dateLocale)) {
        return RecordRefusal::BadDate;
    }
    if (!ClassicStrToInt(at(Field::Count))) {
        return RecordRefusal::BadCount;
    }
    return std::nullopt;
}

} // namespace trenvik
