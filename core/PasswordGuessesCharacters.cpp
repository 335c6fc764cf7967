#include "core/PasswordStrength.h"

#include <cmath>

namespace trenvik {

// Where zxcvbn is not built (Windows), the guesses of trying every text of this length over the
// kinds of characters it uses: right for random characters, far too kind to a word.
double PasswordGuesses(const QString& password) {
    bool lower = false;
    bool upper = false;
    bool digit = false;
    bool other = false;
    bool wide = false;
    for (const QChar c : password) {
        lower |= c >= u'a' && c <= u'z';
        upper |= c >= u'A' && c <= u'Z';
        digit |= c.isDigit() && c.unicode() < 0x80;
        other |= c.unicode() < 0x80 && !c.isLetterOrNumber();
        wide |= c.unicode() >= 0x80;
    }
    const double kinds = (lower ? 26 : 0) + (upper ? 26 : 0) + (digit ? 10 : 0) + (other ? 33 : 0) + (wide ? 7000 : 0);
    return std::pow(std::max(kinds, 1.0), static_cast<double>(password.size()));
}

} // namespace trenvik
