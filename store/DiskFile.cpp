#include "DiskFile.h"

#include "FileError.h"
#include "MemoryPages.h"
#include "NativeFile.h"
#include "SystemReason.h"

#include <algorithm>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace trenvik::DiskFile {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, std::string_view reason) {
    ThrowFileError(FileAction::Read, path, reason);
}

[[noreturn]] void FailTooLarge(const std::filesystem::path& path) {
    ThrowFileError(FileAction::Read, path, FileReason::TooLargeFile, StoreError::Kind::TooLarge);
}

} // namespace

#ifdef _WIN32

namespace {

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
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        Fail(path, FileReason::Folder);
    }
    // Unshared, as the store was always opened: no one writes it while it is read.
    NativeFile file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        if (IsMissing(GetLastError())) {
            return std::nullopt;
        }
        Fail(path, LastSystemReason());
    }
    // A console, a pipe or a device would make the reads below wait, or never end.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        Fail(path, FileReason::NotRegular);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) {
        Fail(path, LastSystemReason());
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
            Fail(path, LastSystemReason());
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

#else

namespace {

constexpr std::size_t GrowthStep = std::size_t{64} * 1024;

void RefuseUnlessRegular(const std::filesystem::path& path, const struct stat& info) {
    if (S_ISDIR(info.st_mode)) {
        Fail(path, FileReason::Folder);
    }
    if (!S_ISREG(info.st_mode)) {
        Fail(path, FileReason::NotRegular);
    }
}

} // namespace

std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxSize) {
    // Looked at before it is opened, so that a pipe is never waited on and a device never
    // woken; looked at again once open, in case something else was put there in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        Fail(path, LastSystemReason());
    }
    RefuseUnlessRegular(path, info);
    NativeFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        Fail(path, LastSystemReason());
    }
    if (::fstat(file.get(), &info) != 0) {
        Fail(path, LastSystemReason());
    }
    RefuseUnlessRegular(path, info);
    if (static_cast<unsigned long long>(info.st_size) > maxSize) {
        FailTooLarge(path);
    }

    // A byte more than the file holds, so that the read finding its end has room and the image is
    // never moved into a larger buffer; its pages made ready in one go, as it is filled at once.
    const std::size_t room = static_cast<std::size_t>(info.st_size) + 1;
    std::string bytes;
    bytes.reserve(room);
    MemoryPages::Prepare(bytes.data(), bytes.capacity());
    bytes.resize(room);
    std::size_t done = 0;
    while (true) {
        if (done == bytes.size()) { // the file grew while it was read
            if (done > maxSize) {
                FailTooLarge(path);
            }
            bytes.resize(done + GrowthStep);
        }
        const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(path, LastSystemReason());
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    if (done > maxSize) {
        FailTooLarge(path);
    }
    bytes.resize(done);
    return bytes;
}

#endif

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    constexpr int MaxLinks = 40; // as many as Linux follows in one path
    std::filesystem::path target = path;
    for (int links = 0;; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(target, error)) {
            return target; // missing, or a file of any other kind: the save tells which
        }
        if (links == MaxLinks) {
            ThrowFileError(FileAction::Write, path, FileReason::LinkLoop);
        }
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) {
            ThrowFileError(FileAction::Write, target, error.message());
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

} // namespace trenvik::DiskFile
