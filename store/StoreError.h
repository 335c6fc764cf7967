#pragma once

#include <stdexcept>
#include <string>
#include <utility>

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

    // Where the store's earlier state is kept (UTF-8), for a store that could not be read and
    // has one; else empty.
    const std::string& earlierStore() const noexcept { return m_earlierStore; }
    void setEarlierStore(std::string path) { m_earlierStore = std::move(path); }

private:
    Kind m_kind;
    std::string m_earlierStore;
};

} // namespace trenvik
