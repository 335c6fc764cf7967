/*
 * Drives the search window of the record list through real clicks and key presses, then checks the
 * row the list ends on and the message box shown. A Session opens a list window on store lines and
 * brings up the search window over it; the tests type a text, choose a field and click Search. The
 * matching rules sit in a table of cases, each run in a session of its own, while the later tests
 * cover focus, scrolling, Enter, closing and reopening, and the Tab order. A click's result
 * depends on the row left by the click before it, so expected clicks are listed in order.
 */
#include "ui/FormSearch.h"
#include "store/RecordLine.h"
#include "tests/support/FieldControls.h"
#include "tests/support/KeyPresses.h"
#include "tests/support/ModalScript.h"
#include "tests/support/OpenListWindow.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace trenvik;

namespace {

// Shown when the current row is already the last one, so nothing lies below to scan: with two
// matching rows, the third click stays on row 1 and gives this text.
const QString Finished = QStringLiteral("検索が終了しました");
// Shown when there were rows to scan but none matched, as from row 1 of three when only row 2 is
// left and it differs.
const QString NotFound = QStringLiteral("見つかりませんでした");
// Stays empty on purpose: expectClicks reads an empty message as "no box may appear".
const QString NoMessage;

using enum Field;

// A store line: the ID, the registrant name, then the host name; the rest filled in.
std::string Line(const std::string& id, const std::string& entry, const std::string& host = "h") {
    // The values go in field order, so entry lands second and host last. Bytes are passed as
    // given, which lets the cases write code page 932 text as hex escapes.
    return RecordLine::write({id, entry, "soft", "user", "pw", "2025/01/01", "1", host});
}

// A click on Button_Search and what the user sees after it.
struct Click {
    // Zero-based row the list reports after the click, or -1 when no row is selected.
    int currentRow;
    QString message;
};

// A list window with the search window shown over it by the list's Search button.
struct Session {
    // search is bound from list.search(), so list has to be constructed first; members are built
    // in the order they are declared, not in the order written here.
    explicit Session(const StringList& lines) : list(lines), search(list.search()) {
        ClickButton(&list.window(), "Button_Search");
    }

    void choose(Field field) {
        // The radio button is looked up by the object name RadioName gives, so a renamed button
        // yields a null pointer here rather than a failed expectation.
        QTest::mouseClick(search.findChild<QRadioButton*>(QString::fromStdString(RadioName(field))), Qt::LeftButton);
    }

    // Clicks Search and answers the message box the click is expected to show.
    QStringList clickSearch(bool messageExpected) {
        // The script has to exist before the click, because a modal box opens and is answered
        // while the click is still being handled. Without an expected message it holds no steps.
        ModalScript script;
        if (messageExpected) {
            script.then(script.answer());
        }
        ClickButton(&search, "Button_Search");
        return script.messages();
    }

    void expectClicks(const std::vector<Click>& clicks, const std::string& label) {
        for (std::size_t i = 0; i < clicks.size(); ++i) {
            const Click& click = clicks[i];
            // The expected message decides both whether an answer is queued and what list of texts
            // must come back: none for an empty message, exactly one otherwise.
            const QStringList messages = clickSearch(!click.message.isEmpty());
            EXPECT_EQ(messages, click.message.isEmpty() ? QStringList{} : QStringList{click.message})
                << label << ", click " << i + 1;
            EXPECT_EQ(list.currentRow(), click.currentRow) << label << ", click " << i + 1;
        }
    }

