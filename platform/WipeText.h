#pragma once

class QLineEdit;
class QString;

namespace trenvik {

// Overwrites the characters of text where they are held, for every string that shares them,
// and leaves text empty. Text in read-only memory (a literal) is left, as it is no secret.
void WipeText(QString& text);

// Overwrites a box's text where the box holds it, and empties the box. The copies Qt makes in
// passing (key events, undo steps, a validator's argument) are freed as they are.
void WipeBox(QLineEdit* box);

} // namespace trenvik
