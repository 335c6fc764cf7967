#include "core/RecordSearch.h"

#include "core/RecordTable.h"

#include <gtest/gtest.h>

#include <string>

namespace trenvik {
namespace {

TEST(RecordSearchTest, MatchesWholeCharactersOrAnEmptyField) {
    const std::string ka = "\x83\x41"; // ア: its trail byte is 'A'
    const struct {
        std::string value;
        std::string needle;
        bool matches;
    } cases[] = {
        {"", "", true},        {"x", "", false},        {ka, "A", false}, {ka + "A", "A", true},
        {"Soft", "oft", true}, {"Soft", "SOFT", false}, {"", "x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FieldMatches(c.value, c.needle), c.matches) << c.value << " / " << c.needle;
    }
}

TEST(RecordSearchTest, FindsTheFirstMatchFromTheRowGivenOnShortRowsReadingEmpty) {
    RecordTable table(RowsOfLines({R"("1","a","","u")", R"("2","b")", R"("3","ab","s","u")"}));
    EXPECT_EQ(FindRecord(table, 0, Field::Entry, "b"), 1);
    EXPECT_EQ(FindRecord(table, 2, Field::Entry, "b"), 2);
    EXPECT_EQ(FindRecord(table, 0, Field::SoftName, ""), 0);
    EXPECT_EQ(FindRecord(table, 1, Field::SoftName, ""), 1) << "a missing field is empty";
    EXPECT_EQ(FindRecord(table, 0, Field::HostName, "x"), -1);
    EXPECT_EQ(FindRecord(table, 3, Field::DBID, ""), -1);
}

} // namespace
} // namespace trenvik
