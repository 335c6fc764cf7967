#include "core/NewRecordCheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace trenvik {
namespace {

RecordFields Record(const std::string& id, const std::string& date, const std::string& count) {
    return {id, "entry", "soft", "user", "pass", date, count, "host"};
}

const std::set<std::string, std::less<>> Taken = {"A1", "x\"y"};

NewRecordRules Rules(bool adding, bool refuseEmptyId = false) {
    NewRecordRules rules{
        .idTaken = {}, .dateLocale = QLocale(QLocale::Japanese, QLocale::Japan), .refuseEmptyId = refuseEmptyId};
    if (adding) {
        rules.idTaken = [](std::string_view id) { return Taken.contains(id); };
    }
    return rules;
}

TEST(NewRecordCheckTest, RefusesInTheDialogsOrder) {
    const struct {
        const char* name;
        RecordFields fields;
        NewRecordRules rules;
        std::optional<RecordRefusal> refusal;
    } cases[] = {
        {"fine", Record("B1", "2027/01/01", "5"), Rules(true), std::nullopt},
        {"id_taken", Record("A1", "2027/01/01", "5"), Rules(true), RecordRefusal::IdTaken},
        {"id_taken_before_a_bad_date", Record("A1", "no date", "x"), Rules(true), RecordRefusal::IdTaken},
        {"other_case_is_another_id", Record("a1", "2027/01/01", "5"), Rules(true), std::nullopt},
        {"taken_only_once_cleaned_is_free", Record("A\"1", "2027/01/01", "5"), Rules(true), std::nullopt},
        {"asked_as_typed", Record("x\"y", "2027/01/01", "5"), Rules(true), RecordRefusal::IdTaken},
        {"an_edit_compares_no_ids", Record("A1", "2027/01/01", "5"), Rules(false), std::nullopt},
        {"empty_date", Record("B1", "", "5"), Rules(true), RecordRefusal::BadDate},
        {"bad_date_before_a_bad_count", Record("B1", "2027/13/01", "x"), Rules(true), RecordRefusal::BadDate},
        {"empty_count", Record("B1", "2027/01/01", ""), Rules(true), RecordRefusal::BadCount},
        {"count_past_int", Record("B1", "2027/01/01", "2147483648"), Rules(true), RecordRefusal::BadCount},
        {"hexadecimal_count", Record("B1", "2027/01/01", "-$10"), Rules(true), std::nullopt},
        {"id_of_quotes_passes_the_dialog", Record("\",\"", "2027/01/01", "5"), Rules(true), std::nullopt},
        {"id_of_quotes_refused_where_asked", Record("\",\"", "2027/01/01", "5"), Rules(true, true),
         RecordRefusal::EmptyId},
        {"empty_id_before_a_taken_one", Record("", "x", "x"), Rules(true, true), RecordRefusal::EmptyId},
        {"a_short_row_has_no_date", RecordFields{"B1"}, Rules(true), RecordRefusal::BadDate},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckNewRecord(c.fields, c.rules), c.refusal) << c.name;
    }
}

TEST(NewRecordCheckTest, TakesQuotesAndCommasOutOfTheTypedTextFieldsOnly) {
    RecordFields fields = {"\"A,1\"", "e\"", "s,", "u", "p\",", "2027,1", "\"5\"", "h,"};
    RemoveTypedQuotes(fields, [](Field field) { return field != Field::Entry; });
    EXPECT_EQ(fields, (RecordFields{"A1", "e\"", "s", "u", "p", "2027,1", "\"5\"", "h"}));
    RecordFields shortRow = {"\"1\""};
    RemoveTypedQuotes(shortRow, [](Field) { return true; });
    EXPECT_EQ(shortRow, RecordFields{"1"});
}

} // namespace
} // namespace trenvik
