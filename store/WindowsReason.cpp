/*
 * Turns a Windows error code into words: a code in SameReasons becomes an errno value worded by
 * SystemReason, and one that is not there gets the system's own message from FormatMessageW,
 * converted to UTF-8.
 */
#include "store/WindowsReason.h"

#include "store/SystemReason.h"
#include "store/WindowsText.h"

#include <cerrno>

#include <windows.h>

namespace trenvik {

namespace {

struct SameReason {
    DWORD windows;
    int error;
};

// The system's own text would follow the language of Windows rather than the program's.
constexpr SameReason SameReasons[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EBUSY},
    {ERROR_LOCK_VIOLATION, EBUSY},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_FILE_TOO_LARGE, EFBIG},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_READ_FAULT, EIO},
    {ERROR_WRITE_FAULT, EIO},
    {ERROR_IO_DEVICE, EIO},
};

// The system's text for error, in UTF-8 like the rest of the message.
std::string SystemText(DWORD error) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast of a pointer
    // to a pointer. Inserts such as %1 stay as they are, since no arguments are passed.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // On failure text stays null and length is 0, which leaves wide empty.
    std::wstring wide(text != nullptr ? text : L"", length);
    LocalFree(text);
    // System messages end in a line break, which would split the message this text goes into.
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n')) {
        wide.pop_back();
    }
    if (wide.empty()) {
        return "error " + std::to_string(error);
    }
    return Utf8(wide);
}

} // namespace

std::string WindowsReason(unsigned long error) {
    for (const SameReason& same : SameReasons) {
        if (same.windows == error) {
            return SystemReason(same.error);
        }
    }
    return SystemText(error);
}

} // namespace trenvik
