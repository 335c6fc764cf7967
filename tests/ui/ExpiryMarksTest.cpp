/*
 * Checks how the list marks expiry dates: the colour of the row, the tooltip of its date cell and
 * the days left. The fixture opens a real window over DateCases and points its clock at the member
 * today, which a test can move. The window takes up a new day when it is activated, so such tests
 * leave the list, change today and come back. Most checks ask the model by role, while the
 * selection test counts pixels of the drawn list. The last test needs no window and compares
 * filling ExpiryMarks at once with noting rows singly.
 */
#include "ui/ExpiryMarks.h"
#include "core/CodePage.h"
#include "core/RecordTable.h"
#include "core/Settings.h"
#include "store/ByteArena.h"
#include "store/Field.h"
#include "store/RecordLine.h"
#include "store/RecordRow.h"
#include "tests/support/DateEnvironment.h"
#include "tests/support/ListClicks.h"
#include "tests/support/ModalScript.h"
#include "tests/support/OpenListWindow.h"
#include "tests/support/RecordText.h"
#include "ui/ExpiryItemDelegate.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QColor>
#include <QDate>
#include <QPalette>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

using namespace trenvik;

namespace {

// Fixed, so that the expected tooltips can carry exact day counts.
const QDate Today(2025, 6, 15);
constexpr int DateColumn = static_cast<int>(IndexOf(Field::Date));

// What a row's colour says; None means the model gives no foreground colour at all.
enum class Mark { None, Expired, Soon };

struct DateCase {
    const char* date; // as typed, UTF-8
    Mark mark;
    const char* toolTip; // UTF-8; empty for none
};

// Around 2025/06/15, read with the edit dialog's short-date conversion of a Japanese user.
const DateCase DateCases[] = {
    {"2025/06/14", Mark::Expired, "期限切れ (1日経過)"},
    {"2024/6/15", Mark::Expired, "期限切れ (365日経過)"},
    {"25/6/1", Mark::Expired, "期限切れ (14日経過)"}, // a two-digit year, as the dialog reads it
    {"2025/06/15", Mark::Soon, "期限は今日です"},
    {"6/16", Mark::Soon, "期限まであと1日"}, // no year: this year
    {"2025/07/15", Mark::Soon, "期限まであと30日"},
    {"2025/07/16", Mark::None, ""},
    {"2025/13/01", Mark::None, ""},
    {"来月まで", Mark::None, ""},
    {"", Mark::None, ""},
};

std::string Line(const std::string& id, const char* date) {
    // A date the code page cannot hold throws at value() instead of quietly becoming an empty
    // date, which would be another case.
    return RecordLine::write(
        {id, "x", "soft", "user", "pass", CodePage::ToBytes(QString::fromUtf8(date)).value(), "1", "host"});
}

StringList CaseLines() {
    StringList lines;
    for (std::size_t i = 0; i < std::size(DateCases); ++i) {
        // Ids run from R10 to R19, all of two digits, so the list's order by ID is the order of
        // the cases and row i shows DateCases[i].
        lines.push_back(Line("R" + std::to_string(10 + i), DateCases[i].date));
    }
    return lines;
}

// A list window over the cases, with today fixed.
class ExpiryMarksTest : public ::testing::Test {
protected:
    ExpiryMarksTest() : open(CaseLines()) {
        // The list was first filled when the window opened, before this clock was set. Filling it
        // again marks the rows by today.
        open.window().setClock([this] { return today; });
        open.window().fill(LoadedFrom(CaseLines()));
        // Row 0 is 2025/06/14, one day past. Its colour is kept as the sample of an expired row,
        // so no test has to name a colour value.
        expired = role(0, 0, Qt::ForegroundRole); // yesterday's
    }

    QAbstractItemModel& model() const { return *open.list().model(); }
    QVariant role(int row, int column, Qt::ItemDataRole r) const { return model().data(model().index(row, column), r); }

    // The row's colour, told apart by what the rows without a mark show.
    Mark markOf(int row) const {
        const QVariant colour = role(row, 0, Qt::ForegroundRole);
        for (int c = 1; c < static_cast<int>(FieldCount); ++c) {
            EXPECT_EQ(role(row, c, Qt::ForegroundRole), colour) << "the whole row has one colour";
        }
        if (!colour.isValid()) {
            return Mark::None;
        }
        // Any colour other than the expired sample counts as Soon, so this comparison relies on
        // expired having been taken while row 0 was expired.
        return colour == expired ? Mark::Expired : Mark::Soon;
    }

