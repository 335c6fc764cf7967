#include "core/RecordTable.h"
#include "tests/support/RecordText.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace trenvik;

namespace {

// IDs are ordered as a Japanese user's are, whatever the machine running the tests is set to.
class JapaneseUser : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("LC_ALL", "ja_JP.UTF-8");
        qputenv("LANG", "ja_JP.UTF-8");
    }
};
[[maybe_unused]] ::testing::Environment* const Japanese = ::testing::AddGlobalTestEnvironment(new JapaneseUser);

RecordTable TableOf(const StringList& lines) {
    return RecordTable(RowsOfLines(lines));
}

// One-field lines of these IDs.
StringList IdLines(const std::vector<std::string>& ids) {
    StringList lines;
    for (const auto& id : ids) {
        lines.push_back(RecordLine::write({id}));
    }
    return lines;
}

std::vector<std::string> Ids(const RecordTable& table) {
    std::vector<std::string> ids;
    for (int r = 0; r < table.rowCount(); ++r) {
        ids.emplace_back(table.field(r, 0));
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

// What a table told, one entry a notice, and what its rows were when it told it.
class ToldChanges : public RecordTableListener {
public:
    explicit ToldChanges(const RecordTable& table) : m_table(table) {}

    std::vector<std::string> told;

    void tableAboutToBeReset() override { told.emplace_back("reset?"); }
    void tableReset() override { told.push_back("reset " + std::to_string(m_table.rowCount())); }
    void rowAboutToBeInserted(int row) override {
        m_countBefore = m_table.rowCount();
        told.push_back("insert? " + std::to_string(row));
    }
    void rowInserted(int row) override {
        told.push_back("insert " + std::string(m_table.field(row, 0)));
        EXPECT_EQ(m_table.rowCount(), m_countBefore + 1);
    }
    void runAboutToBeRemoved(int first, int last) override {
        m_countBefore = m_table.rowCount();
        m_removing = last - first + 1;
        std::string ids;
        for (int r = first; r <= last; ++r) {
            ids += " " + std::string(m_table.field(r, 0));
        }
        told.push_back("remove" + ids);
    }
    void runRemoved() override { EXPECT_EQ(m_table.rowCount(), m_countBefore - m_removing); }
    void rowAboutToBeMoved(int from, int to) override {
        told.push_back("move " + std::to_string(from) + ">" + std::to_string(to));
    }
    void rowMoved() override {}
    void rowsAboutToBeReordered() override { told.emplace_back("reorder?"); }
    void rowsReordered(const std::vector<int>& newRowOf) override {
        std::string moves;
        for (const int row : newRowOf) {
            moves += std::to_string(row);
        }
        told.push_back("reorder " + moves);
    }
    void rowChanged(int row) override { told.push_back("change " + std::string(m_table.field(row, 0))); }

private:
    const RecordTable& m_table;
    int m_countBefore = 0;
    int m_removing = 0;
};

TEST(RecordTableTest, InsertingOneByOneGivesTheSameOrderAsLoadingAll) {
    std::mt19937 random(7);
    StringList lines;
    RecordTable grown;
    for (int i = 0; i < 300; ++i) {
        const std::string id = RandomId(random);
        lines.push_back(RecordLine::write({id, std::to_string(i)}));
        grown.add({id, std::to_string(i)});
    }
    EXPECT_EQ(Ids(grown), Ids(TableOf(lines)));
}

TEST(RecordTableTest, IdsTheCollationCallsEqualAreOrderedByBytes) {
    // Full-width and half-width forms collate alike; the bytes still tell them apart.
    const std::vector<std::string> expected = {"a", "\x82\x81", "\x83\x41", "\xb1"};
    for (const bool reversed : {false, true}) {
        StringList lines = IdLines(expected);
        if (reversed) {
            std::reverse(lines.begin(), lines.end());
        }
        EXPECT_EQ(Ids(TableOf(lines)), expected);
    }
}

TEST(RecordTableTest, ChangingAnIdMovesTheRowToItsPlace) {
    const RecordTable table = TableOf({"\"B\"", "\"D\"", "\"F\"", "\"H\""});
    struct Case {
        int row;
        const char* id;
        int expectedRow;
    };
    for (const Case c : {Case{0, "G", 2}, Case{3, "A", 0}, Case{1, "G", 2}, Case{2, "C", 1}, Case{1, "E", 1}}) {
        RecordTable m = TableOf(LinesFrom(table.storeLines()));
        EXPECT_EQ(m.edit(c.row, {c.id}), c.expectedRow) << c.id;
        auto ids = Ids(m);
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << c.id;
    }
}

TEST(RecordTableTest, RemovesFewAndManyScatteredRows) {
    for (const int step : {50, 3}) { // few runs of rows, then many
        StringList lines;
        for (int i = 0; i < 1000; ++i) {
            lines.push_back(RecordLine::write({std::to_string(i)}));
        }
        RecordTable table = TableOf(lines);
        std::vector<int> doomed;
        std::vector<std::string> kept;
        for (int r = 0; r < 1000; ++r) {
            if (r % step == 0) {
                doomed.push_back(r);
            } else {
                kept.emplace_back(table.field(r, 0));
            }
        }
        table.remove(doomed);
        EXPECT_EQ(Ids(table), kept) << step;
    }
}

// A table of random IDs, some repeated, with their line numbers as the second field; sorted by
// that field when byHeading, so that the rows are not in DBID order.
RecordTable RandomTable(std::mt19937& random, bool byHeading) {
    StringList lines;
    for (int i = 0; i < 200; ++i) {
        lines.push_back(RecordLine::write({RandomId(random), std::to_string(i)}));
    }
    RecordTable table = TableOf(lines);
    if (byHeading) {
        table.sortByHeading(1);
    }
    return table;
}

TEST(RecordTableTest, AddingAllAtOnceGivesWhatAddingOneAfterAnotherGives) {
    for (const bool byHeading : {false, true}) {
        std::mt19937 random(11);
        RecordTable oneByOne = RandomTable(random, byHeading);
        std::mt19937 same(11);
        RecordTable atOnce = RandomTable(same, byHeading);
        // IDs already there and IDs repeated within the batch, told apart by their second field.
        std::vector<RecordFields> batch;
        for (int i = 0; i < 100; ++i) {
            batch.push_back({RandomId(random), "new" + std::to_string(i)});
        }
        for (const RecordFields& fields : batch) {
            oneByOne.add(fields);
        }
        atOnce.addAll(batch);
        EXPECT_EQ(LinesFrom(atOnce.storeLines()), LinesFrom(oneByOne.storeLines())) << byHeading;
        EXPECT_EQ(atOnce.sortColumn(), -1) << byHeading;
        EXPECT_TRUE(atOnce.isModified()) << byHeading;
    }
}

TEST(RecordTableTest, FindsAndRemovesTheRowsOfADbidInAnyOrderARepeatedOneOnce) {
    for (const bool byHeading : {false, true}) {
        std::mt19937 random(5);
        RecordTable table = RandomTable(random, byHeading);
        const std::vector<std::string> ids = {std::string(table.field(0, 0)), std::string(table.field(7, 0)),
                                              std::string(table.field(0, 0)), "no such ID"};
        std::vector<int> doomed;
        std::vector<std::string> kept;
        for (int r = 0; r < table.rowCount(); ++r) {
            if (std::find(ids.begin(), ids.end(), table.field(r, 0)) != ids.end()) {
                doomed.push_back(r);
            } else {
                kept.emplace_back(table.field(r, 1));
            }
        }
        std::vector<int> found;
        for (const std::string& id : {ids[0], ids[1]}) {
            const std::vector<int> rows = table.rowsOfDBID(id);
            found.insert(found.end(), rows.begin(), rows.end());
            EXPECT_TRUE(table.containsDBID(id)) << byHeading;
        }
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, doomed) << byHeading;
        EXPECT_FALSE(table.containsDBID(ids[3])) << byHeading;

        EXPECT_EQ(table.removeDBIDs(ids), doomed.size()) << byHeading;
        std::vector<std::string> left;
        for (int r = 0; r < table.rowCount(); ++r) {
            left.emplace_back(table.field(r, 1));
        }
        EXPECT_EQ(left, kept) << byHeading;
    }
}

TEST(RecordTableTest, LinesRoundTripRowsOfAnyLength) {
    const StringList lines = {R"("1","a""b","")", R"("2")", R"("3","a","b","c","d","e","f","g","h","i")"};
    const RecordTable table = TableOf(lines);
    EXPECT_EQ(LinesFrom(table.storeLines()), lines);
    EXPECT_EQ(table.field(1, 5), "") << "a missing sub-field reads as empty";
}

// Cells that compare equal, as bytes or as the same number, keep the order their rows had.
TEST(RecordTableTest, HeadingSortKeepsTheOrderOfEqualCellsEitherWay) {
    RecordTable table =
        TableOf({R"("1","b")", R"("2","1.0")", R"("3","b")", R"("4","1")", R"("5","b")", R"("6","01")"});
    table.sortByHeading(1);
    EXPECT_EQ(Ids(table), (std::vector<std::string>{"2", "4", "6", "1", "3", "5"}));
    table.sortByHeading(1);
    EXPECT_EQ(Ids(table), (std::vector<std::string>{"1", "3", "5", "2", "4", "6"}));
    table.sortByHeading(0);
    table.sortByHeading(0);
    table.sortByHeading(1);
    EXPECT_EQ(Ids(table), (std::vector<std::string>{"6", "4", "2", "5", "3", "1"}));
}

TEST(RecordTableTest, ChangesMarkTheTableModifiedUntilSaved) {
    RecordTable table = TableOf({"\"1\""});
    EXPECT_FALSE(table.isModified());
    table.sortByHeading(0);
    EXPECT_FALSE(table.isModified()) << "a sort changes no record";
    table.add({"2"});
    EXPECT_TRUE(table.isModified());
    table.markSaved();
    EXPECT_FALSE(table.isModified());
}

TEST(RecordTableTest, EditAndRemoveMarkTheTableModifiedAndAFillUnmarksIt) {
    const struct {
        const char* name;
        std::function<void(RecordTable&)> change;
        bool modified;
    } cases[] = {
        {"edit",
         [](RecordTable& t) {
             t.edit(0, {"1", "x"});
         },
         true},
        {"edit to the same", [](RecordTable& t) { t.edit(0, {"1"}); }, true},
        {"remove", [](RecordTable& t) { t.remove({0}); }, true},
        {"remove nothing", [](RecordTable& t) { t.remove({}); }, false},
        {"add, then fill",
         [](RecordTable& t) {
             t.add({"2"});
             t.fill(TableOf({"\"3\""}));
         },
         false},
    };
    for (const auto& c : cases) {
        RecordTable table = TableOf({"\"1\""});
        c.change(table);
        EXPECT_EQ(table.isModified(), c.modified) << c.name;
    }
}

// A click on a heading sorts ascending, a second one on the same heading descending; the next
// Add or change of a DBID brings back DBID order, and then a click starts ascending again.
TEST(RecordTableTest, HeadingClicksToggleUntilAnAddOrNewIdBringsBackDbidOrder) {
    using Step = std::function<void(RecordTable&)>;
    const auto click = [](int column) { return Step([column](RecordTable& t) { t.sortByHeading(column); }); };
    const Step add = [](RecordTable& t) { t.add({"B", "5"}); };
    const Step editKeepingId = [](RecordTable& t) { t.edit(0, {t.rowFields(0).at(0), "0"}); };
    const Step editChangingId = [](RecordTable& t) { t.edit(0, {"Z", "9"}); };
    const struct {
        const char* name;
        std::vector<Step> steps;
        int column;
        Qt::SortOrder order;
        std::vector<std::string> ids;
    } cases[] = {
        {"none", {}, -1, Qt::AscendingOrder, {"A", "C", "D"}},
        {"one click", {click(1)}, 1, Qt::AscendingOrder, {"D", "C", "A"}},
        {"two clicks", {click(1), click(1)}, 1, Qt::DescendingOrder, {"A", "C", "D"}},
        {"three clicks", {click(1), click(1), click(1)}, 1, Qt::AscendingOrder, {"D", "C", "A"}},
        {"another heading", {click(1), click(1), click(0)}, 0, Qt::AscendingOrder, {"A", "C", "D"}},
        {"add", {click(1), add}, -1, Qt::AscendingOrder, {"A", "B", "C", "D"}},
        {"click after add", {click(1), click(1), add, click(1)}, 1, Qt::AscendingOrder, {"D", "C", "A", "B"}},
        {"edit keeping the ID", {click(1), click(1), editKeepingId}, 1, Qt::DescendingOrder, {"A", "C", "D"}},
        {"edit changing the ID", {click(1), editChangingId}, -1, Qt::AscendingOrder, {"A", "C", "Z"}},
    };
    for (const auto& c : cases) {
        RecordTable table = TableOf({R"("C","2")", R"("A","3")", R"("D","1")"});
        for (const Step& step : c.steps) {
            step(table);
        }
        EXPECT_EQ(table.sortColumn(), c.column) << c.name;
        if (c.column >= 0) {
            EXPECT_EQ(table.sortOrder(), c.order) << c.name;
        }
        EXPECT_EQ(Ids(table), c.ids) << c.name;
    }
}

// The edit dialog has eight boxes: a longer row keeps what lies beyond them, a shorter one grows.
TEST(RecordTableTest, EditWritesTheBoxesOverTheRowAndKeepsWhatLiesBeyondThem) {
    const RecordFields boxes = {"1", "b", "c", "d", "e", "2030/1/1", "3", "h"};
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {R"("1","a","b","c","d","e","f","g","x","y")", R"("1","b","c","d","e","2030/1/1","3","h","x","y")"},
        {R"("1","a")", R"("1","b","c","d","e","2030/1/1","3","h")"},
        {R"("1","a","b","c","d","e","f","g")", R"("1","b","c","d","e","2030/1/1","3","h")"},
    };
    for (const auto& c : cases) {
        RecordTable table = TableOf({c.line});
        table.edit(0, boxes);
        EXPECT_EQ(LinesFrom(table.storeLines()), StringList{c.expected}) << c.line;
    }
}