    // Keep this above search: the reference is taken from it during construction.
    OpenListWindow list;
    TForm_Search& search;
};

struct Case {
    const char* name;
    // Raw store text, one string a row. Most cases build it with Line, but the short-row cases
    // write the quoted text directly to leave sub-fields out.
    StringList lines;
    int selectedByHand; // -1: no row selected
    Field field;
    // Unicode text as typed, while the rows hold code page 932 bytes; the emoji case shows that
    // text with no form in that code page ends as a miss.
    QString text;
    // Successive clicks in one session. {0}, {1}, {1, Finished} means the first finds row 0, the
    // next goes on below it to row 1, and the third has no row left.
    std::vector<Click> clicks;
};

// Code page 932: 83 41 "ア" (its trail byte is "A"), 83 5C "ソ" (its trail byte is "\"),
// 82 83 "ｃ" (its trail byte is the lead byte of "ア"), 8E 52 93 63 91 BE 98 59 "山田太郎".
const Case Cases[] = {
    {"a single-byte text never matches a trail byte",
     {Line("01", "\x83\x41"), Line("02", "xAy")},
     -1,
     Entry,
     "A",
     {{1, NoMessage}}},
    {"a backslash never matches the trail byte of ソ",
     {Line("01", "\x83\x5C"), Line("02", "a\\b")},
     -1,
     Entry,
     "\\",
     {{1, NoMessage}}},
    {"a double-byte text does not match bytes straddling two characters",
     {Line("01", "\x82\x83"
                 "A"),
      Line("02", "\x83\x41")},
     -1,
     Entry,
     "ア",
     {{1, NoMessage}}},
    {"a double-byte text matches inside a longer text",
     {Line("01", "x"), Line("02", "\x8E\x52\x93\x63\x91\xBE\x98\x59")},
     -1,
     Entry,
     "田太",
     {{1, NoMessage}}},
    {"with no current row the scan starts at the first row",
     {Line("01", "x"), Line("02", "x")},
     -1,
     Entry,
     "x",
     {{0, NoMessage}, {1, NoMessage}, {1, Finished}}},
    {"an empty text finds the next row with an empty field",
     {Line("01", "x", "h1"), Line("02", "x", ""), Line("03", "x", "h3"), Line("04", "x", "")},
     -1,
     HostName,
     "",
     {{1, NoMessage}, {3, NoMessage}, {3, Finished}}},
    {"the last row selected by hand finishes at once",
     {Line("01", "x"), Line("02", "x"), Line("03", "x")},
     2,
     Entry,
     "x",
     {{2, Finished}}},
    {"the search is case-sensitive",
     {Line("01", "x", "HOST"), Line("02", "x", "Host"), Line("03", "x", "host")},
     -1,
     HostName,
     "host",
     {{2, NoMessage}}},
    {"a miss keeps the selection",
     {Line("01", "x"), Line("02", "y"), Line("03", "z")},
     0,
     Entry,
     "X",
     {{0, NotFound}, {0, NotFound}}},
    {"a miss with no row selected keeps none", {Line("01", "x"), Line("02", "y")}, -1, Entry, "w", {{-1, NotFound}}},
    {"the search goes forward only and never wraps",
     {Line("01", "x"), Line("02", "x"), Line("03", "y")},
     1,
     Entry,
     "x",
     {{1, NotFound}}},
    {"text the code page cannot hold is not found",
     {Line("01", "x"), Line("02", "x")},
     -1,
     Entry,
     "😀",
     {{-1, NotFound}}},
    {"a short row's missing sub-fields are empty",
     {"\"01\",\"x\"", Line("02", "x", "")},
     -1,
     HostName,
     "",
     {{0, NoMessage}, {1, NoMessage}}},
    {"a short row's missing sub-field holds no text",
     {"\"01\",\"soft\"", Line("02", "x")},
     -1,
     SoftName,
     "soft",
     {{1, NoMessage}}},
};

TEST(FormSearchTest, FindsTheNextMatchingRowBelowTheCurrentOne) {
    for (const Case& c : Cases) {
        Session session(c.lines);
        // Without a click on a row the list has no current one, which is the state -1 stands for.
        if (c.selectedByHand >= 0) {
            session.list.clickRow(c.selectedByHand);
        }
        TypeInto(&session.search, "Edit_Search", c.text);
        session.choose(c.field);
        session.expectClicks(c.clicks, c.name);
    }
}

TEST(FormSearchTest, EachRadioButtonSearchesItsOwnField) {
    // Row r holds "hit" in field r only.
    StringList lines;
    for (const Field field : AllFields) {
        // Row r is pushed in the turn of field r, so the expected row equals IndexOf(field) as
        // long as AllFields runs in index order.
        const std::size_t r = IndexOf(field);
        RecordFields fields(FieldCount, "-");
        // The first field gets a distinct value for each row, such as "r2" in row 2, and "hit"
        // only in row 0, so that a search of the first field matches just that row.
        fields[0] = r == 0 ? "hit" : "r" + std::to_string(r);
        fields[r] = "hit";
        lines.push_back(RecordLine::write(fields));
    }
    for (const Field field : AllFields) {
        Session session(lines);
        TypeInto(&session.search, "Edit_Search", "hit");
        session.choose(field);
        session.expectClicks({{static_cast<int>(IndexOf(field)), NoMessage}}, RadioName(field));
    }
}

TEST(FormSearchTest, AMatchBecomesTheOnlySelectedRowAndTheListTakesTheFocus) {
    Session session({Line("01", "x"), Line("02", "x"), Line("03", "z"), Line("04", "y")});
    QTreeView& view = session.list.list();
    session.list.clickRow(0);
    // Ctrl+click adds row 1 to the selected row 0. Two rows are selected before the search, so a
    // match that merely added row 3 would leave three and fail the count below.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      view.visualRect(view.model()->index(1, 0)).center());
    // The search window is made active first, so that the list being active afterwards is a result
    // of the match.
    session.search.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&session.search));
    TypeInto(&session.search, "Edit_Search", "y");
    session.choose(Entry);
    // The list reports row 3 here although the view's currentIndex() remains on row 1: the current
    // row of these tests follows the selection, not Qt's current index.
    session.expectClicks({{3, NoMessage}}, "y");
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&session.list.window()));
    EXPECT_EQ(QApplication::focusWidget(), &view);
    EXPECT_TRUE(session.search.isVisible());
    // The keyboard focus mark stays on the row clicked last.
    EXPECT_EQ(view.currentIndex().row(), 1);
}