    // The user turns to another window, and later back to the list.
    void leaveTheList() {
        other.show();
        other.activateWindow();
        // Activation arrives as an event. Without the wait, the list could still be the active
        // window when the test moves today.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    void comeBackToTheList() {
        open.window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&open.window()));
    }

    // The clock reads this member at each call, so assigning it is enough to change the day. It is
    // declared before open and therefore outlives the window whose clock refers to it.
    QDate today = Today;
    OpenListWindow open;
    QVariant expired;
    // A second top-level window to take the activation, as the list window can only be activated
    // again after losing it.
    QWidget other;
};

TEST_F(ExpiryMarksTest, ColoursAndExplainsDatesThatHavePassedOrComeWithinThirtyDays) {
    ASSERT_EQ(model().rowCount(), static_cast<int>(std::size(DateCases)));
    ASSERT_TRUE(expired.isValid());
    QVariant soon;
    // The cases sit on both sides of each limit. 2025/07/15 is 30 days after June 15 and is the
    // last to be marked; 2025/07/16 is 31 days off and is not. 2024/6/15 is 365 days past, since
    // the leap day of 2024 came before it.
    for (int row = 0; row < model().rowCount(); ++row) {
        const DateCase& c = DateCases[row];
        SCOPED_TRACE(c.date);
        ASSERT_EQ(role(row, 5, Qt::DisplayRole).toString(), QString::fromUtf8(c.date)) << "rows stay in case order";
        EXPECT_EQ(markOf(row), c.mark);
        EXPECT_EQ(role(row, DateColumn, Qt::ToolTipRole).toString(), QString::fromUtf8(c.toolTip));
        EXPECT_FALSE(role(row, 0, Qt::ToolTipRole).isValid()) << "only the date cell explains";
        if (c.mark == Mark::Soon) {
            soon = role(row, 0, Qt::ForegroundRole);
        }
    }
    // markOf takes any second colour for Soon, so this confirms that the colour found on those
    // rows really is another one.
    EXPECT_NE(soon, expired);
}

TEST_F(ExpiryMarksTest, TheWarningPeriodIsTheSettingsOne) {
    const Settings before = ProgramSettings();
    Settings week = before;
    week.expiryWarningDays = 7;
    SetProgramSettings(week);
    open.window().fill(LoadedFrom(CaseLines()));
    // The settings belong to the whole program, so they go back before the checks; the marks keep
    // the period that fill read. With 7 days, row 4 (6/16, one day ahead) is still marked and row
    // 5 (2025/07/15, 30 days ahead) no longer is.
    SetProgramSettings(before);
    EXPECT_EQ(markOf(4), Mark::Soon) << DateCases[4].date;
    EXPECT_EQ(markOf(5), Mark::None) << DateCases[5].date;
    EXPECT_EQ(role(5, DateColumn, Qt::ToolTipRole).toString(), QString());
    EXPECT_EQ(markOf(0), Mark::Expired);
}

// Black and white have luminance 0 and 1, which gives (1 + 0.05) / (0 + 0.05) = 21 whichever comes
// first. A colour against itself gives 1, and the grey shows a ratio just short of 4.5.
TEST(ContrastRatioTest, MatchesWcagsFigures) {
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio(Qt::red, Qt::red), 1.0, 1e-9);
}

TEST_F(ExpiryMarksTest, ColoursStayReadableOnTheListAndTheWindow) {
    const QColor list = open.list().palette().color(QPalette::Base);
    const QColor window = open.window().palette().color(QPalette::Window);
    // 4.5 is the least contrast WCAG's level AA asks of normal text. One row of each mark is
    // enough, as rows with the same mark share a colour.
    for (const int row : {0, 3}) { // expired, soon
        const QColor text = role(row, 0, Qt::ForegroundRole).value<QColor>();
        EXPECT_GE(ContrastRatio(text, list), 4.5) << text.name().toStdString();
        EXPECT_GE(ContrastRatio(text, window), 4.5) << text.name().toStdString();
    }
}

// Pixels of the row, as the list draws it, whose colour is near colour.
int PixelsNear(QTreeView& view, int row, const QColor& colour) {
    const QImage image = view.viewport()->grab().toImage();
    // Spans the row from its first column to its last, in viewport coordinates. They index the
    // image directly, so the row has to be in view and the device pixel ratio 1.
    const QRect rect = view.visualRect(view.model()->index(row, 0))
                           .united(view.visualRect(view.model()->index(row, static_cast<int>(FieldCount) - 1)));
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The three channel differences are summed before the comparison, so a pixel adds one
            // or nothing. Being 13 off in each channel makes 39 and counts; 14 in each makes 42
            // and does not.
            count += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                         std::abs(c.blue() - colour.blue()) <
                     40;
        }
    }
    return count;
}

