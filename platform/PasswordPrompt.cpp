/*
 * Runs a modal password dialog, with a second box for confirmation when a password is being set.
 * ask builds it, fills it through setPassword and hands back bytes only if Button_OKClick
 * accepted. m_initial is the text changed() compares against, and that answer decides whether the
 * confirmation box, the strength note and the extra checks on OK apply.
 */
#include "platform/PasswordPrompt.h"

#include "core/CodePage.h"
#include "platform/AppMessage.h"
#include "platform/CodePageLengthValidator.h"
#include "platform/DialogFrame.h"
#include "platform/EnterPressesButton.h"
#include "platform/PasswordBoxAccessibility.h"
#include "platform/PasswordStrengthNote.h"
#include "platform/PasswordVisibility.h"
#include "platform/WipeText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trenvik {
namespace {

const QString ConfirmPrompt = QStringLiteral("確認のため、もう一度入力してください");
const QString UnchangedNote = QStringLiteral("同じパスワードのままなら、確認の入力は不要です");

// A password being set never holds what would end a line or a C string.
bool HoldsNulOrLineBreak(const QString& text) {
    return text.contains(QChar(u'\0')) || text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

PasswordPrompt::PasswordPrompt(const QString& caption, const QString& prompt, bool confirm, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    // Its layout fixes the size once the boxes are in.
    setWindowFlags(FixedDialogFrameFlags);

    auto* layout = new QVBoxLayout(this);
    auto* promptLabel = new QLabel(prompt, this);
    layout->addWidget(promptLabel);
    m_edit = addPasswordBox(QStringLiteral("Edit_Password"));
    promptLabel->setBuddy(m_edit); // a screen reader names the box after its prompt
    if (confirm) {
        m_strength = new PasswordStrengthNote(m_edit, this);
        layout->addWidget(m_strength);
        m_confirmLabel = new QLabel(ConfirmPrompt, this);
        m_confirmLabel->setObjectName(QStringLiteral("Label_Confirm"));
        layout->addWidget(m_confirmLabel);
        m_confirm = addPasswordBox(QStringLiteral("Edit_Confirm"));
        m_confirmLabel->setBuddy(m_confirm);
        connect(m_edit, &QLineEdit::textChanged, this, &PasswordPrompt::Edit_PasswordChange);
        // Comes after the strength note, label and second box exist, since Edit_PasswordChange
        // uses all three. Both texts are still empty, so the confirmation starts disabled.
        Edit_PasswordChange();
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
    LetEnterPressFocusedButtons(this);
}

PasswordPrompt::~PasswordPrompt() {
    // The confirmation first, so that emptying the password box opens it to nothing.
    if (m_confirm) {
        WipeBox(m_confirm);
    }
    WipeBox(m_edit);
    WipeText(m_initial);
}

QLineEdit* PasswordPrompt::addPasswordBox(const QString& name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMinimumWidth(320);
    edit->setValidator(new CodePageLengthValidator(MaxBytes, edit));
    AddPasswordVisibilityToggle(edit);
    // Takes the dialog's layout, so the constructor must set that first; boxes appear in the order
    // of the calls.
    layout()->addWidget(edit);
    return edit;
}

void PasswordPrompt::setPassword(std::string_view bytes) {
    // Set before the box is filled, so that the textChanged this causes already finds the text
    // unchanged and leaves the confirmation disabled.
    m_initial = CodePage::ToUnicode(bytes);
    {
        const QuietPasswordChange quiet(m_edit);
        m_edit->setText(m_initial);
    }
    // setText emits no textChanged when the box already holds the same text, yet a new m_initial
    // can still turn changed() from true to false.
    Edit_PasswordChange();
}

std::string PasswordPrompt::password() const {
    // Text with no code-page form would give an empty string here; Button_OKClick refuses such
    // text, so after acceptance empty means an empty box.
    return CodePage::ToBytes(m_edit->text()).value_or(std::string());
}

bool PasswordPrompt::changed() const {
    return m_edit->text() != m_initial;
}

void PasswordPrompt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
    // With the whole text selected, typing replaces the starting password.
    m_edit->selectAll();
    m_edit->setFocus();
}

// Keeping the password it started with needs no confirmation; a new one does.
void PasswordPrompt::Edit_PasswordChange() {
    if (!m_confirm) {
        return;
    }
    m_confirm->setEnabled(changed());
    m_strength->refresh(changed());
    // Groups as (changed() || m_initial.isEmpty()). With an empty start and an empty box there is
    // no password to keep, so the label still asks for confirmation although the box is disabled.
    m_confirmLabel->setText(changed() || m_initial.isEmpty() ? ConfirmPrompt : UnchangedNote);
}

void PasswordPrompt::Button_OKClick() {
    const QString text = m_edit->text();
    const bool setting = m_confirm && changed();
    // Text that cannot be converted is refused in either mode, but NUL and line breaks only in a
    // new password, so a starting one that holds them can still be kept.
    if (!CodePage::ToBytes(text) || (setting && HoldsNulOrLineBreak(text))) {
        ShowMessage(this, QStringLiteral("使用できない文字が含まれています"));
        m_edit->setFocus();
        return;
    }
    if (setting && m_confirm->text() != text) {
        ShowMessage(this, QStringLiteral("パスワードが一致しません"));
        const QuietPasswordChange quiet(m_confirm);
        // Only the confirmation is emptied; the first box keeps its text, so one retyping is
        // enough.
        m_confirm->clear();
        m_confirm->setFocus();
        return;
    }
    // Asked last, so that the question about a weak password comes up only for one that has passed
    // the other checks.
    if (setting && !m_strength->acceptable(this)) {
        m_edit->setFocus();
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
    // The bytes are taken before dialog goes out of scope and its destructor wipes the boxes.
    return dialog.password();
}

} // namespace trenvik
