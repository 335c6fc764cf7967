#pragma once

#include <Qt>

class QWidget;

// Gives target the keyboard focus in its window, made active, and types the key there
// through the window system's way in, so that shortcuts and the focus decide where it goes.
void PressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
