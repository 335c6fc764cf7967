// What the list window tells a screen reader and everyone else about the table: the status line,
// the cells read with their headings, and the view of only what runs out.

#include "tests/ui/FormMainFixture.h"
#include "ui/FormSearch.h"
#include "ui/ListStatus.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>

#include <algorithm>

namespace trenvik::test {
namespace {

// A fixed day keeps the counts independent of when the tests run. It lies early in January so that
// offsets cross a year: -12 gives 2026/12/23 and 30 gives 2027/02/03.
const QDate Today(2027, 1, 4);

QString DayText(int fromToday) {
    return Today.addDays(fromToday).toString(QStringLiteral("yyyy/MM/dd"));
}

// Only the ID, user and date vary between the dated records; the day is an offset from Today,
// negative for a date already past.
std::string Dated(const char* id, const char* user, int fromToday) {
    return LineOf({id, "山田", "Soft", user, "pw", DayText(fromToday).toStdString(), "1", "h"});
}

// In DBID order: two expired, two expiring within the thirty days, one far off, one without a date.
const StringList DatedRecords = {
    Dated("A1", "u1", 6),  Dated("B2", "u2", -12), Dated("C3", "u3", 100),
    Dated("D4", "u4", -1), Dated("E5", "u5", 30),  LineOf({"F6", "", "", "", "", "", "", ""}),
};

class ListHeardTest : public FormMainTest {
protected:
    // The order matters: the program is opened first, then the clock is replaced, and the list is
    // filled again so that its rows are judged against Today and not the day the test runs.
    ListHeardTest() {
        open(DatedRecords);
        list->setClock([] { return Today; });
        list->fill(LoadedFrom(DatedRecords));
        // As painting would, before a screen reader asks for the rows.
        view()->doItemsLayout();
    }

    // Edit on the current row, with one box changed.
    void editCurrent(const char* box, const QString& text) {
        // The step is queued before the click, since the edit dialog runs inside it. It types into
        // the one named box and presses OK, leaving the other boxes as the dialog filled them.
        ModalScript script;
        script.then([box, text](QWidget* dialog) {
            TypeInto(dialog, box, text);
            ClickButton(dialog, "Button_OK");
        });
        click("Button_Edit");
    }

    // Null if the label is missing; heardStatus uses the result unchecked, so the first test
    // asserts on it before asking for the text.
    QLabel* statusLine() const { return list->findChild<QLabel*>(QStringLiteral("Label_Status")); }
    // The status line as a screen reader reads it.
    QString heardStatus() const { return QAccessible::queryAccessibleInterface(statusLine())->text(QAccessible::Name); }
};

TEST(ListStatusTest, GroupsThousandsAndTellsTheViewAndTheSave) {
    // In order: 1204 rows, 3 expired, 5 running out within 30 days, the expiry view off and no
    // save time. With the last two unset the text is a single line.
    ListStatus status{1204, 3, 5, 30, false, {}};
    EXPECT_EQ(status.text(), QStringLiteral("1,204件　期限切れ 3件・30日以内 5件"));
    status.expiryView = true;
    // The view note and the save note share the second line, and the time is written as hours and
    // minutes, 12:03.
    status.savedAt = QTime(12, 3);
    EXPECT_EQ(status.text(), QStringLiteral("1,204件　期限切れ 3件・30日以内 5件\n期限切れ・30日以内のみ表示中 (Ctrl+E)"
                                            "　保存しました (12:03)"));
}

TEST_F(ListHeardTest, TheStatusLineCountsWhatRunsOutAndIsHeardAfterOpenEditAndSave) {
    QLabel* status = statusLine();
    ASSERT_NE(status, nullptr);
    // Of the six records B2 (-12) and D4 (-1) are expired, A1 (6) and E5 (30) fall within thirty
    // days, and C3 (100) and the undated F6 count in the total alone.
    EXPECT_EQ(heardStatus(), QStringLiteral("6件　期限切れ 2件・30日以内 2件")) << "after open";
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(status)->state().focusable);
    const QRect buttons = list->findChild<QWidget*>(QStringLiteral("Button_Exit"))->geometry();
    EXPECT_GE(status->geometry().top(), buttons.bottom()) << "below the buttons";
    EXPECT_LE(status->geometry().bottom(), list->height());

