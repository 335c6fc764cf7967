#include "core/PasswordStrength.h"

#include "store/SecureWipe.h"

#include <QByteArray>

#include <cmath>

#include <zxcvbn.h>

namespace trenvik {

// zxcvbn, as password managers use it: dictionaries, names, dates, keyboard runs and repeats
// count for what a guesser tries first.
double PasswordGuesses(const QString& password) {
    QByteArray utf8 = password.toUtf8();
    const double bits = ZxcvbnMatch(utf8.constData(), nullptr, nullptr);
    WipeBytes(utf8.data(), static_cast<std::size_t>(utf8.size()));
    return std::exp2(bits);
}

} // namespace trenvik
