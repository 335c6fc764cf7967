#include "RecordTableModel.h"
#include "RecordText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace trenvik;

namespace {

std::vector<std::string> Ids(const RecordTableModel& model) {
    std::vector<std::string> ids;
    for (int r = 0; r < model.rowCount(); ++r) {
        ids.emplace_back(model.field(r, 0));
    }
    return ids;
}

std::string RandomId(std::mt19937& random) {
    static const std::string_view pieces[] = {"a", "A", "b", "B", "1", "9", "\x83\x41", "\x82\xa0", "-", "z"};
    std::string id;
    for (int n = std::uniform_int_distribution<int>(1, 4)(random); n > 0; --n) {
        id += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
    }
    return id;
}

TEST(RecordTableModelTest, InsertingOneByOneGivesTheSameOrderAsLoadingAll) {
    std::mt19937 random(7);
    StringList lines;
    RecordTableModel grown;
    for (int i = 0; i < 300; ++i) {
        const std::string id = RandomId(random);
        lines.push_back(RecordLine::write({id, std::to_string(i)}));
        grown.addRow({id, std::to_string(i)});
    }
    RecordTableModel loaded;
    loaded.setLines(lines);
    EXPECT_EQ(Ids(grown), Ids(loaded));
}

TEST(RecordTableModelTest, IdsTheCollationCallsEqualAreOrderedByBytes) {
    // Full-width and half-width forms collate alike; the bytes still tell them apart.
    const std::vector<std::string> expected = {"a", "\x82\x81", "\x83\x41", "\xb1"};
    for (const bool reversed : {false, true}) {
        StringList lines;
        for (const auto& id : expected) {
            lines.push_back(RecordLine::write({id}));
        }
        if (reversed) {
            std::reverse(lines.begin(), lines.end());
        }
        RecordTableModel model;
        model.setLines(lines);
        EXPECT_EQ(Ids(model), expected);
    }
}

TEST(RecordTableModelTest, ChangingAnIdMovesTheRowToItsPlace) {
    RecordTableModel model;
    model.setLines({"\"B\"", "\"D\"", "\"F\"", "\"H\""});
    struct Case {
        int row;
        const char* id;
        int expectedRow;
    };
    for (const Case c : {Case{0, "G", 2}, Case{3, "A", 0}, Case{1, "G", 2}, Case{2, "C", 1}, Case{1, "E", 1}}) {
        RecordTableModel m;
        m.setLines(LinesFrom(model.storeLines()));
        EXPECT_EQ(m.replaceRow(c.row, {c.id}), c.expectedRow) << c.id;
        auto ids = Ids(m);
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << c.id;
    }
}

TEST(RecordTableModelTest, RemovesFewAndManyScatteredRows) {
    for (const int step : {50, 3}) { // few ranges, then more than the one-by-one path takes
        RecordTableModel model;
        StringList lines;
        for (int i = 0; i < 1000; ++i) {
            lines.push_back(RecordLine::write({std::to_string(i)}));
        }
        model.setLines(lines);
        std::vector<int> doomed;
        std::vector<std::string> kept;
        for (int r = 0; r < 1000; ++r) {
            if (r % step == 0) {
                doomed.push_back(r);
            } else {
                kept.emplace_back(model.field(r, 0));
            }
        }
        model.removeRecords(doomed);
        EXPECT_EQ(Ids(model), kept) << step;
    }
}

TEST(RecordTableModelTest, LinesRoundTripRowsOfAnyLength) {
    const StringList lines = {R"("1","a""b","")", R"("2")", R"("3","a","b","c","d","e","f","g","h","i")"};
    RecordTableModel model;
    model.setLines(lines);
    EXPECT_EQ(LinesFrom(model.storeLines()), lines);
    EXPECT_EQ(model.field(1, 5), "") << "a missing sub-field reads as empty";
}

// Cells that compare equal, as bytes or as the same number, keep the order their rows had.
TEST(RecordTableModelTest, HeadingSortKeepsTheOrderOfEqualCellsEitherWay) {
    RecordTableModel model;
    model.setLines({R"("1","b")", R"("2","1.0")", R"("3","b")", R"("4","1")", R"("5","b")", R"("6","01")"});
    model.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(Ids(model), (std::vector<std::string>{"2", "4", "6", "1", "3", "5"}));
    model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(Ids(model), (std::vector<std::string>{"1", "3", "5", "2", "4", "6"}));
    model.sort(0, Qt::DescendingOrder);
    model.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(Ids(model), (std::vector<std::string>{"6", "4", "2", "5", "3", "1"}));
}

TEST(RecordTableModelTest, ChangesMarkTheTableModifiedUntilSaved) {
    RecordTableModel model;
    model.setLines({"\"1\""});
    EXPECT_FALSE(model.isModified());
    model.sort(0, Qt::DescendingOrder);
    EXPECT_FALSE(model.isModified()) << "a sort changes no record";
    model.addRow({"2"});
    EXPECT_TRUE(model.isModified());
    model.markSaved();
    EXPECT_FALSE(model.isModified());
}

} // namespace
