#pragma once

#include <QValidator>

namespace trenvik {

// Caps a box at a number of code page 932 bytes, a double-byte character counting two.
class CodePageLengthValidator : public QValidator {
public:
    CodePageLengthValidator(int maxBytes, QObject* parent);

    State validate(QString& input, int& pos) const override;

    static int byteLength(const QString& text);

private:
    int m_maxBytes;
};

} // namespace trenvik
