#pragma once

#include <bzlib.h>

// The one owner of a libbz2 stream of each direction: started with the store's settings and
// ended on every path out, a thrown one too.
namespace trenvik::Bzip2 {

// Where a stream takes its tables; none for libbz2's own malloc and free.
struct Tables {
    void* (*allocate)(void*, int, int) = nullptr;
    void (*release)(void*, void*) = nullptr;
    void* opaque = nullptr;
};

class CompressStream final {
public:
    // Throws the StoreError of libbz2's status (Fail) when it cannot start.
    explicit CompressStream(const Tables& tables = {});
    ~CompressStream();
    CompressStream(const CompressStream&) = delete;
    CompressStream& operator=(const CompressStream&) = delete;

    bz_stream stream{};
};

class DecompressStream final {
public:
    // Check started() before use: a stream that could not start holds libbz2's status.
    explicit DecompressStream(const Tables& tables = {});
    ~DecompressStream();
    DecompressStream(const DecompressStream&) = delete;
    DecompressStream& operator=(const DecompressStream&) = delete;

    bool started() const { return m_status == BZ_OK; }
    int status() const { return m_status; }

    bz_stream stream{};

private:
    int m_status;
};

} // namespace trenvik::Bzip2
