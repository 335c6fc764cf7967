#pragma once

#include <stdexcept>
#include <string>

namespace trenvik {

// The unexpected outcomes of reading or writing a store. what() is the
// message the user sees (UTF-8).
class StoreError : public std::runtime_error {
public:
    enum class Kind {
        ShortFile,   // fewer than 128 bytes: "ストリームからの読み込みエラー"
        Compression, // a bzip2 status other than OK; what() is its name, e.g. "BZ_DATA_ERROR"
        File,        // the file system refused; what() names the file and the system's reason
        TooLarge,    // past the ceiling no real store reaches (StoreLimits.h); what() names the file
        OutOfMemory, // memory ran out while reading or writing; what() names the file
    };

    StoreError(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}

    Kind kind() const noexcept { return m_kind; }

private:
    Kind m_kind;
};

} // namespace trenvik
