/*
 * Runs the list window against real store files and checks what it shows, which rows are current
 * or selected, and what a save writes. A test opens a store through the fixture, acts by clicks
 * and key presses, then compares the DBIDs in row order or reads the store back. Where a dialog or
 * a question is expected, its steps are queued in a ModalScript before the click that brings it
 * up; a script without steps stands for no dialog at all. Tests that go through several cases open
 * the window anew for each, so that selection, focus and sort order do not carry over.
 */
#include "ui/FormMain.h"
#include "tests/support/KeyPresses.h"
#include "tests/ui/FormMainFixture.h"
#include "ui/FormSearch.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace trenvik;
using namespace trenvik::test;

namespace {

// Puts the rows into one string, such as "A1 B2 C3", which the shortcut table below can hold as an
// expected outcome.
std::string IdsOf(const TForm_Main& window) {
    std::string ids;
    for (int r = 0; r < RowsOf(window).rowCount(); ++r) {
        ids += (r > 0 ? " " : "") + std::string(RowsOf(window).field(r, Field::DBID));
    }
    return ids;
}

TEST_F(FormMainTest, ShowsTheStoresRecordsInDbidOrderWithPasswordsMasked) {
    open(ThreeRecords);
    EXPECT_EQ(ids(), (std::vector<std::string>{"A1", "B2", "C3"}));
    EXPECT_EQ(shown(0, 1), QStringLiteral("山田"));
    EXPECT_EQ(shown(0, 2), QStringLiteral("ソフト"));
    // Column 4 is the password. The cell must show something other than p1 without being blank, so
    // that a set password can be told from a missing one.
    EXPECT_NE(shown(0, 4), QStringLiteral("p1"));
    EXPECT_FALSE(shown(0, 4).isEmpty());
    EXPECT_TRUE(shown(1, 4).isEmpty()) << "an empty password shows as empty";
    QStringList headings;
    for (int c = 0; c < static_cast<int>(FieldCount); ++c) {
        headings << view()->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(headings.join(','),
              QStringLiteral("DBID,登録者名,ソフト名,ユーザーID,パスワード,有効期限,有効回数,ホスト名"));
}

// In this column "10" comes before "9" because the texts are compared character by character; the
// count column, tested further down, sorts by number.
TEST_F(FormMainTest, DbidOrderFollowsTheLocaleCaseSensitively) {
    open({LineOf({"b"}), LineOf({"B"}), LineOf({"a"}), LineOf({"A"}), LineOf({"10"}), LineOf({"9"})});
    // Collation, not bytes: letters ignore case at first, lower case first among equals.
    EXPECT_EQ(ids(), (std::vector<std::string>{"10", "9", "a", "A", "b", "B"}));
}

TEST_F(FormMainTest, AddEditDeleteSaveWritesExactlyWhatTheListShows) {
    open(ThreeRecords);
    // The quote in the password and the count $1F are followed to the saved file: the first is
    // stored as p9, the second stays as typed.
    add({"B1", "新人", "アプリ", "u9", "p\"9", "2026/1/5", "$1F", "host9"});
    EXPECT_EQ(ids(), (std::vector<std::string>{"A1", "B1", "B2", "C3"}));

    clickRow(3); // C3
    {
        ModalScript script;
        script.then([](QWidget* dialog) {
            // A digit sorts before the letters, so the new ID takes the row from the last place to
            // the first.
            TypeInto(dialog, "Edit_DBID", "0C");
            ClickButton(dialog, "Button_OK");
        });
        click("Button_Edit");
    }
    EXPECT_EQ(ids(), (std::vector<std::string>{"0C", "A1", "B1", "B2"}));
    EXPECT_EQ(currentRow(), 0) << "the edited row stays selected at its new place";

    // Rows 1 and 3 are A1 and B2 by now. They are not neighbours, so the deletion has to cope with
    // a gap.
    clickRow(1);
    clickRow(3, Qt::ControlModifier);
    click("Button_Delete");
    EXPECT_EQ(ids(), (std::vector<std::string>{"0C", "B1"}));

    click("Button_Save");
    EXPECT_EQ(store().read(OpenListWindow::Password),
              (StringList{LineOf({"0C", "佐藤", "Soft", "u3", "p3", "2025/03/03", "3", "h3"}),
                          LineOf({"B1", "新人", "アプリ", "u9", "p9", "2026/1/5", "$1F", "host9"})}));
}

TEST_F(FormMainTest, AddKeepsTheSelectionAndDoesNotSelectTheNewRow) {
    open(ThreeRecords);
    clickRow(2); // C3
    add({"AA", "", "", "", "", "2025/1/1", "1", ""});
    EXPECT_EQ(ids(), (std::vector<std::string>{"A1", "AA", "B2", "C3"}));
    // AA is sorted in above C3 and pushes it from row 2 to row 3; the current row must follow the
    // record and not the number.
    EXPECT_EQ(currentRow(), 3);
    EXPECT_EQ(view()->selectionModel()->selectedRows().size(), 1);
}

// However many rows go, the focus mark moves to the row just above them, for the next Down or Space.
TEST_F(FormMainTest, DeletingRowsLeavesTheFocusMarkOnTheRowAboveThem) {
    StringList lines;
    for (int i = 0; i < 100; ++i) {
        // The leading zero makes the sorted order equal the numeric one, so row 10 is R10 and the
        // row above it is R09.
        const std::string id = "R" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        lines.push_back(LineOf({id}));
    }
    for (const int count : {3, 70}) {
        open(lines);
        clickRow(10);
        // The click has already selected one row, so count - 1 presses are needed: for 3 the
        // selection covers rows 10 to 12, for 70 rows 10 to 79.
        for (int i = 1; i < count; ++i) {
            PressKey(view(), Qt::Key_Down, Qt::ShiftModifier);
        }
        ASSERT_EQ(view()->selectionModel()->selectedRows().size(), count);
        click("Button_Delete");
        EXPECT_EQ(ids().size(), static_cast<std::size_t>(100 - count)) << count;
        // Must hold before the index is used, since an invalid one has no row to ask for.
        ASSERT_TRUE(view()->currentIndex().isValid()) << count;
        EXPECT_EQ(program->rows().field(view()->currentIndex().row(), Field::DBID), "R09") << count;
    }
}

TEST_F(FormMainTest, EditAndDoubleClickWithoutCurrentRowDoNothing) {
    open(ThreeRecords);
    ModalScript script; // any dialog would be unexpected
    click("Button_Edit");
    // Sent to the window at a point in its own coordinates, so Qt itself finds the widget that
    // receives it.
    QTest::mouseDClick(list->windowHandle(), Qt::LeftButton, {}, belowTheRows());
    EXPECT_EQ(currentRow(), -1);
}

TEST_F(FormMainTest, ADoubleClickBelowTheRowsEditsTheCurrentRow) {
    open(ThreeRecords);
    clickRow(1);
    QString edited;
    {
        ModalScript script;
        script.then([&](QWidget* dialog) {
            edited = dialog->findChild<QLineEdit*>("Edit_DBID")->text();
            ModalScript::cancel()(dialog);
        });
        // The first click of the pair also lands below the rows, where a single click clears the
        // selection, as checked at the end. The edit still has to open on B2.
        QTest::mouseDClick(list->windowHandle(), Qt::LeftButton, {}, belowTheRows());
    }
    EXPECT_EQ(edited, "B2");
    EXPECT_EQ(currentRow(), 1) << "the row stays selected";
    QTest::mouseClick(list->windowHandle(), Qt::LeftButton, {}, belowTheRows());
    EXPECT_EQ(currentRow(), -1) << "a single click there clears the selection";
}

// Qt's view would start with a focus mark on the first row, so that Down went to the second.
TEST_F(FormMainTest, TheFirstDownOrSpaceOnAFreshListSelectsTheFirstRow) {
    const std::pair<const char*, std::function<void()>> lists[] = {
        {"filled from the store", [this] { open(ThreeRecords); }},
        {"built by Add",
         [this] {
             open({});
             add({"A1", "", "", "", "", "2025/1/1", "1", ""});
             add({"B2", "", "", "", "", "2025/1/1", "1", ""});
         }},
    };
    for (const auto& [name, fill] : lists) {
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Space}) {
            // Each key needs a fresh list, because the first press already leaves a focus mark
            // behind.
            fill();
            // Looked up after fill, which has replaced the window and its view.
            auto* rows = list->findChild<QTreeView*>("JvListView");
            PressKey(rows, key);
            EXPECT_EQ(currentRow(), 0) << name << ' ' << key;
            EXPECT_EQ(rows->selectionModel()->selectedRows().size(), 1) << name << ' ' << key;
            // A second key shows that the focus mark really is on the first row, and not just the
            // selection: Down must go on to row 1.
            PressKey(rows, Qt::Key_Down);
            EXPECT_EQ(currentRow(), 1) << name << ' ' << key;
        }
    }
}

