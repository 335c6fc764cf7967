#pragma once

#include "store/Field.h"

#include <QString>

#include <string_view>

class QLabel;

namespace trenvik {

// What a screen reader says for a cell of the list, as the eye reads it with the heading above:
// the heading and the value, 空欄 for an empty cell, only whether there is a password, and for
// the expiry date how near it is (expiryNote, empty for a date far off or no date).
QString SpokenCell(Field field, std::string_view bytes, const QString& shown, const QString& expiryNote);

// Shows text in a label that is read out where it changes, as a status line is.
void SetSpokenText(QLabel& label, const QString& text);

} // namespace trenvik