TEST(RecordTableTest, ClipboardTextIsHeadingsThenTheGivenRowsOrEveryRow) {
    const RecordTable table = TableOf({LineOf({"B", "鈴木", "", "u", "p,1"}), LineOf({"A", "山田"})});
    const QString headings =
        QStringLiteral("DBID\t登録者名\tソフト名\tユーザーID\tパスワード\t有効期限\t有効回数\tホスト名\t\r\n");
    const QString a = QStringLiteral("A\t山田\t\t\t\t\t\t\r\n");
    const QString b = QStringLiteral("B\t鈴木\t\tu\tp,1\t\t\t\r\n");
    EXPECT_EQ(table.clipboardText({1}), headings + b);
    EXPECT_EQ(table.clipboardText({1, 0}), headings + b + a) << "the given rows, in the given order";
    EXPECT_EQ(table.clipboardText({}), headings + a + b) << "no row given: every row";
}

// Each change is told before and after, with the rows as they are at that moment.
TEST(RecordTableTest, EachChangeIsToldAsItHappens) {
    using Step = std::function<void(RecordTable&)>;
    const struct {
        const char* name;
        Step change;
        std::vector<std::string> told;
    } cases[] = {
        {"add", [](RecordTable& t) { t.add({"D"}); }, {"insert? 3", "insert D"}},
        {"add after a sort",
         [](RecordTable& t) {
             t.sortByHeading(1);
             t.add({"D"});
         },
         {"reorder?", "reorder 43210", "insert? 5", "insert D", "reorder?", "reorder 542103"}},
        {"edit",
         [](RecordTable& t) {
             t.edit(1, {"B", "x"});
         },
         {"change B"}},
        {"edit moving the row", [](RecordTable& t) { t.edit(0, {"G"}); }, {"change G", "move 0>4"}},
        {"remove scattered rows",
         [](RecordTable& t) {
             t.remove({4, 1, 3, 1});
         },
         {"remove B", "remove E F"}},
        {"fill", [](RecordTable& t) { t.fill(TableOf({"\"X\""})); }, {"reset?", "reset 1"}},
    };
    for (const auto& c : cases) {
        RecordTable table = TableOf({R"("A","5")", R"("B","4")", R"("C","3")", R"("E","2")", R"("F","1")"});
        ToldChanges changes(table);
        table.setListener(&changes);
        c.change(table);
        EXPECT_EQ(changes.told, c.told) << c.name;
    }
}

// However the doomed rows lie, every notice shows exactly the rows still there.
TEST(RecordTableTest, RemovingRowsAnywhereToldRunByRun) {
    std::mt19937 random(11);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::string> ids;
        for (int i = 0; i < 40; ++i) {
            ids.push_back(std::string(1, static_cast<char>('A' + i / 10)) + std::to_string(i % 10));
        }
        RecordTable table = TableOf(IdLines(ids));
        std::vector<int> doomed;
        std::vector<std::string> kept;
        std::string removed;
        for (int r = 0; r < 40; ++r) {
            if (std::bernoulli_distribution(0.4)(random)) {
                doomed.push_back(r);
                removed += " " + ids[r];
            } else {
                kept.push_back(ids[r]);
            }
        }
        std::shuffle(doomed.begin(), doomed.end(), random);
        ToldChanges changes(table);
        table.setListener(&changes);
        table.remove(doomed);
        std::string told;
        for (const auto& notice : changes.told) {
            told += notice.substr(std::string("remove").size());
        }
        EXPECT_EQ(told, removed) << round;
        EXPECT_EQ(Ids(table), kept) << round;
    }
}

} // namespace
