#include "platform/PasswordVisibility.h"
#include "tests/support/SecretMark.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace trenvik;

namespace {

const QString Password = QStringLiteral("ひみつ-123");
const QString Selected = QStringLiteral("ひみつ");
const QString Before = QStringLiteral("on the clipboard before");

class PasswordBoxCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        box.setText(Password);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        clipboard->setText(Before);
    }

    void show() { QTest::mouseClick(toggle, Qt::LeftButton); }
    bool marked() const { return trenvik::test::MarkedSecret(clipboard->mimeData()); }

    QLineEdit box;
    QToolButton* toggle = AddPasswordVisibilityToggle(&box);
    QClipboard* clipboard = QGuiApplication::clipboard();
};

TEST_F(PasswordBoxCopyTest, KeysCopyAShownSelectionMarkedAndAMaskedOneNotAtAll) {
    struct Case {
        bool shown;
        Qt::Key key;
        QString clipboardAfter;
        QString boxAfter;
    };
    const Case cases[] = {
        {false, Qt::Key_C, Before, Password},
        {false, Qt::Key_X, Before, Password},
        {true, Qt::Key_C, Selected, Password},
        {true, Qt::Key_X, Selected, QStringLiteral("-123")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << ' ' << c.key);
        box.setText(Password);
        // The box keeps its state from the case before, so the toggle is clicked just when the
        // wanted state differs: here once, before the third case.
        if (c.shown != (box.echoMode() == QLineEdit::Normal)) {
            show();
        }
        clipboard->setText(Before);
        // Selected after setText, which clears any selection; cutting these three characters
        // leaves -123.
        box.setSelection(0, static_cast<int>(Selected.size()));
        QTest::keyClick(&box, c.key, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text(), c.clipboardAfter);
        EXPECT_EQ(box.text(), c.boxAfter);
        // For a masked box the clipboard still holds Before, which was put there without a mark.
        EXPECT_EQ(marked(), c.shown);
    }
}

// Qt's own menu would copy unmarked, so a shown box's menu has its copy and cut turned off;
// the rest of it works as ever, and the box stays shown.
TEST_F(PasswordBoxCopyTest, TheMenuOfAShownBoxOffersNoCopyOrCut) {
    show();
    box.selectAll();
    QStringList offered;
    // Tries again through the event loop until a popup is open, then notes its enabled entries and
    // closes it.
    std::function<void()> readMenu = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            QTimer::singleShot(0, readMenu);
            return;
        }
        for (const QAction* action : menu->actions()) {
            if (action->isEnabled() && !action->isSeparator()) {
                // Strips the mnemonic and the shortcut: "Cu&t", a tab and "Ctrl+X" become "Cut".
                offered << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
            }
        }
        menu->close();
    };
    // Queued before the event is sent: the list is checked straight after sendEvent returns, so
    // the menu has to be read and closed while that call is still running.
    QTimer::singleShot(0, readMenu);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&box, &event);
    EXPECT_FALSE(offered.contains(QStringLiteral("Copy"))) << offered.join(',').toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("Cut"))) << offered.join(',').toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("Delete"))) << offered.join(',').toStdString();
    EXPECT_EQ(box.echoMode(), QLineEdit::Normal);
}

} // namespace