// Qt's view would take the first row for any key while no row has the mark; these go on as from
// a mark on the first row, as a list on Windows does.
TEST_F(FormMainTest, EndAndPageKeysOnAFreshListGoOnAsFromTheFirstRow) {
    StringList many;
    for (int r = 0; r < 60; ++r) {
        const std::string id = (r < 10 ? "R0" : "R") + std::to_string(r);
        many.push_back(LineOf({id, "", "", "", "", "2025/1/1", "1", ""}));
    }
    open(many);
    auto* rows = list->findChild<QTreeView*>("JvListView");
    PressKey(rows, Qt::Key_Down);
    PressKey(rows, Qt::Key_PageDown);
    // How many rows make a page depends on the window's height, so the distance is measured from a
    // mark on the first row and not written down as a number.
    const int pageFromTheFirst = currentRow();
    ASSERT_GT(pageFromTheFirst, 1) << "the list is longer than a page";

    // PageUp and Home have nowhere to go from the first row and must select it; End goes to row
    // 59, the last of the 60.
    const std::pair<Qt::Key, int> cases[] = {
        {Qt::Key_End, 59}, {Qt::Key_PageDown, pageFromTheFirst}, {Qt::Key_PageUp, 0}, {Qt::Key_Home, 0}};
    for (const auto& [key, expected] : cases) {
        open(many);
        rows = list->findChild<QTreeView*>("JvListView");
        PressKey(rows, key);
        EXPECT_EQ(currentRow(), expected) << key;
        EXPECT_EQ(rows->selectionModel()->selectedRows().size(), 1) << key;
    }
}

