#include "store/SecretString.h"

#include "store/SecureWipe.h"

#include <utility>

namespace trenvik {

// A short string lives inside the object, so a move copies its bytes rather than taking them.
SecretString::SecretString(std::string&& bytes) : m_bytes(std::move(bytes)) {
    WipeString(bytes);
}

SecretString::SecretString(SecretString&& other) noexcept : m_bytes(std::move(other.m_bytes)) {
    other.wipe();
}

SecretString& SecretString::operator=(const SecretString& other) {
    if (this != &other) {
        wipe();
        m_bytes = other.m_bytes;
    }
    return *this;
}

SecretString& SecretString::operator=(SecretString&& other) noexcept {
    if (this != &other) {
        wipe();
        m_bytes = std::move(other.m_bytes);
        other.wipe();
    }
    return *this;
}

SecretString::~SecretString() {
    wipe();
}

void SecretString::wipe() noexcept {
    WipeString(m_bytes);
}

} // namespace trenvik
