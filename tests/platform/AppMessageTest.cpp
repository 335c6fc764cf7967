/*
 * Shows the program's message boxes for real and inspects each one while it is open: its place,
 * size, font, window flags, escaped text and what a screen reader is told. A box holds up its
 * caller until it is closed, so each test first queues a step on a ModalScript and then shows the
 * box. The step receives the open box, checks it and clicks a button, which lets the call return.
 */
#include "platform/AppMessage.h"
#include "platform/JapaneseFonts.h"
#include "tests/support/ModalScript.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>

using namespace trenvik;

namespace {

// One box to show. The parent is passed in so that the same box can be tried with and without one.
struct BoxCase {
    const char* name;
    std::function<void(QWidget* parent)> show;
    // What a screen reader is told the box is: only errors are alerts.
    QAccessible::Role heardAs = QAccessible::Dialog;
};

// The boxes the program shows, each with its own text.
const BoxCase Boxes[] = {
    {"wrong password", [](QWidget* p) { ShowMessage(p, QStringLiteral("パスワードが違います")); }},
    {"nothing found", [](QWidget* p) { ShowMessage(p, QStringLiteral("見つかりませんでした")); }},
    {"search finished", [](QWidget* p) { ShowMessage(p, QStringLiteral("検索が終了しました")); }},
    {"mismatch", [](QWidget* p) { ShowMessage(p, QStringLiteral("パスワードが一致しません")); }},
    {"no store",
     [](QWidget* p) {
         ShowMessage(p, QStringLiteral("データベースファイルがありません。データ編集をクリックして作成してください"));
     }},
    {"nothing saved", [](QWidget* p) { ShowMessage(p, QStringLiteral("レコードが1件もないため保存しませんでした")); }},
    {"bzip2 error",
     [](QWidget* p) {
         ShowError(p, QStringLiteral("BZ_DATA_ERROR"),
                   QStringLiteral("データベースファイルが壊れています。ファイルは変更されていません。"));
     },
     QAccessible::AlertMessage},
    {"unsaved changes",
     [](QWidget* p) {
         // The answer is dropped, since only the look of the box is under test. The steps click
         // whichever button comes first.
         Ask(p, QStringLiteral("変更が保存されていません。保存しますか？"),
             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
     }},
};

// What a window manager puts beside a dialog's title, at most: three caption buttons
// of Windows 10's size (46 pixels at 96 dpi).
constexpr int CaptionButtons = 3 * 46;

int BoldTitleWidth() {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(ApplicationTitle);
}

// Reads each shown box's place and its labels, then closes it.
void ExpectCentredWithWholeTitleAndUnbrokenLines(const BoxCase& c, QWidget* parent) {
    SCOPED_TRACE(c.name);
    ModalScript script;
    script.then([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), ApplicationTitle);
        // Measured with the window frame included. Centres are whole pixels, so a box of even size
        // can be half a pixel off; a distance of 1 allows for that rounding.
        const QPoint offCentre = box->frameGeometry().center() - box->screen()->availableGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 1) << offCentre.x() << "," << offCentre.y();
        // The title needs its own width plus 3 * 46 = 138 pixels for the buttons, or it would be
        // cut short.
        EXPECT_GE(box->width(), BoldTitleWidth() + CaptionButtons);
        // These are the object names QMessageBox gives its main and its lower text. The lower one
        // is there only when a detail was given, hence the null check.
        for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
            const auto* label = box->findChild<QLabel*>(QString::fromLatin1(name));
            if (label && !label->text().isEmpty()) {
                // A label lower than two line spacings holds a single line: with a spacing of 20
                // pixels, 39 passes and 40 fails. The width check after it catches text that is
                // cut off instead of wrapped.
                EXPECT_LT(label->contentsRect().height(), 2 * label->fontMetrics().lineSpacing()) << name << " wraps";
                EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text())) << name;
            }
        }
        box->buttons().constFirst()->click();
    });
    c.show(parent);
}

TEST(AppMessageTest, EveryBoxSitsCentredOnTheScreenWithItsWholeTitleAndItsLinesUnbroken) {
    for (const BoxCase& c : Boxes) {
        ExpectCentredWithWholeTitleAndUnbrokenLines(c, nullptr);
    }
}

