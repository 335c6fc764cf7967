#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace trenvik {

// An open file of the system's own kind (a descriptor, or a Windows handle), closed on every way out.
class NativeFile final {
public:
#ifdef _WIN32
    using Native = HANDLE;
    static inline const Native None = INVALID_HANDLE_VALUE;
#else
    using Native = int;
    static constexpr Native None = -1;
#endif

    explicit NativeFile(Native native = None) : m_native(native) {}
    ~NativeFile() {
        close();
    }
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    // Closes what it holds and takes native instead.
    void reset(Native native) {
        close();
        m_native = native;
    }

    bool valid() const {
        return m_native != None;
    }
    Native get() const {
        return m_native;
    }
    // False when the system reports an error on closing, such as a write it could not finish.
    bool close() {
        if (!valid()) {
            return true;
        }
#ifdef _WIN32
        const bool closed = CloseHandle(m_native) != 0;
#else
        const bool closed = ::close(m_native) == 0;
#endif
        m_native = None;
        return closed;
    }

private:
    Native m_native;
};

} // namespace trenvik
