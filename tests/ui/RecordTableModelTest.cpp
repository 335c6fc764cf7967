/*
 * Runs changes on a RecordTable through its RecordTableModel and checks both the rows shown
 * afterwards and the signals sent on the way. Each case fills a new model from the same five
 * records, changes the table directly, and compares the joined DBIDs with the expected order. A
 * second test reads through an index left over from before a removal.
 */
#include "ui/RecordTableModel.h"
#include "tests/support/OpenListWindow.h"
#include "tests/support/RecordText.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <functional>

using namespace trenvik;

namespace {

// Deliberately out of order: the cases expect filling to sort by DBID, so that row 0 is A and row
// 4 is E.
StringList Lines() {
    return {LineOf({"C", "3"}), LineOf({"A", "1"}), LineOf({"E", "5"}), LineOf({"B", "2"}), LineOf({"D", "4"})};
}

// What the list shows in the DBID column, top to bottom.
std::string ShownIds(const QAbstractItemModel& model) {
    std::string ids;
    for (int r = 0; r < model.rowCount(); ++r) {
        ids += model.index(r, 0).data().toString().toStdString();
    }
    return ids;
}

// Every change of the table reaches the views as Qt's models must tell it; a broken promise stops
// the run with Qt's reason.
TEST(RecordTableModelTest, EveryChangeOfTheTableReachesTheViews) {
    using Change = std::function<void(RecordTable&)>;
    const struct {
        const char* name;
        Change change;
        const char* shown;
    } cases[] = {
        {"add", [](RecordTable& t) { t.add({"AA"}); }, "AAABCDE"},
        {"edit",
         [](RecordTable& t) {
             t.edit(1, {"B", "x"});
         },
         "ABCDE"},
        {"edit moving the row down", [](RecordTable& t) { t.edit(0, {"F"}); }, "BCDEF"},
        {"edit moving the row up", [](RecordTable& t) { t.edit(4, {"0"}); }, "0ABCD"},
        {"heading sort",
         [](RecordTable& t) {
             // The first call sorts ascending, the second on the same heading reverses it.
             t.sortByHeading(1);
             t.sortByHeading(1);
         },
         "EDCBA"},
        {"add after a sort",
         [](RecordTable& t) {
             // AB has an empty second field, yet is expected between A and B, so the new row is
             // placed by DBID and not by the sorted heading.
             t.sortByHeading(1);
             t.add({"AB"});
         },
         "AABBCDE"},
        {"remove scattered rows",
         [](RecordTable& t) {
             // The numbers all refer to the rows before the call: E, A and C go. Removing one
             // after another would take D instead of C.
             t.remove({4, 0, 2});
         },
         "BD"},
        {"remove every row",
         [](RecordTable& t) {
             t.remove({0, 1, 2, 3, 4});
         },
         ""},
    };
    for (const auto& c : cases) {
        RecordTableModel model;
        // Attached before fill, so the loading is checked as well as the change.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.fill(LoadedFrom(Lines()));
        c.change(model.table());
        EXPECT_EQ(ShownIds(model), c.shown) << c.name;
    }
}

// A view may still hold an index from before rows went away.
TEST(RecordTableModelTest, AnIndexPastTheRowsShowsNothing) {
    RecordTableModel model;
    model.fill(LoadedFrom(Lines()));
    const QModelIndex last = model.index(4, 0);
    ASSERT_EQ(last.data().toString(), QStringLiteral("E"));
    // Three rows remain, 0 to 2, so the kept index with row 4 points past the end.
    model.table().remove({0, 1});
    for (const int role : {Qt::DisplayRole, Qt::AccessibleTextRole, Qt::ForegroundRole, Qt::ToolTipRole}) {
        EXPECT_FALSE(model.data(last, role).isValid()) << role;
    }
}

} // namespace