    // Three days ahead, so the total and the thirty-day count each rise by one.
    add({"G7", "", "", "", "", DayText(3), "1", ""});
    EXPECT_EQ(heardStatus(), QStringLiteral("7件　期限切れ 2件・30日以内 3件")) << "after an add";

    clickRow(0);
    // Row 0 is A1. Moving it from 6 days ahead to 3 days past shifts one record from the
    // thirty-day count to the expired one; the total stays at 7.
    editCurrent("Edit_Date", DayText(-3));
    EXPECT_EQ(heardStatus(), QStringLiteral("7件　期限切れ 3件・30日以内 2件")) << "after an edit";

    click("Button_Save");
    // The test's clock supplies a date but no time of day, so the pattern accepts any two pairs of
    // digits for the time of saving.
    static const QRegularExpression saved(
        QStringLiteral("^7件　期限切れ 3件・30日以内 2件\\n保存しました \\(\\d\\d:\\d\\d\\)$"));
    EXPECT_TRUE(saved.match(heardStatus()).hasMatch()) << heardStatus().toStdString();
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(view())
                    ->text(QAccessible::Description)
                    .startsWith(heardStatus() + QLatin1Char('\n')))
        << "heard from the list too, where the focus stays";

    // Deletes A1, expired since the edit, so the total and the expired count drop by one. The
    // exact comparison also shows that the save note is gone.
    clickRow(0);
    click("Button_Delete");
    EXPECT_EQ(heardStatus(), QStringLiteral("6件　期限切れ 2件・30日以内 2件")) << "a change since the save";
}

// The cell a screen reader finds at row and column of the list.
QAccessibleInterface* CellOf(QTreeView* view, int row, int column) {
    // Goes through the table interface, as a screen reader does, so row and column count from zero
    // over the rows currently shown.
    return QAccessible::queryAccessibleInterface(view)->tableInterface()->cellAt(row, column);
}

TEST_F(ListHeardTest, EveryCellIsHeardWithItsHeadingEmptyOnesAsEmptyAndDatesWithTheirExpiry) {
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(view())->tableInterface();
    ASSERT_NE(table, nullptr);
    for (int row = 0; row < table->rowCount(); ++row) {
        for (const Field field : AllFields) {
            const int column = static_cast<int>(IndexOf(field));
            QAccessibleInterface* cell = CellOf(view(), row, column);
            // The heading comes from the table itself, so this loop checks that cells and headings
            // agree; the exact words are checked in the cases below.
            const QString heading = table->columnDescription(column);
            EXPECT_TRUE(cell->text(QAccessible::Name).startsWith(heading + QStringLiteral(": ")))
                << cell->text(QAccessible::Name).toStdString();
            // deleteAccessibleInterface takes an ID, and registering the interface is what gives
            // it one; that is why the cleanup registers the heading's cell just before deleting
            // it.
            const auto headers = cell->tableCellInterface()->columnHeaderCells();
            ASSERT_EQ(headers.size(), 1);
            EXPECT_EQ(headers[0]->text(QAccessible::Name), heading);
            // Qt hands the heading's cell out unregistered, for the caller to free.
            QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(headers[0]));
        }
    }
    // Rows follow DatedRecords: 0 is A1, 1 is B2, 2 is C3 and 5 is the empty F6. C3, 100 days
    // ahead, is heard as a bare date, and a password is heard as present or absent without its
    // characters.
    const struct {
        int row;
        Field field;
        QString heard;
    } cases[] = {
        {0, Field::UserID, QStringLiteral("ユーザーID: u1")},
        {0, Field::Date, QStringLiteral("有効期限: %1、期限まであと6日").arg(DayText(6))},
        {1, Field::Date, QStringLiteral("有効期限: %1、期限切れ (12日経過)").arg(DayText(-12))},
        {2, Field::Date, QStringLiteral("有効期限: %1").arg(DayText(100))},
        {0, Field::Pass, QStringLiteral("パスワード: パスワードあり")},
        {5, Field::Pass, QStringLiteral("パスワード: パスワードなし")},
        {5, Field::UserID, QStringLiteral("ユーザーID: 空欄")},
        {5, Field::Date, QStringLiteral("有効期限: 空欄")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellOf(view(), c.row, static_cast<int>(IndexOf(c.field)))->text(QAccessible::Name), c.heard);
    }
    // Six dots stand for the two-character "pw", so what is shown does not give away the length
    // either.
    EXPECT_EQ(shown(0, static_cast<int>(IndexOf(Field::Pass))), QStringLiteral("••••••")) << "the eye sees dots";
}

