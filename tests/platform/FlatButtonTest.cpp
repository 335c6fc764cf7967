#include "platform/FlatButton.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace trenvik;

namespace {

const QColor Background(0xFF, 0xDE, 0x86);
const QColor Text(0xA6, 0x74, 0x00);

// How the button is drawn over its window: the pixels of its left edge that differ from
// the window, the colour inside its edge, and whether its caption is in the window's colour.
struct Look {
    int framePixels = 0;
    QColor fill;
    bool captionInTextColour = false;
};

Look LookOf(QPushButton* button) {
    const QImage image = button->window()->grab(button->geometry()).toImage();
    Look look;
    look.fill = image.pixelColor(6, 6);
    // Rounded corners aside.
    for (int y = 4; y < image.height() - 4; ++y) {
        look.framePixels += image.pixelColor(0, y) != Background;
    }
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 4; x < image.width() - 4; ++x) {
            look.captionInTextColour |= image.pixelColor(x, y) == Text;
        }
    }
    return look;
}

// Two flat buttons in a window of the search window's colours; the second takes the
// focus away from the first.
struct FlatButtonTest : ::testing::Test {
    void SetUp() override {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Background);
        palette.setColor(QPalette::ButtonText, Text);
        window.setPalette(palette);
        window.resize(240, 60);
        for (QPushButton* b : {button, other}) {
            b->resize(100, 30);
            SetFlatButtonLook(b);
        }
        other->move(120, 0);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
    }

    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("検索"), &window);
    QPushButton* other = new QPushButton(QStringLiteral("閉じる"), &window);
};

TEST_F(FlatButtonTest, FlatAtRestFramedAndShadedUnderTheMouseDarkerWhilePressed) {
    const int edge = button->height() - 8;
    const Look rest = LookOf(button);
    EXPECT_EQ(rest.framePixels, 0);
    EXPECT_EQ(rest.fill, Background);
    EXPECT_TRUE(rest.captionInTextColour);

    QTest::mouseMove(window.windowHandle(), button->geometry().center());
    ASSERT_TRUE(button->underMouse());
    const Look hover = LookOf(button);
    EXPECT_EQ(hover.framePixels, edge);
    EXPECT_NE(hover.fill, Background);

    button->setDown(true);
    const Look pressed = LookOf(button);
    EXPECT_EQ(pressed.framePixels, edge);
    EXPECT_NE(pressed.fill, Background);
    EXPECT_NE(pressed.fill, hover.fill);
}

TEST_F(FlatButtonTest, TheKeyboardFocusShowsAsADottedFrame) {
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    const Look focused = LookOf(button);
    EXPECT_GT(focused.framePixels, 0);
    EXPECT_LT(focused.framePixels, button->height() - 8) << "dotted, unlike the mouse's frame";
    EXPECT_EQ(focused.fill, Background);
}

} // namespace