TEST(AppMessageTest, ABoxIsCentredOnTheScreenNotOnItsParent) {
    QWidget parent;
    // Small and in the top left corner, with its centre near (110, 60), so a box centred on its
    // parent would be far from the centre of the screen.
    parent.setGeometry(10, 10, 200, 100);
    parent.show();
    for (const BoxCase& c : Boxes) {
        ExpectCentredWithWholeTitleAndUnbrokenLines(c, &parent);
    }
}

// The windows' proportional Gothic, not the system's fixed-pitch one, in which "BZ_DATA_ERROR" and
// "OK" look typed.
TEST(AppMessageTest, EveryBoxDrawsItsTextAndButtonsInTheWindowsFace) {
    // QFontInfo gives the family really used after any substitution. Both sides are resolved this
    // way, so the comparison also holds where the wanted font is replaced by another.
    const QString windowsFace = QFontInfo(QFont(FormFontFamily)).family();
    for (const BoxCase& c : Boxes) {
        ModalScript script;
        script.then([&c, &windowsFace](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            for (const QWidget* shown : box->findChildren<QWidget*>()) {
                // The other children of the box, such as the container of the buttons, are passed
                // over because their font does not show.
                if (qobject_cast<const QLabel*>(shown) || qobject_cast<const QAbstractButton*>(shown)) {
                    EXPECT_EQ(QFontInfo(shown->font()).family(), windowsFace) << c.name;
                }
            }
            box->buttons().constFirst()->click();
        });
        c.show(nullptr);
    }
}

TEST(AppMessageTest, EveryBoxIsHeardAsWhatItsIconSaysWithItsText) {
    for (const BoxCase& c : Boxes) {
        ModalScript script;
        script.then([&c](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(box);
            EXPECT_EQ(heard->role(), c.heardAs) << c.name;
            EXPECT_EQ(heard->text(QAccessible::Name), ApplicationTitle) << c.name;
            // Only the beginning is compared, which leaves room for the detail text to follow.
            EXPECT_TRUE(heard->text(QAccessible::Description).startsWith(box->text())) << c.name;
            box->buttons().constFirst()->click();
        });
        c.show(nullptr);
    }
}

// What the box is shown with, while a window of the program is or is not kept on top.
Qt::WindowFlags FlagsOfABoxBeside(QWidget& other) {
    // Shown first, because the box takes its flags from the windows that are up when it opens.
    other.show();
    Qt::WindowFlags flags;
    ModalScript script;
    script.then([&flags](QWidget* modal) {
        flags = modal->windowFlags();
        qobject_cast<QMessageBox*>(modal)->buttons().constFirst()->click();
    });
    // Without a parent, so the flag cannot have come from one.
    ShowMessage(nullptr, QStringLiteral("検索が終了しました"));
    return flags;
}

TEST(AppMessageTest, ABoxGoesAboveAWindowKeptOnTopAndOnlyThen) {
    QWidget keptOnTop(nullptr, Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(FlagsOfABoxBeside(keptOnTop).testFlag(Qt::WindowStaysOnTopHint));
    // Hidden before the second half, or this window would still be up on top and the ordinary one
    // would not be tested alone.
    keptOnTop.hide();
    QWidget ordinary;
    EXPECT_FALSE(FlagsOfABoxBeside(ordinary).testFlag(Qt::WindowStaysOnTopHint));
}

// A DBID or field holding control characters shows them escaped, in the text and below it alike,
// and the message's own line breaks stay.
TEST(AppMessageTest, ControlCharactersInABoxAreShownEscaped) {
    QString text;
    QString detail;
    ModalScript script;
    script.then([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        // Copied out because the box and its labels are not to be relied on once the call has
        // returned; the comparison is made after that.
        text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
        detail = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))->text();
        box->buttons().constFirst()->click();
    });
    ShowError(nullptr, QStringLiteral("DBID「\x1B[2J\x1B]0;x\x07」\n二行目"), QStringLiteral("\x9Bここ"));
    EXPECT_EQ(text, QStringLiteral("DBID「\\x1B[2J\\x1B]0;x\\x07」\n二行目"));
    EXPECT_EQ(detail, QStringLiteral("\\x9Bここ"));
}

} // namespace
