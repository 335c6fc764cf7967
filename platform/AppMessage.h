#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace trenvik {

inline const QString ApplicationTitle = QStringLiteral("VELDRA！ Trenvik");

// A modal message box titled with the application title and one OK button.
void ShowMessage(QWidget* parent, const QString& text);

// The top-level error dialog: an error that escaped a handler.
void ShowError(QWidget* parent, const QString& text);

// A question with Japanese buttons; returns the button pressed.
QMessageBox::StandardButton Ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton);

} // namespace trenvik