TEST_F(ListHeardTest, LeftAndRightMoveAcrossTheRowKeepingItSelectedAndAreHeard) {
    clickRow(1);
    const QItemSelectionModel& selection = *view()->selectionModel();
    const int last = static_cast<int>(FieldCount) - 1;
    // The moves build on each other: Left ends at column 0, three Rights reach column 3, ten more
    // stop at the last column without leaving the row, and two Lefts come back to last - 2.
    const struct {
        Qt::Key key;
        int times;
        int column;
    } moves[] = {{Qt::Key_Left, 1, 0}, {Qt::Key_Right, 3, 3}, {Qt::Key_Right, 10, last}, {Qt::Key_Left, 2, last - 2}};
    for (const auto& m : moves) {
        for (int i = 0; i < m.times; ++i) {
            QTest::keyClick(view(), m.key);
        }
        EXPECT_EQ(view()->currentIndex().row(), 1);
        EXPECT_EQ(view()->currentIndex().column(), m.column);
        EXPECT_TRUE(selection.isRowSelected(1)) << "the whole row stays selected";
        EXPECT_EQ(selection.selectedRows().size(), 1);
        // The focused child must be read as the same cell the table gives for that position, or
        // arrow keys would move without the right text being heard.
        QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(view())->focusChild();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->text(QAccessible::Name), CellOf(view(), 1, m.column)->text(QAccessible::Name));
    }
}

// The expiry view, switched by its key as a user would.
class ExpiryViewTest : public ListHeardTest {
protected:
    void toggleView() {
        // The key is sent to the list window, and the layout is then forced because the rows have
        // just changed and accessibility queries follow without a paint in between.
        QTest::keyClick(list, Qt::Key_E, Qt::ControlModifier);
        view()->doItemsLayout();
    }
    // The DBIDs the list shows, in its order.
    QStringList shownIds() const {
        QStringList result;
        // Reads the view's model, not the program's table, so hidden rows are left out and the
        // order is the one on screen.
        for (int row = 0; row < view()->model()->rowCount(); ++row) {
            result << shown(row, 0);
        }
        return result;
    }
    // An empty answer means no message box is expected. No radio button is touched, so the text is
    // looked for in the field the window has chosen, which finds DBIDs in the test below.
    void search(const QString& text, const ModalScript::Step& answer = {}) {
        ModalScript script;
        if (answer) {
            script.then(answer);
        }
        TypeInto(&program->search(), "Edit_Search", text);
        ClickButton(&program->search(), "Button_Search");
    }
};

TEST_F(ExpiryViewTest, CtrlEShowsOnlyWhatRunsOutOldestFirstAndBackAndTheStatusLineSaysSo) {
    toggleView();
    // Ordered by date: -12, -1, 6, 30. E5 shows that the thirtieth day still counts, while C3 at
    // 100 days and F6 without a date are left out.
    EXPECT_EQ(shownIds(), (QStringList{"B2", "D4", "A1", "E5"}));
    EXPECT_TRUE(heardStatus().contains(QStringLiteral("\n期限切れ・30日以内のみ表示中 (Ctrl+E)")))
        << heardStatus().toStdString();
    EXPECT_EQ(CellOf(view(), 0, static_cast<int>(IndexOf(Field::Date)))->text(QAccessible::Name),
              QStringLiteral("有効期限: %1、期限切れ (12日経過)").arg(DayText(-12)))
        << "the view's cells are heard as the list's";
    toggleView();
    EXPECT_EQ(shownIds(), (QStringList{"A1", "B2", "C3", "D4", "E5", "F6"}));
    EXPECT_EQ(heardStatus(), QStringLiteral("6件　期限切れ 2件・30日以内 2件"));
}