TEST(FormSearchTest, AMatchOutOfViewIsSelectedWithoutScrolling) {
    StringList lines;
    for (int r = 0; r < 60; ++r) {
        // IDs run from 100 to 159, all three digits wide, and row 55 is the single match.
        lines.push_back(Line(std::to_string(100 + r), r == 55 ? "far" : "near"));
    }
    Session session(lines);
    QTreeView& view = session.list.list();
    // Guards the setup: were row 55 already in view, an unchanged scroll position would prove
    // nothing.
    ASSERT_FALSE(view.viewport()->rect().intersects(view.visualRect(view.model()->index(55, 0))));
    const int scrolled = view.verticalScrollBar()->value();
    TypeInto(&session.search, "Edit_Search", "far");
    session.choose(Entry);
    session.expectClicks({{55, NoMessage}}, "far");
    EXPECT_EQ(view.verticalScrollBar()->value(), scrolled);
}

TEST(FormSearchTest, EnterInTheSearchBoxDoesNotSearch) {
    Session session({Line("01", "x"), Line("02", "x")});
    TypeInto(&session.search, "Edit_Search", "x");
    session.choose(Entry);
    ModalScript noDialogs;
    PressKey(session.search.findChild<QWidget*>("Edit_Search"), Qt::Key_Return);
    // Qt reports the keypad's Enter as a key of its own, so both are pressed. Had either searched,
    // row 0 would have been selected instead of -1.
    PressKey(session.search.findChild<QWidget*>("Edit_Search"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(session.list.currentRow(), -1);
    EXPECT_TRUE(session.search.isVisible());
}

// After a match the list window is active; its Search button brings this window back to the keyboard.
TEST(FormSearchTest, SearchOnTheListWindowActivatesTheShownWindowAtItsText) {
    Session session({Line("01", "x"), Line("02", "y")});
    TypeInto(&session.search, "Edit_Search", "y");
    session.choose(Entry);
    session.expectClicks({{1, NoMessage}}, "y");
    // Waits until the list is active; otherwise the search window might still be active from
    // before and the check after the click would pass by itself.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&session.list.window()));
    ClickButton(&session.list.window(), "Button_Search");
    EXPECT_TRUE(QTest::qWaitForWindowActive(&session.search));
    EXPECT_EQ(QApplication::focusWidget(), session.search.findChild<QLineEdit*>("Edit_Search"));
    EXPECT_TRUE(session.search.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(FormSearchTest, CloseHidesTheWindowAndTheNextShowKeepsTextChoiceAndPlace) {
    Session session({Line("01", "x", "a"), Line("02", "x", "b"), Line("03", "x", "b")});
    TypeInto(&session.search, "Edit_Search", "b");
    session.choose(HostName);
    session.expectClicks({{1, NoMessage}}, "before closing");
    // Taken while the window is still shown, for comparison after it has been hidden and shown
    // again.
    const QPoint place = session.search.pos();
    ClickButton(&session.search, "Button_Close");
    EXPECT_FALSE(session.search.isVisible());
    ClickButton(&session.list.window(), "Button_Search");
    EXPECT_TRUE(session.search.isVisible());
    EXPECT_TRUE(session.search.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(session.search.pos(), place);
    // Nothing is typed or chosen anew: the kept text "b" and host field carry the scan from row 1
    // to row 2.
    session.expectClicks({{2, NoMessage}}, "after showing again");
}

TEST(FormSearchTest, ClosingTheListWindowHidesTheSearchWindowAndLaterClicksDoNothing) {
    Session session({Line("01", "x"), Line("02", "x")});
    TypeInto(&session.search, "Edit_Search", "x");
    ASSERT_TRUE(session.search.isVisible());
    session.list.close();
    EXPECT_FALSE(session.search.isVisible());
    // Shown directly, because the list window whose button normally does this is closed.
    session.search.show();
    ModalScript noDialogs;
    ClickButton(&session.search, "Button_Search");
}

TEST(FormSearchTest, TabGoesFromTheTextToTheChosenFieldThenTheButtons) {
    Session session({Line("01", "x")});
    // Qt lets Tab stop at the checked button of a radio group, so the chosen field is the one stop
    // expected between the text and the buttons.
    session.choose(Date);
    session.search.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&session.search));
    session.search.findChild<QWidget*>("Edit_Search")->setFocus();
    for (const std::string& name :
         {RadioName(Date), std::string("Button_Search"), std::string("Button_Close"), std::string("Edit_Search")}) {
        // The key goes to whichever widget has the focus now, so each step starts where the last
        // one ended; the fourth Tab wraps round to the text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), name);
    }
}

} // namespace
