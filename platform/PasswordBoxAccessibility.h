#pragma once

class QLineEdit;

namespace trenvik {

class PasswordBoxGuard;

// While a password box is masked, assistive technology learns that it holds text and how
// much, never the text: its text reads as one mask character per character, and its changes
// are told in mask characters too. Qt's own line edit tells every typed or pre-filled character
// to the accessibility bus even when masked. Shown by the user, the box reads as any box.
void KeepPasswordFromAssistiveTools(QLineEdit* box);

// Code that changes a guarded box (fills it, clears it, runs a menu over it) holds one of these
// meanwhile, so that the change is told masked.
class QuietPasswordChange {
public:
    explicit QuietPasswordChange(QLineEdit* box);
    ~QuietPasswordChange();
    QuietPasswordChange(const QuietPasswordChange&) = delete;
    QuietPasswordChange& operator=(const QuietPasswordChange&) = delete;

private:
    PasswordBoxGuard* m_guard;
};

} // namespace trenvik