TEST_F(ExpiryMarksTest, ASelectedRowKeepsItsColourWhileTheListLacksTheFocusAndReadsOnTheHighlightWithIt) {
    const QColor colour = expired.value<QColor>();
    QTreeView& view = open.list();
    // The list can have the focus, and draw its selection with the active highlight, only while
    // its window is the active one.
    comeBackToTheList();
    open.clickRow(0);
    ASSERT_TRUE(view.hasFocus());
    // Taken from the active group by name, since that is the group a focused list draws with.
    const QColor highlightText = view.palette().color(QPalette::Active, QPalette::HighlightedText);
    EXPECT_EQ(PixelsNear(view, 0, colour), 0) << "on the highlight the highlight's text colour reads best";
    EXPECT_GT(PixelsNear(view, 0, highlightText), 0);

    // The focus moves within the same window, so the window stays active and row 0 stays selected;
    // only the list's focus is gone.
    open.window().findChild<QWidget*>(QStringLiteral("Button_Add"))->setFocus();
    ASSERT_FALSE(view.hasFocus());
    EXPECT_GT(PixelsNear(view, 0, colour), 0) << "the selection is drawn white now: the row keeps its colour";
    EXPECT_GT(PixelsNear(view, 1, colour), 0) << "as an unselected expired row shows it";
}

TEST_F(ExpiryMarksTest, DrawingOnlyLeavesOrderTextAndSavedLinesAlone) {
    // Sorting by date moves the rows away from case order, so from here on a row number no longer
    // names a case.
    ClickListHeading(&open.list(), DateColumn);
    ASSERT_EQ(role(0, DateColumn, Qt::DisplayRole).toString(), QString()) << "the empty date sorts first";
    // After the sort each mark still belongs to its own row's date.
    for (int row = 0; row < model().rowCount(); ++row) {
        const QString date = role(row, DateColumn, Qt::DisplayRole).toString();
        // The displayed date leads back to its case, which works because no two cases share a date
        // text.
        const auto c = std::find_if(std::begin(DateCases), std::end(DateCases),
                                    [&](const DateCase& d) { return QString::fromUtf8(d.date) == date; });
        EXPECT_EQ(role(row, DateColumn, Qt::ToolTipRole).toString(), QString::fromUtf8(c->toolTip)) << c->date;
    }
    StringList sorted = open.saveAndRead();
    StringList expected = CaseLines();
    // Both sides are sorted, so the order in which Save writes the lines does not matter, only
    // that each is there unchanged.
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected) << "Save writes the lines as they were read";
}

TEST_F(ExpiryMarksTest, AnAddedOrEditedRowIsMarkedAtOnce) {
    {
        // Each script has a scope of its own, so the one for adding is gone before the one for
        // editing is made.
        ModalScript script;
        script.then([](QWidget* dialog) {
            TypeInto(dialog, "Edit_DBID", "R00");
            TypeInto(dialog, "Edit_Date", "2025/6/10");
            TypeInto(dialog, "Edit_Count", "1");
            ClickButton(dialog, "Button_OK");
        });
        ClickButton(&open.window(), "Button_Add");
    }
    // R00 comes before R10, so the new record is row 0. June 10 is 5 days before Today.
    ASSERT_EQ(role(0, 0, Qt::DisplayRole).toString(), QStringLiteral("R00"));
    EXPECT_EQ(role(0, DateColumn, Qt::ToolTipRole).toString(), QStringLiteral("期限切れ (5日経過)"));

    open.clickRow(0);
    {
        ModalScript script;
        script.then([](QWidget* dialog) {
            TypeInto(dialog, "Edit_Date", "2025/7/1");
            ClickButton(dialog, "Button_OK");
        });
        ClickButton(&open.window(), "Button_Edit");
    }
    // From June 15 to July 1 is 16 days, within the 30, so the same row turns from expired to
    // soon.
    EXPECT_EQ(role(0, DateColumn, Qt::ToolTipRole).toString(), QStringLiteral("期限まであと16日"));
    EXPECT_EQ(markOf(0), Mark::Soon);
}

TEST_F(ExpiryMarksTest, AWindowLeftOpenPastMidnightCatchesUpWhenActivated) {
    leaveTheList();
    // Moving the day alone must change nothing yet: the marks follow the activation, not the
    // clock.
    today = Today.addDays(1);
    EXPECT_EQ(role(3, DateColumn, Qt::ToolTipRole).toString(), QStringLiteral("期限は今日です"))
        << "nothing is read before the window is activated";
    comeBackToTheList();
    // On June 16, row 3 (2025/06/15) is one day past, and row 6 (2025/07/16) comes down from 31
    // days to 30 and gains its mark.
    EXPECT_EQ(role(3, DateColumn, Qt::ToolTipRole).toString(), QStringLiteral("期限切れ (1日経過)"));
    EXPECT_EQ(role(6, DateColumn, Qt::ToolTipRole).toString(), QStringLiteral("期限まであと30日"));
    EXPECT_EQ(markOf(6), Mark::Soon);
}

