#include "ui/ListSpeech.h"

#include "core/FieldCaptions.h"

#include <QAccessible>
#include <QLabel>
#include <QWidget>

namespace trenvik {

QString SpokenCell(Field field, std::string_view bytes, const QString& shown, const QString& expiryNote) {
    QString value;
    if (field == Field::Pass) {
        value = bytes.empty() ? QStringLiteral("パスワードなし") : QStringLiteral("パスワードあり");
    } else if (bytes.empty()) {
        value = QStringLiteral("空欄");
    } else {
        value = shown;
    }
    if (!expiryNote.isEmpty()) {
        value += QStringLiteral("、") + expiryNote;
    }
    return ListCaption(field) + QStringLiteral(": ") + value;
}

void SetSpokenText(QLabel& label, const QString& text) {
    if (label.text() == text) {
        return;
    }
    label.setText(text);
    // A label's new text reaches assistive tools only when told.
    QAccessibleEvent changed(&label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void DescribeList(QWidget& list, const QString& status) {
    list.setAccessibleDescription(status + QStringLiteral("\nCtrl+E で期限切れと期限間近だけを表示、もう一度で全件"));
}

} // namespace trenvik
