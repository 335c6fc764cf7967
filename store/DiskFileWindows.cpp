#include "store/DiskFile.h"

#include "store/DiskFileSystem.h"
#include "store/FileError.h"
#include "store/NativeFile.h"
#include "store/SystemReason.h"

#include <algorithm>

#include <windows.h>

namespace trenvik::DiskFile {

namespace {

// ReadFile counts in a DWORD, so a longer file is read in parts: 2.5 GiB takes at least three
// reads.
constexpr DWORD MaxTransfer = 1U << 30;

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

} // namespace

std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxSize) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES && IsMissing(GetLastError())) {
        return std::nullopt;
    }
    // Opening a folder this way would fail with a mere denial of access. Attributes that cannot be
    // read for another reason are passed over here, and CreateFileW's own error is reported.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        FailReading(path, FileReason::Folder);
    }
    // Unshared, as the store was always opened: no one writes it while it is read.
    NativeFile file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        // The file can have gone since its attributes were read.
        if (IsMissing(GetLastError())) {
            return std::nullopt;
        }
        FailReading(path, LastSystemReason());
    }
    // A console, a pipe or a device would make the reads below wait, or never end.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        FailReading(path, FileReason::NotRegular);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) {
        FailReading(path, LastSystemReason());
    }
    if (static_cast<unsigned long long>(size.QuadPart) > maxSize) {
        FailTooLarge(path);
    }
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, MaxTransfer));
        if (!ReadFile(file.get(), bytes.data() + done, want, &got, nullptr)) {
            FailReading(path, LastSystemReason());
        }
        // A read that succeeds with no bytes is the end of the file; the unfilled rest is cut off
        // below.
        if (got == 0) {
            break;
        }
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

} // namespace trenvik::DiskFile
