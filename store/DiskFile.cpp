#include "DiskFile.h"

#include "StoreError.h"
#include "SystemReason.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include "WindowsReason.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace trenvik::DiskFile {

namespace {

enum class Action { Read, Write, Replace };

[[noreturn]] void Fail(Action action, const std::filesystem::path& path, const std::string& reason) {
    const std::u8string utf8 = path.u8string();
    std::string message = "\"" + std::string(utf8.begin(), utf8.end()) + "\" ";
    switch (action) {
    case Action::Read:
        message += "を読み込めません";
        break;
    case Action::Write:
        message += "を書き込めません";
        break;
    case Action::Replace:
        message += "を置き換えられません";
        break;
    }
    message += ": " + reason;
    throw StoreError(StoreError::Kind::File, message);
}

} // namespace

#ifdef _WIN32

namespace {

std::string LastError() {
    return WindowsReason(GetLastError());
}

class Handle final {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }
    bool close() {
        const bool closed = !valid() || CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_handle;
};

constexpr DWORD MaxTransfer = 1U << 30;

} // namespace

std::optional<std::string> read(const std::filesystem::path& path) {
    // Unshared, as the store was always opened: no one writes it while it is read.
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return std::nullopt;
        // Windows refuses to open a folder as a file with "access denied", which misleads.
        std::error_code ignored;
        if (error == ERROR_ACCESS_DENIED && std::filesystem::is_directory(path, ignored))
            Fail(Action::Read, path, SystemReason(EISDIR));
        Fail(Action::Read, path, WindowsReason(error));
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size))
        Fail(Action::Read, path, LastError());
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, MaxTransfer));
        if (!ReadFile(file.get(), bytes.data() + done, want, &got, nullptr))
            Fail(Action::Read, path, LastError());
        if (got == 0)
            break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

void writeFlushed(const std::filesystem::path& path, std::string_view bytes) {
    Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        Fail(Action::Write, path, LastError());
    std::string failure;
    std::size_t done = 0;
    while (failure.empty() && done < bytes.size()) {
        DWORD put = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, MaxTransfer));
        if (!WriteFile(file.get(), bytes.data() + done, want, &put, nullptr))
            failure = LastError();
        done += put;
    }
    if (failure.empty() && !FlushFileBuffers(file.get()))
        failure = LastError();
    if (!file.close() && failure.empty())
        failure = LastError();
    if (!failure.empty()) {
        DeleteFileW(path.c_str());
        Fail(Action::Write, path, failure);
    }
}

// Whether another program holds path open so that it cannot be renamed over.
bool HeldOpen(const std::filesystem::path& path) {
    Handle probe(CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !probe.valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

void replace(const std::filesystem::path& source, const std::filesystem::path& target) {
    if (!MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Windows calls a store held open elsewhere "access denied", which sends the user to the permissions.
        const DWORD error = GetLastError();
        Fail(Action::Replace, target,
             WindowsReason(error == ERROR_ACCESS_DENIED && HeldOpen(target) ? ERROR_SHARING_VIOLATION : error));
    }
}

#else

namespace {

std::string LastError() {
    return SystemReason(errno);
}

class Descriptor final {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    bool valid() const { return m_fd >= 0; }
    int get() const { return m_fd; }
    bool close() {
        const bool closed = m_fd < 0 || ::close(m_fd) == 0;
        m_fd = -1;
        return closed;
    }

private:
    int m_fd;
};

// Makes a rename inside folder survive a crash. Best effort: the rename has already
// happened and is what every reader sees, so failing the save here would mislead.
void SyncFolder(const std::filesystem::path& folder) {
    Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

} // namespace

std::optional<std::string> read(const std::filesystem::path& path) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        if (errno == ENOENT)
            return std::nullopt;
        Fail(Action::Read, path, LastError());
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        Fail(Action::Read, path, LastError());
    if (S_ISDIR(info.st_mode))
        Fail(Action::Read, path, SystemReason(EISDIR));

    std::string bytes(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0, '\0');
    std::size_t done = 0;
    while (true) {
        if (done == bytes.size())
            bytes.resize(bytes.size() + 64 * 1024); // the file grew, or its size was not known
        const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Fail(Action::Read, path, LastError());
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

void writeFlushed(const std::filesystem::path& path, std::string_view bytes) {
    // A file left by an interrupted save goes; a folder stays and the exclusive create fails.
    // Why it could not go (a folder, an immutable file) is then the reason worth telling.
    const int removeError = ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.valid()) {
        const int error = errno;
        Fail(Action::Write, path, SystemReason(error == EEXIST && removeError != 0 ? removeError : error));
    }

    std::string failure;
    std::size_t done = 0;
    while (failure.empty() && done < bytes.size()) {
        const ssize_t put = ::write(file.get(), bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno != EINTR)
                failure = LastError();
            continue;
        }
        if (put == 0)
            failure = SystemReason(EIO);
        done += static_cast<std::size_t>(put);
    }
    if (failure.empty() && ::fsync(file.get()) != 0)
        failure = LastError();
    if (!file.close() && failure.empty())
        failure = LastError();
    if (!failure.empty()) {
        ::unlink(path.c_str());
        Fail(Action::Write, path, failure);
    }
}

void replace(const std::filesystem::path& source, const std::filesystem::path& target) {
    // The new file keeps the old one's permissions, so a store kept private stays private.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::chmod(source.c_str(), old.st_mode & 07777);
    if (::rename(source.c_str(), target.c_str()) != 0)
        Fail(Action::Replace, target, LastError());
    SyncFolder(target.parent_path());
}

#endif

} // namespace trenvik::DiskFile