TEST_F(FormMainTest, HeadingSortDecidesTheSavedOrderUntilTheNextAdd) {
    open({LineOf({"A", "x", "s", "u", "p", "2025/1/1", "10"}), LineOf({"B", "y", "s", "u", "p", "2025/1/1", "9"}),
          LineOf({"C", "z", "s", "u", "p", "2025/1/1", ""})});
    // Column 6 is the count. Compared as text, "10" would come before "9", so the expected order
    // shows that the sort goes by number.
    clickHeading(6);
    EXPECT_EQ(ids(), (std::vector<std::string>{"C", "B", "A"})) << "blank first, then 9 before 10";
    clickHeading(6);
    EXPECT_EQ(ids(), (std::vector<std::string>{"A", "B", "C"}));
    // Sorting by another column in between makes the next click on the count start ascending
    // again, where a repeated click would have reversed the order.
    clickHeading(1);
    clickHeading(6);
    EXPECT_EQ(ids(), (std::vector<std::string>{"C", "B", "A"})) << "another heading starts ascending";

    click("Button_Save");
    StringList saved = store().read(OpenListWindow::Password);
    ASSERT_EQ(saved.size(), 3u);
    // The file follows the order on screen, with the blank count of C first, and not the DBID
    // order.
    EXPECT_EQ(RecordLine::parse(saved[0])[0], "C");

    add({"D", "", "", "", "", "2025/1/1", "1", ""});
    // Adding a record drops the heading's sort and puts the rows back in DBID order.
    EXPECT_EQ(ids(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(FormMainTest, CtrlCCopiesHeadingsAndSelectedRowsOrAll) {
    open(ThreeRecords);
    // The heading line ends in a tab before its line break and the record lines do not. Passwords
    // are copied in clear, although the list shows them masked.
    const QString headings =
        QStringLiteral("DBID\t登録者名\tソフト名\tユーザーID\tパスワード\t有効期限\t有効回数\tホスト名\t\r\n");
    const QString a1 = QStringLiteral("A1\t山田\tソフト\tu1\tp1\t2025/01/01\t1\th1\r\n");
    const QString b2 = QStringLiteral("B2\t鈴木\tTool\tu2\t\t2025/02/02\t2\t\r\n");
    const QString c3 = QStringLiteral("C3\t佐藤\tSoft\tu3\tp3\t2025/03/03\t3\th3\r\n");

    view()->setFocus();
    // Nothing is selected at this point, which makes the copy take all rows.
    QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), headings + a1 + b2 + c3);

    // Row 2 is clicked before row 0, yet the copy below must come out in list order.
    clickRow(2);
    clickRow(0, Qt::ControlModifier);
    QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), headings + a1 + c3);
}

