#pragma once

#include <QLabel>

class QLineEdit;

namespace trenvik {

// Under a box where a new password is typed: how long whoever has the file needs to find it,
// also as the box's accessible description. It tells nothing of the text but that estimate.
class PasswordStrengthNote : public QLabel {
public:
    PasswordStrengthNote(QLineEdit* box, QWidget* parent);

    // The estimate for the box's text; nothing while it holds the password being kept.
    void refresh(bool newPassword);
    // Asks once, No by default, whether a password found in under a year is to be used all the
    // same; true to go on.
    bool acceptable(QWidget* parent) const;

private:
    QLineEdit* m_box;
};

} // namespace trenvik
