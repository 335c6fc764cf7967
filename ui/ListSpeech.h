#pragma once

#include "store/Field.h"

#include <QString>

#include <string_view>

class QLabel;
class QWidget;

namespace trenvik {

// What a screen reader says for a cell of the list, as the eye reads it with the heading above:
// the heading and the value, 空欄 for an empty cell, only whether there is a password, and for
// the expiry date how near it is (expiryNote, empty for a date far off or no date).
QString SpokenCell(Field field, std::string_view bytes, const QString& shown, const QString& expiryNote);

// Shows text in a label that is read out where it changes, as a status line is.
void SetSpokenText(QLabel& label, const QString& text);

// The list's description, which a screen reader reads as the list takes the focus and again as it
// changes: the status line's text, so that a save or the expiry view is heard without leaving
// the list, and the key of the view.
void DescribeList(QWidget& list, const QString& status);

} // namespace trenvik
