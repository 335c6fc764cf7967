#include "AppMessage.h"

#include <QAbstractButton>

namespace trenvik {
namespace {

// Qt's own button texts are English unless a translation is loaded; ours are fixed.
void SetJapaneseButtonTexts(QMessageBox& box) {
    static const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Yes, "はい"},
        {QMessageBox::No, "いいえ"},
        {QMessageBox::Cancel, "キャンセル"},
    };
    for (const auto& [button, text] : texts) {
        if (auto* b = box.button(button)) {
            b->setText(QString::fromUtf8(text));
        }
    }
}

QMessageBox::StandardButton Run(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, ApplicationTitle, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    SetJapaneseButtonTexts(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void ShowMessage(QWidget* parent, const QString& text) {
    Run(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void ShowError(QWidget* parent, const QString& text) {
    Run(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton Ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton) {
    return Run(parent, QMessageBox::Question, text, buttons, defaultButton);
}

} // namespace trenvik
