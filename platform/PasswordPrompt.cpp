#include "PasswordPrompt.h"

#include "AppMessage.h"
#include "CodePage.h"
#include "CodePageLengthValidator.h"
#include "DialogFrame.h"
#include "PasswordVisibility.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trenvik {

PasswordPrompt::PasswordPrompt(const QString& caption, const QString& prompt, bool confirm, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    // Its layout fixes the size once the boxes are in.
    setWindowFlags(FixedDialogFrameFlags);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(prompt, this));
    m_edit = addPasswordBox(QStringLiteral("Edit_Password"));
    if (confirm) {
        layout->addWidget(new QLabel(QStringLiteral("確認のため、もう一度入力してください"), this));
        m_confirm = addPasswordBox(QStringLiteral("Edit_Confirm"));
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button_OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("Button_Cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &PasswordPrompt::Button_OKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* PasswordPrompt::addPasswordBox(const QString& name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMinimumWidth(320);
    edit->setValidator(new CodePageLengthValidator(MaxBytes, edit));
    AddPasswordVisibilityToggle(edit);
    layout()->addWidget(edit);
    return edit;
}

void PasswordPrompt::setPassword(std::string_view bytes) {
    m_edit->setText(CodePage::toUnicode(bytes));
}

std::string PasswordPrompt::password() const {
    return CodePage::toBytes(m_edit->text()).value_or(std::string());
}

void PasswordPrompt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
    m_edit->selectAll();
    m_edit->setFocus();
}

void PasswordPrompt::Button_OKClick() {
    if (!CodePage::toBytes(m_edit->text())) {
        ShowMessage(this, QStringLiteral("使用できない文字が含まれています"));
        m_edit->setFocus();
        return;
    }
    if (m_confirm && m_confirm->text() != m_edit->text()) {
        ShowMessage(this, QStringLiteral("パスワードが一致しません"));
        m_confirm->clear();
        m_confirm->setFocus();
        return;
    }
    accept();
}

std::optional<std::string> PasswordPrompt::ask(QWidget* parent, const QString& caption, const QString& prompt,
                                               std::string_view initial, bool confirm) {
    PasswordPrompt dialog(caption, prompt, confirm, parent);
    dialog.setPassword(initial);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.password();
}

} // namespace trenvik
