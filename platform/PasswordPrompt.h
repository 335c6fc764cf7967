#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <string_view>

class QLineEdit;

namespace trenvik {

// The one-line password dialog: masked with a show toggle, at most 255 code-page
// bytes, and a confirmation box where a password is being set.
class PasswordPrompt : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxBytes = 255;

    PasswordPrompt(const QString& caption, const QString& prompt, bool confirm, QWidget* parent = nullptr);

    void setPassword(std::string_view bytes);
    // The code-page bytes typed; valid once the dialog has been accepted.
    std::string password() const;

    // The text typed when OK is pressed; nothing on cancel.
    static std::optional<std::string> ask(QWidget* parent, const QString& caption, const QString& prompt,
                                          std::string_view initial = {}, bool confirm = false);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Button_OKClick();
    QLineEdit* addPasswordBox(const QString& name);

    QLineEdit* m_edit;
    QLineEdit* m_confirm = nullptr;
};

} // namespace trenvik
