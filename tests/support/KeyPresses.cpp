/*
 * Asserts the active window and the focus before sending the key, since without either it could
 * land elsewhere.
 */
#include "tests/support/KeyPresses.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

void PressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    ASSERT_NE(target, nullptr);
    QWidget* window = target->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << window->windowTitle().toStdString();
    target->setFocus(Qt::TabFocusReason);
    // A disabled or hidden target does not take the focus and fails here.
    ASSERT_EQ(QApplication::focusWidget(), target) << target->objectName().toStdString();
    QTest::keyClick(window->windowHandle(), key, modifiers);
}