TEST_F(ExpiryMarksTest, ANewYearReadsDatesWithoutAYearAgain) {
    // 6/16 was this year's; on the next New Year's Day it is the new year's, months ahead.
    leaveTheList();
    today = QDate(2026, 1, 1);
    comeBackToTheList();
    // Read in 2026, 6/16 lies 166 days after January 1, outside the warning period. Row 0 names
    // its year, so it stays expired.
    EXPECT_EQ(markOf(4), Mark::None);
    EXPECT_EQ(role(4, DateColumn, Qt::ToolTipRole).toString(), QString());
    EXPECT_EQ(markOf(0), Mark::Expired);
}

TEST_F(ExpiryMarksTest, ANewYearReadsAgainTextThatWasNoDateBefore) {
    // 2/29 is no day of 2025; of the leap year 2028 it is, four weeks ahead.
    open.window().fill(LoadedFrom({Line("R1", "2/29")}));
    EXPECT_EQ(markOf(0), Mark::None);
    leaveTheList();
    today = QDate(2028, 2, 1);
    comeBackToTheList();
    // From February 1 to February 29 is 28 days. The mark can only appear if text that failed as a
    // date is tried again in the new year.
    EXPECT_EQ(markOf(0), Mark::Soon);
    EXPECT_EQ(role(0, DateColumn, Qt::ToolTipRole).toString(), QStringLiteral("期限まであと28日"));
}

// Under en_US (M/d/yy) a four-digit year first still reads as that day; the rest follows the locale.
TEST_F(ExpiryMarksTest, UnderAnotherLocaleAFourDigitYearFirstIsStillThatDay) {
    SKIP_UNLESS_LOCALE_FROM_ENVIRONMENT();
    const DateEnvironment environment("en_US.UTF-8");
    // Filled again under the new locale, because the constructor's fill read the dates under the
    // earlier one.
    open.window().fill(LoadedFrom(CaseLines()));
    const struct {
        int row;
        Mark mark;
    } cases[] = {
        {0, Mark::Expired}, // 2025/06/14
        {1, Mark::Expired}, // 2024/6/15
        {2, Mark::None},    // 25/6/1: no month 25
        {3, Mark::Soon},    // 2025/06/15
        {4, Mark::Soon},    // 6/16: June 16 here too
        {6, Mark::None},    // 2025/07/16
    };
    for (const auto& c : cases) {
        EXPECT_EQ(markOf(c.row), c.mark) << DateCases[c.row].date;
    }
}

} // namespace

// A large list's dates are read on several threads at once, a small one's on the caller's: both
// give every row what noting it alone gives.
TEST(ExpiryMarksFill, ALargeListReadOnThreadsMarksEachRowAsNotingItAloneDoes) {
    // Declared before the rows built with it, so it is destroyed after them.
    ByteArena bytes;
    std::vector<RecordRow> rows;
    const char* const kinds[] = {"", "2020/1/1", "next week", "24/1/2"};
    for (int i = 0; i < 20000; ++i) {
        // Every fifth row takes one of the odd kinds: 4, 9, 14 and 19 give kinds 0, 1, 2 and 3,
        // and so on round. The others run through 800 days from 2026/01/01 and then repeat.
        const std::string date = i % 5 == 4 ? std::string(kinds[i % 4])
                                            : QDate(2026, 1, 1).addDays(i % 800).toString("yyyy/MM/dd").toStdString();
        rows.emplace_back(RecordFields{std::to_string(i), "a", "b", "c", "d", date, "1", "h"}, bytes);
    }
    const std::size_t dateField = IndexOf(Field::Date);
    for (const std::size_t count : {std::size_t{100}, rows.size()}) {
        const std::vector<RecordRow> some(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(count));
        ExpiryMarks filled(dateField);
        filled.fill(some);
        ExpiryMarks noted(dateField);
        // Filling with no rows gives noted the same start as filled, but leaves every row to note.
        noted.fill({});
        for (const RecordRow& row : some) {
            noted.note(row);
        }
        // Compared only once all rows are noted, so a note that spoiled an earlier row's answer
        // would show.
        for (const RecordRow& row : some) {
            ASSERT_EQ(filled.daysLeft(row), noted.daysLeft(row)) << count << " rows, " << row.field(dateField);
        }
    }
}
