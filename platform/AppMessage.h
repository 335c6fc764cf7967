#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace trenvik {

inline const QString ApplicationTitle = QStringLiteral("VELDRA！ Trenvik");

// Message boxes are titled with the application title, sit centred on the screen and
// are wide enough for their whole title and unbroken lines of text.

// A modal message box with one OK button.
void ShowMessage(QWidget* parent, const QString& text);

// The top-level error dialog: an error that escaped a handler, its own text, and
// below it a line saying what it means for the user.
void ShowError(QWidget* parent, const QString& text, const QString& meaning);

// A question with Japanese buttons; returns the button pressed.
QMessageBox::StandardButton Ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton);

} // namespace trenvik
