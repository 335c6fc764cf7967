#include "store/SecureWipe.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <string.h>
#endif

namespace trenvik {

void WipeBytes(void* data, std::size_t size) noexcept {
    if (size == 0) {
        return; // an empty buffer may have no address at all
    }
#ifdef _WIN32
    SecureZeroMemory(data, size);
#else
    explicit_bzero(data, size);
#endif
}

void WipeString(std::string& text) noexcept {
    // Growing within the capacity never reallocates, and makes the whole buffer text's to write.
    text.resize(text.capacity());
    WipeBytes(text.data(), text.size());
    text.clear();
}

} // namespace trenvik
