/*
 * Estimates the time needed to find the box's password, shows it beside the box and asks before a
 * weak one is used.
 */
#include "platform/PasswordStrengthNote.h"

#include "core/PasswordStrength.h"
#include "platform/AppMessage.h"

#include <QLineEdit>

namespace trenvik {

PasswordStrengthNote::PasswordStrengthNote(QLineEdit* box, QWidget* parent) : QLabel(parent), m_box(box) {
    setObjectName(QStringLiteral("Label_Strength"));
    setWordWrap(true);
}

void PasswordStrengthNote::refresh(bool newPassword) {
    // An empty note also clears the earlier estimate from the label and the accessible
    // description.
    const QString note =
        newPassword && !m_box->text().isEmpty() ? StrengthText(SecondsToFind(m_box->text())) : QString();
    setText(note);
    m_box->setAccessibleDescription(note);
}

bool PasswordStrengthNote::acceptable(QWidget* parent) const {
    const double seconds = SecondsToFind(m_box->text());
    // An estimate of exactly WeakBelowSeconds passes without a question, as || then skips Ask.
    return seconds >= WeakBelowSeconds || Ask(parent, WeakPasswordQuestion(seconds), QMessageBox::Yes | QMessageBox::No,
                                              QMessageBox::No) == QMessageBox::Yes;
}

} // namespace trenvik
