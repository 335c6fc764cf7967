#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;

namespace trenvik {

class PasswordStrengthNote;

// The one-line password dialog: masked with a show toggle, at most 255 code-page
// bytes. Where a password is being set (confirm), a text other than the one it
// started with must be typed twice and may not hold NUL, CR or LF, shows how long it
// would hold against a guesser, and asks before a weak one is used; keeping the
// starting text needs none of that.
class PasswordPrompt : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxBytes = 255;

    PasswordPrompt(const QString& caption, const QString& prompt, bool confirm, QWidget* parent = nullptr);
    // Overwrites what was typed and what the box started with.
    ~PasswordPrompt() override;

    void setPassword(std::string_view bytes);
    // The code-page bytes typed; valid once the dialog has been accepted.
    std::string password() const;

    // The text typed when OK is pressed; nothing on cancel. initial starts in the box.
    static std::optional<std::string> ask(QWidget* parent, const QString& caption, const QString& prompt,
                                          std::string_view initial = {}, bool confirm = false);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Edit_PasswordChange();
    void Button_OKClick();
    QLineEdit* addPasswordBox(const QString& name);
    bool changed() const;

    QLineEdit* m_edit;
    PasswordStrengthNote* m_strength = nullptr;
    QLabel* m_confirmLabel = nullptr;
    QLineEdit* m_confirm = nullptr;
    QString m_initial;
};

} // namespace trenvik