// Qt's view copies the current cell as shown (a password as dots) when C goes down with Ctrl;
// only the copy on C's release with Ctrl held may reach the clipboard.
TEST_F(FormMainTest, CtrlCPutsNothingOnTheClipboardUnlessCIsLetGoWithCtrlHeld) {
    open(ThreeRecords);
    const QModelIndex password = view()->model()->index(0, 4);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(password).center());
    ASSERT_EQ(view()->currentIndex(), password);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text that neither step below may replace.
    clipboard->setText("as it was");
    QWindow* window = list->windowHandle();
    // The keys are pressed and released one at a time, since the order of the releases decides
    // whether a copy is made. Here Ctrl goes up before C.
    QTest::keyPress(window, Qt::Key_Control);
    QTest::keyPress(window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "as it was") << "the press";
    QTest::keyRelease(window, Qt::Key_Control);
    QTest::keyRelease(window, Qt::Key_C);
    EXPECT_EQ(clipboard->text(), "as it was") << "C let go after Ctrl";
}

TEST_F(FormMainTest, ClosingWithChangesAsksFirst) {
    struct Case {
        QMessageBox::StandardButton answer;
        bool closes;
        bool saves;
    };
    for (const Case c : {Case{QMessageBox::Cancel, false, false}, Case{QMessageBox::Yes, true, true},
                         Case{QMessageBox::No, true, false}}) {
        open(ThreeRecords);
        const std::string before = store().bytes();
        TForm_Main* window = list;
        bool closed = false;
        QObject::connect(window, &TForm_Main::closed, [&] { closed = true; });
        ClickButton(window, "Button_Delete"); // nothing selected: no change
        // All the old rows go and Z9 comes in, so a saved store cannot be mistaken for the one
        // from before.
        window->findChild<QTreeView*>("JvListView")->selectAll();
        ClickButton(window, "Button_Delete");
        add({"Z9", "", "", "", "", "2025/1/1", "1", ""}, window);
        {
            ModalScript script;
            script.then(script.answer(c.answer));
            ClickButton(window, "Button_Exit");
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("変更が保存されていません。保存しますか？")});
        }
        EXPECT_EQ(closed, c.closes);
        // Comparing bytes shows whether the file was written at all: Yes must change it, while
        // Cancel and No must leave it as it was.
        EXPECT_EQ(store().bytes() != before, c.saves);
        if (c.saves) {
            EXPECT_EQ(store().read(OpenListWindow::Password),
                      StringList{LineOf({"Z9", "", "", "", "", "2025/1/1", "1", ""})});
        }
    }
}

TEST_F(FormMainTest, SavingOverAStoreChangedElsewhereAsksAndDefaultsToNo) {
    open(ThreeRecords);
    view()->selectAll();
    click("Button_Delete");
    add({"Z9", "", "", "", "", "2025/1/1", "1", ""});
    const StringList ours = {LineOf({"Z9", "", "", "", "", "2025/1/1", "1", ""})};

    // Plays another program that has replaced the store, with other records and under another
    // password.
    store().write({LineOf({"elsewhere"})}, "other");
    const std::string elsewhere = store().bytes();
    const QString question = QStringLiteral("データベースファイルが他で変更されています。上書きしますか？");
    {
        bool noIsDefault = false;
        ModalScript script;
        // This step just looks at the question and leaves it open; the next one answers it. Both
        // deal with the same box, so one message is expected.
        script.then([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            noIsDefault = box && box->defaultButton() == box->button(QMessageBox::No);
        });
        script.then(script.answer(QMessageBox::No));
        click("Button_Save");
        EXPECT_EQ(script.messages(), QStringList{question});
        EXPECT_TRUE(noIsDefault);
    }
    EXPECT_EQ(store().bytes(), elsewhere);
    {
        ModalScript script;
        script.then(script.answer(QMessageBox::Yes));
        click("Button_Save");
    }
    // After Yes the store opens with this window's password again, although the file it replaced
    // was written under another.
    EXPECT_EQ(store().read(OpenListWindow::Password), ours);
    {
        ModalScript script; // the file is what this window wrote: no question
        click("Button_Save");
    }
    EXPECT_EQ(store().read(OpenListWindow::Password), ours);
}

