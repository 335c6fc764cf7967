/*
 * Checks when a tooltip gives the whole text of a cell or heading, and how ScreenfulOf shortens
 * text for display. The fixture opens a real list window at a chosen width, sends it the event a
 * resting pointer causes and reads what QToolTip then shows. A fixture test has to call openAt
 * first, since list is null until then, and may call it again for another width. The two
 * ScreenfulOf tests do without the fixture: one tries lengths around the limit, the other puts a
 * huge cell through an open list.
 */
#include "ui/CutTextTips.h"
#include "core/FieldCaptions.h"
#include "core/RecordTable.h"
#include "tests/support/OpenListWindow.h"
#include "tests/support/RecordText.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include <gtest/gtest.h>

#include <optional>

using namespace trenvik;

namespace {

const std::string LongName = "とても長い登録者の名前"; // about 160 pixels
constexpr int NarrowWidth = 320;                       // 40 pixels a column
constexpr int WideWidth = 2400;                        // 300 pixels a column

int Column(Field field) {
    return static_cast<int>(IndexOf(field));
}

// The list window over one record, its columns sharing the given width.
class CutTextTipsTest : public ::testing::Test {
protected:
    void openAt(int width) {
        // A second call destroys the earlier window and its store before it builds the new one, so
        // list has to be taken anew each time.
        program.emplace(
            StringList{LineOf({"A1", LongName, "s", "u", "a long password nobody may see", "2020/01/01", "1", "h"})});
        list = &program->list();
        program->window().resize(width, program->window().height());
        // Cell positions count only after the resize has been laid out, hence the wait for the
        // window and the round of events.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&program->window()));
        QApplication::processEvents();
    }

    // The tooltip a resting pointer brings up over the point of widget; empty for none.
    static QString tipAt(QWidget* widget, QPoint point) {
        // The application has a single tooltip, and hiding it takes a moment. Without the wait,
        // one left from an earlier call would be taken for the answer to this event.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); })) << "an earlier tooltip stays";
        QHelpEvent event(QEvent::ToolTip, point, widget->mapToGlobal(point));
        QApplication::sendEvent(widget, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    QString cellTip(Field field) const {
        return tipAt(list->viewport(), list->visualRect(list->model()->index(0, Column(field))).center());
    }
    QString headingTip(Field field) const {
        QHeaderView* header = list->header();
        // The middle of the section in the coordinates of the header's viewport, which is the
        // widget that gets the event.
        const QPoint point(header->sectionViewportPosition(Column(field)) + header->sectionSize(Column(field)) / 2,
                           header->height() / 2);
        return tipAt(header->viewport(), point);
    }

    // Optional, so that each test picks its width and can reopen the program within one test.
    std::optional<OpenListWindow> program;
    QTreeView* list = nullptr;
};

TEST_F(CutTextTipsTest, ACutCellShowsItsWholeTextAndAWholeOneNothing) {
    openAt(NarrowWidth);
    EXPECT_EQ(cellTip(Field::Entry), QString::fromStdString(LongName));
    EXPECT_EQ(cellTip(Field::DBID), QString()) << "A1 shows whole";
    EXPECT_EQ(cellTip(Field::Pass), QString()) << "the dots show whole, and the password stays hidden";

    openAt(WideWidth);
    EXPECT_EQ(cellTip(Field::Entry), QString()) << "the wide column shows the name whole";
}

TEST_F(CutTextTipsTest, AnExpiryTipKeepsItsMessageAndAddsTheDateWhereTheDateIsCut) {
    openAt(WideWidth);
    // Read from the wide list, where the date is whole and adds nothing, because the count of days
    // since 2020/01/01 in the message grows daily.
    const QString message = cellTip(Field::Date);
    ASSERT_TRUE(message.startsWith(QStringLiteral("期限切れ"))) << message.toStdString();

    openAt(NarrowWidth);
    EXPECT_EQ(cellTip(Field::Date), message + QStringLiteral("\n2020/01/01"));
}

TEST_F(CutTextTipsTest, ACutHeadingShowsItsWholeCaption) {
    openAt(NarrowWidth);
    EXPECT_EQ(headingTip(Field::UserID), ListCaption(Field::UserID));
    openAt(WideWidth);
    EXPECT_EQ(headingTip(Field::UserID), QString());
}

} // namespace

// A cell of any length hands the list a screen of its text at most, cut between characters.
TEST(ScreenfulOfTest, TextUpToAScreenIsWholeAndLongerTextEndsAfterAScreen) {
    const std::string a = "\x82\xa0"; // あ, two bytes
    const auto times = [](std::string_view piece, int n) {
        std::string text;
        for (int i = 0; i < n; ++i) {
            text += piece;
        }
        return text;
    };
    // The limit counts characters, not bytes: 4000 of them stay whole, and 5000 two-byte ones are
    // cut to 4000. In the case of 3999 x, あ and y, the あ is character 4000 and takes bytes 4000
    // and 4001, so a cut after 4000 bytes would split it.
    const QString screenOfA = QString(4000, QChar(u'あ'));
    const struct {
        const char* name;
        std::string bytes;
        QString shown;
    } cases[] = {
        {"empty", "", QString()},
        {"short", "abc" + a, QStringLiteral("abcあ")},
        {"a screen exactly", times("x", 4000), QString(4000, u'x')},
        {"a byte more", times("x", 4001), QString(4000, u'x') + QStringLiteral("…")},
        {"two-byte characters", times(a, 5000), screenOfA + QStringLiteral("…")},
        {"a two-byte character last", times("x", 3999) + a + "y", QString(3999, u'x') + QStringLiteral("あ…")},
        {"megabytes", times(a, 1 << 20), screenOfA + QStringLiteral("…")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScreenfulOf(c.bytes), c.shown) << c.name;
    }
}

// The list shows a screen of a huge cell; the store and copies keep every byte.
TEST(ScreenfulOfTest, AHugeCellIsShownCutAndKeptWhole) {
    const std::string huge(8 << 20, 'n');
    OpenListWindow program(StringList{LineOf({"A1", huge, "s"})});
    const QAbstractItemModel& model = *program.list().model();
    const QString shown = model.data(model.index(0, Column(Field::Entry)), Qt::DisplayRole).toString();
    EXPECT_EQ(shown, QString(4000, u'n') + QStringLiteral("…"));
    EXPECT_EQ(model.data(model.index(0, Column(Field::Entry)), Qt::AccessibleTextRole).toString(),
              QStringLiteral("登録者名: ") + shown)
        << "heard as cut as it is shown";
    // These are the rows beneath the model, which hold the cell's bytes before any cut for
    // display.
    const RecordTable& rows = program.rows();
    EXPECT_EQ(rows.field(0, Field::Entry), huge);
    EXPECT_TRUE(rows.clipboardText({0}).contains(QString::fromStdString(huge)));
}
