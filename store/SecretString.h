#pragma once

#include <string>

namespace trenvik {

// Bytes of a password, overwritten when replaced or destroyed. A copy is a second secret,
// wiped in its turn; what is moved in leaves no copy behind in the string it came from.
class SecretString final {
public:
    SecretString() = default;
    explicit SecretString(std::string&& bytes);
    SecretString(const SecretString& other) = default;
    SecretString(SecretString&& other) noexcept;
    SecretString& operator=(const SecretString& other);
    SecretString& operator=(SecretString&& other) noexcept;
    ~SecretString();

    const std::string& bytes() const { return m_bytes; }
    // Overwrites the bytes and leaves this empty.
    void wipe() noexcept;

private:
    std::string m_bytes;
};

} // namespace trenvik
