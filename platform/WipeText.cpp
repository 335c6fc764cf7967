#include "platform/WipeText.h"

#include "store/SecureWipe.h"

#include <QLineEdit>
#include <QString>

namespace trenvik {

void WipeText(QString& text) {
    QString::DataPointer& held = text.data_ptr();
    if (held.isMutable()) {
        // The whole allocation: removing characters at the front only moves where the text begins.
        const qsizetype length = held.freeSpaceAtBegin() + held.size + held.freeSpaceAtEnd();
        WipeBytes(held.data() - held.freeSpaceAtBegin(), static_cast<std::size_t>(length) * sizeof(char16_t));
    }
    text = QString();
}

void WipeBox(QLineEdit* box) {
    // Shares the box's own buffer, which is what gets overwritten.
    QString text = box->text();
    WipeText(text);
    // Unlike clear(), which keeps what it removed for undo.
    box->setText(QString());
}

} // namespace trenvik