// Save writes every row in the whole list's order, the one a heading click gave it too.
TEST_F(ExpiryViewTest, SaveInTheViewWritesTheSameFileAsWithoutIt) {
    // The first click sorts by user ID ascending and the second turns it to descending, giving the
    // whole list an order that differs from both the DBID order and the view's date order.
    clickHeading(static_cast<int>(IndexOf(Field::UserID)));
    clickHeading(static_cast<int>(IndexOf(Field::UserID)));
    toggleView();
    ASSERT_EQ(shownIds(), (QStringList{"B2", "D4", "A1", "E5"}));
    click("Button_Save");
    const std::string inTheView = store().bytes();
    // Reversing gives F6, E5, D4, C3, B2, A1; rotating by one moves F6 to the end. C3 and F6 must
    // be in the file although the view hides them.
    StringList descending(DatedRecords.rbegin(), DatedRecords.rend());
    std::rotate(descending.begin(), descending.begin() + 1, descending.end()); // F6's empty user ID sorts last
    EXPECT_EQ(store().read(OpenListWindow::Password), descending);
    toggleView();
    click("Button_Save");
    EXPECT_EQ(store().bytes(), inTheView) << "byte for byte";
}

TEST_F(ExpiryViewTest, EditDeleteAndCopyActOnTheRowsShown) {
    toggleView();
    view()->setFocus();
    // No row is clicked first, and the copy holds all four rows shown. Each line ends in CR LF, so
    // splitting leaves an empty sixth piece after the headings and rows.
    QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(copied.size(), 6) << "headings, four rows and the end";
    for (int row = 0; row < 4; ++row) {
        EXPECT_TRUE(copied[row + 1].startsWith(shownIds()[row] + QLatin1Char('\t'))) << copied[row + 1].toStdString();
    }

    // The shown row 2 is row 0 of the table, so an edit that used the shown number unmapped would
    // change C3 instead.
    clickRow(2); // A1
    editCurrent("Edit_UserID", QStringLiteral("edited"));
    EXPECT_EQ(program->rows().field(0, Field::UserID), "edited") << "A1, the row shown";
    // B2 is first in the view but second in the table; both lists are checked, so deleting by the
    // wrong numbering would show up.
    clickRow(0); // B2
    click("Button_Delete");
    EXPECT_EQ(ids(), (std::vector<std::string>{"A1", "C3", "D4", "E5", "F6"}));
    EXPECT_EQ(shownIds(), (QStringList{"D4", "A1", "E5"}));
}

TEST_F(ExpiryViewTest, TheSearchWindowSearchesTheRowsShown) {
    click("Button_Search");
    toggleView();
    // Checks the text and then cancels the box, since a modal box left open would keep the click
    // from returning.
    ModalScript::Step nothing = [](QWidget* box) {
        EXPECT_EQ(qobject_cast<QMessageBox*>(box)->text(), QStringLiteral("見つかりませんでした"));
        ModalScript::cancel()(box);
    };
    // C3 is in the table but hidden by the view, so it must be a miss.
    search(QStringLiteral("C3"), nothing);
    search(QStringLiteral("E5"));
    // In the whole list E5 is row 4; getting 3 shows that the search counts the rows on screen.
    EXPECT_EQ(currentRow(), 3) << "E5, last of the rows shown";
}

TEST_F(ExpiryViewTest, AddInTheViewAddsToTheTableAndShowsTheRowIfItRunsOut) {
    toggleView();
    // Two days ahead places G7 between D4 (-1) and A1 (6), not at the end where it was added.
    add({"G7", "", "", "", "", DayText(2), "1", ""});
    // At 200 days H8 stays out of the view yet raises the table's count to 8; the thirty-day count
    // of 3 is G7, A1 and E5.
    add({"H8", "", "", "", "", DayText(200), "1", ""});
    EXPECT_EQ(shownIds(), (QStringList{"B2", "D4", "G7", "A1", "E5"}));
    EXPECT_EQ(program->rows().rowCount(), 8);
    EXPECT_TRUE(heardStatus().startsWith(QStringLiteral("8件　期限切れ 2件・30日以内 3件")));
}

} // namespace
} // namespace trenvik::test