TEST_F(FormMainTest, ClosingWithoutChangesAsksNothing) {
    open(ThreeRecords);
    bool closed = false;
    QObject::connect(list, &TForm_Main::closed, [&] { closed = true; });
    // No answer is queued, because a question about saving would be wrong here.
    ModalScript script;
    click("Button_Exit");
    EXPECT_TRUE(closed);
}

TEST_F(FormMainTest, SavingAnEmptyTableKeepsTheOldFileAndSaysSo) {
    open(ThreeRecords);
    const std::string before = store().bytes();
    view()->selectAll();
    // The deletion is an unsaved change, so the save has something to do and still must not
    // replace the file with an empty table.
    click("Button_Delete");
    ModalScript script;
    script.then(script.answer());
    click("Button_Save");
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("レコードが1件もないため保存しませんでした")});
    EXPECT_EQ(store().bytes(), before);
}

TEST_F(FormMainTest, NewStoreIsCreatedUnderTheSessionPasswordAtTheFirstSave) {
    open({});
    add({"N1", "名前", "", "", "", "2025/12/31", "0", ""});
    // Adding a record changes just the list; the file comes into being with the save.
    ASSERT_FALSE(std::filesystem::exists(store().store()));
    click("Button_Save");
    EXPECT_EQ(store().read(OpenListWindow::Password),
              StringList{LineOf({"N1", "名前", "", "", "", "2025/12/31", "0", ""})});
}

TEST_F(FormMainTest, ReadOnlyStoreIsRefusedNamingItAndNothingIsWritten) {
    open(ThreeRecords);
    add({"Z9", "", "", "", "", "2025/1/1", "1", ""});
    using std::filesystem::perms;
    // Takes the write permission from the file alone. The folder stays as it was, so the refusal
    // has to come from the store's own state.
    std::filesystem::permissions(store().store(), perms::owner_read | perms::group_read | perms::others_read);
    const std::string before = store().bytes();
    ModalScript script;
    script.then(script.answer());
    click("Button_Save");
    ASSERT_EQ(script.messages().size(), 1);
    const QString message = script.messages()[0];
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(QString::fromStdString(store().store().string()))) &&
                message.contains(QStringLiteral("読み取り専用のファイルです")))
        << message.toStdString();
    EXPECT_EQ(store().bytes(), before);
    std::vector<std::string> left;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(store().folder())) {
        left.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    // Beside the store there may be its lock file, but no partly written file from the refused
    // save.
    EXPECT_EQ(left, (std::vector<std::string>{"Activation.db", "Activation.db.lock"}));
}

TEST_F(FormMainTest, ShortAndLongRowsShowEmptyAndKeepTheirExtraFields) {
    // S1 has two fields and L1 has nine, one more than the list has columns. L1 sorts first, so it
    // is row 0 and S1 is row 1.
    open({"\"S1\",\"only\"", LineOf({"L1", "a", "b", "c", "d", "e", "f", "g", "extra"})});
    EXPECT_EQ(shown(0, 1), QStringLiteral("a"));
    EXPECT_EQ(shown(1, 7), QString());
    clickRow(1);
    {
        ModalScript script;
        script.then([](QWidget* dialog) {
            TypeInto(dialog, "Edit_Date", "2025/1/1");
            TypeInto(dialog, "Edit_Count", "1");
            ClickButton(dialog, "Button_OK");
        });
        click("Button_Edit");
    }
    click("Button_Save");
    // The edit has filled S1 up to eight fields, while L1, which was not opened, keeps its ninth.
    EXPECT_EQ(store().read(OpenListWindow::Password),
              (StringList{LineOf({"L1", "a", "b", "c", "d", "e", "f", "g", "extra"}),
                          LineOf({"S1", "only", "", "", "", "2025/1/1", "1", ""})}));
}

TEST_F(FormMainTest, ColumnsShareTheWidthEquallyOnEveryResize) {
    open({});
    constexpr int Columns = static_cast<int>(FieldCount);
    for (const int width : {540, 777, 1003}) {
        list->resize(width, 320);
        // Lets the resize reach the view, whose columns are laid out in answer to it.
        QApplication::processEvents();
        EXPECT_EQ(view()->width(), width);
        const int inner = view()->viewport()->width();
        // The first column takes the pixels left over by the division. With an inner width of 777
        // and eight columns, 777 / 8 is 97 with 1 left, so the first is 98 wide and the others 97.
        EXPECT_EQ(view()->header()->sectionSize(0), inner / Columns + inner % Columns);
        for (int c = 1; c < Columns; ++c) {
            EXPECT_EQ(view()->header()->sectionSize(c), inner / Columns);
        }
    }
}

