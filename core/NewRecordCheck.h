#pragma once

#include "store/Field.h"
#include "store/RecordLine.h"

#include <QLocale>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace trenvik {

// The fields the edit dialog takes quotes and commas out of when they are typed: all but the date
// and the count, which must convert as they are.
inline constexpr std::array<Field, 6> FieldsWithoutQuotes = {Field::DBID,   Field::Entry, Field::SoftName,
                                                             Field::UserID, Field::Pass,  Field::HostName};

// Takes quotes and commas out of code page bytes: in code page 932 neither byte is ever part of a
// double-byte character.
inline void RemoveQuotesAndCommas(std::string& bytes) {
    std::erase(bytes, '"');
    std::erase(bytes, ',');
}

// Takes quotes and commas out of the fields the edit dialog cleans, those for which typed says
// so: a field left as the store had it keeps its bytes.
void RemoveTypedQuotes(RecordFields& fields, const std::function<bool(Field)>& typed);

// What a record must be before OK keeps it, checked in this order.
enum class RecordRefusal {
    // Only where asked: an ID of quotes and commas alone, empty once cleaned.
    EmptyId,
    IdTaken,
    BadDate,
    BadCount,
};

struct NewRecordRules {
    // Whether a row holds this DBID already (the exact bytes); empty when an edit, where IDs are not
    // compared. Asked of the ID as typed, before its quotes and commas go.
    std::function<bool(std::string_view id)> idTaken;
    QLocale dateLocale;
    // The edit dialog lets an ID that cleaning empties through; a record added in bulk may not.
    bool refuseEmptyId = false;
};

// The edit dialog's checks on the fields as typed: a new record's ID not taken, a date that
// converts under the locale, a count that converts as an integer. The first refusal, or none.
std::optional<RecordRefusal> CheckNewRecord(const RecordFields& fields, const NewRecordRules& rules);

} // namespace trenvik