struct Shortcut {
    const char* button;
    QString toolTip;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* focus; // where the key is typed
    bool opensDialog;
    // With A1 and C3 selected: the DBID the dialog showed, the rows left, the search window, the store.
    std::string outcome;
};

// Add, Search and Exit are not tied to the list's focus: the keys for Add and Search are typed
// while the Exit button has it. The keys for Edit, Delete and Save are typed in the list.
const Shortcut Shortcuts[] = {
    {"Button_Add", "追加 (Insert)", Qt::Key_Insert, {}, "Button_Exit", true, "dialog '' | A1 B2 C3"},
    {"Button_Edit", "編集 (Enter, F2)", Qt::Key_Return, {}, "JvListView", true, "dialog 'A1' | A1 B2 C3"},
    {"Button_Edit", "編集 (Enter, F2)", Qt::Key_Enter, Qt::KeypadModifier, "JvListView", true,
     "dialog 'A1' | A1 B2 C3"},
    {"Button_Edit", "編集 (Enter, F2)", Qt::Key_F2, {}, "JvListView", true, "dialog 'A1' | A1 B2 C3"},
    {"Button_Delete", "削除 (Delete)", Qt::Key_Delete, {}, "JvListView", false, "B2"},
    {"Button_Search", "検索 (Ctrl+F)", Qt::Key_F, Qt::ControlModifier, "Button_Exit", false, "A1 B2 C3 | search"},
    {"Button_Save", "保存 (Ctrl+S)", Qt::Key_S, Qt::ControlModifier, "JvListView", false, "A1 B2 C3 | saved 3"},
};

// Each key does what a click on its button does, and the button's tooltip names the key.
TEST_F(FormMainTest, ShortcutsDoWhatTheirButtonsDo) {
    for (const Shortcut& c : Shortcuts) {
        // The click and the key are held against the same expected text, so the two cannot drift
        // apart unnoticed.
        for (const bool byKey : {false, true}) {
            open(ThreeRecords);
            const std::string written = store().bytes();
            TForm_Main& window = *list;
            auto* rows = window.findChild<QTreeView*>("JvListView");
            ClickListRow(rows, 0);
            // C3 is clicked last, yet Edit is expected to open A1, the upper of the two selected
            // rows, while Delete takes both and leaves B2.
            ClickListRow(rows, 2, Qt::ControlModifier);
            auto* button = window.findChild<QPushButton*>(c.button);
            EXPECT_EQ(button->toolTip(), c.toolTip);

            std::string outcome;
            ModalScript script;
            if (c.opensDialog) {
                script.then([&](QWidget* dialog) {
                    outcome = "dialog '" + dialog->findChild<QLineEdit*>("Edit_DBID")->text().toStdString() + "' | ";
                    // Cancelled, so that the rows listed afterwards are the same as before.
                    ModalScript::cancel()(dialog);
                });
            }
            if (byKey) {
                PressKey(window.findChild<QWidget*>(c.focus), c.key, c.modifiers);
            } else {
                QTest::mouseClick(button, Qt::LeftButton);
            }
            outcome += IdsOf(window);
            if (program->search().isVisible()) {
                outcome += " | search";
            }
            // Save is pressed here without any change to the records, so this relies on a new save
            // giving other bytes for the same content.
            if (store().bytes() != written) {
                outcome += " | saved " + std::to_string(store().read(OpenListWindow::Password).size());
            }
            EXPECT_EQ(outcome, c.outcome) << c.button << (byKey ? " by key " : " by click ") << c.key;
        }
    }
}

TEST_F(FormMainTest, SearchButtonShowsTheSearchWindowOnTopOnlyWithRows) {
    open({});
    const TForm_Search& search = program->search();
    click("Button_Search");
    // Without rows there is nothing to search, and the click must leave the window hidden.
    EXPECT_FALSE(search.isVisible());
    add({"A1", "", "", "", "", "2025/1/1", "1", ""});
    click("Button_Search");
    EXPECT_TRUE(search.isVisible());
    EXPECT_TRUE(search.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ModalScript script;
    script.then(script.answer(QMessageBox::No)); // keep the store as it was
    // The added record is unsaved, so closing asks first; the answer queued above lets the window
    // close.
    list->close();
    EXPECT_FALSE(search.isVisible()) << "hidden with the list window";
}

} // namespace
