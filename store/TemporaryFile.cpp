#include "TemporaryFile.h"

#include "FileError.h"
#include "SystemReason.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#ifdef _WIN32
#include "WindowsReason.h"

#include <memory>

#include <aclapi.h>
#include <winioctl.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace trenvik {

namespace {

constexpr std::size_t NameDigits = 16;
constexpr std::string_view NameEnd = ".tmp";
// Chance alone never makes this many names collide; a folder that always answers "taken" is broken.
constexpr int NameAttempts = 16;

std::filesystem::path FolderOf(const std::filesystem::path& store) {
    const std::filesystem::path folder = store.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// "Activation.db.0123456789abcdef.tmp": the store's name, random digits, ".tmp".
std::filesystem::path RandomNameFor(const std::filesystem::path& store) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::random_device random;
    std::uint64_t value = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    std::string digits(NameDigits, '0');
    for (char& digit : digits) {
        digit = Digits[value & 0x0F];
        value >>= 4;
    }
    std::filesystem::path name = store;
    name += "." + digits + std::string(NameEnd);
    return name;
}

[[noreturn]] void Fail(const std::filesystem::path& store, std::string_view reason) {
    ThrowFileError(FileAction::Write, store, reason);
}

enum class Made { Yes, NameTaken };

} // namespace

#ifdef _WIN32

namespace {

// What users set on a store file in Explorer and expect a save to keep. Read-only is refused
// instead; the archive mark is set, as on every changed file, so that backups take it again.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

struct LocalMemory {
    void operator()(void* memory) const { LocalFree(memory); }
};

// What the new file takes over from the store it replaces; nothing for a new store, which
// gets what its folder gives, as any new file does.
struct StoreRights {
    bool existing = false;
    DWORD attributes = 0; // of KeptAttributes
    bool encrypted = false;
    bool compressed = false;
    FILETIME created{};
    // The store's access list, kept only when it is the store's own rather than just the folder's.
    std::unique_ptr<void, LocalMemory> security;
    PACL ownAccess = nullptr;
    bool cutOffFromFolder = false;
};

// Best effort: a store whose access list cannot be read gets the folder's, as any new file.
void ReadOwnAccess(const std::filesystem::path& store, StoreRights& rights) {
    PSECURITY_DESCRIPTOR security = nullptr;
    PACL access = nullptr;
    if (GetNamedSecurityInfoW(store.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &access,
                              nullptr, &security) != ERROR_SUCCESS)
        return;
    rights.security.reset(security);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (access == nullptr || !GetSecurityDescriptorControl(security, &control, &revision))
        return; // no list at all is everyone's access, which is not passed on
    rights.cutOffFromFolder = (control & SE_DACL_PROTECTED) != 0;
    bool own = rights.cutOffFromFolder;
    for (DWORD i = 0; !own && i < access->AceCount; ++i) {
        void* entry = nullptr;
        own = GetAce(access, i, &entry) && (static_cast<const ACE_HEADER*>(entry)->AceFlags & INHERITED_ACE) == 0;
    }
    if (own)
        rights.ownAccess = access;
}

StoreRights RightsOf(const std::filesystem::path& store) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(store.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return {};
        Fail(store, LastSystemReason());
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        Fail(store, FileReason::Folder);
    // Links were followed already; other reparse points, such as files a cloud folder keeps, are files.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0)
        Fail(store, FileReason::NotRegular);
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        Fail(store, FileReason::ReadOnly);
    StoreRights rights;
    rights.existing = true;
    rights.attributes = data.dwFileAttributes & KeptAttributes;
    rights.encrypted = (data.dwFileAttributes & FILE_ATTRIBUTE_ENCRYPTED) != 0;
    rights.compressed = (data.dwFileAttributes & FILE_ATTRIBUTE_COMPRESSED) != 0;
    rights.created = data.ftCreationTime;
    ReadOwnAccess(store, rights);
    return rights;
}

Made MakeNew(const std::filesystem::path& store, const std::filesystem::path& path, const StoreRights& rights,
             NativeFile& file) {
    // CREATE_NEW never opens what is there already, a file or a folder; a link at the name counts
    // as there only when taken as itself, else Windows may make the file the link points to.
    // Shared with no one until it is closed, and encrypted from its first byte when the store is.
    HANDLE handle = CreateFileW(
        path.c_str(), GENERIC_WRITE | (rights.ownAccess != nullptr ? WRITE_DAC : 0), 0, nullptr, CREATE_NEW,
        FILE_FLAG_OPEN_REPARSE_POINT | (rights.encrypted ? FILE_ATTRIBUTE_ENCRYPTED : FILE_ATTRIBUTE_NORMAL), nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            return Made::NameTaken;
        Fail(store, LastSystemReason());
    }
    file.reset(handle);
    return Made::Yes;
}

// The new file gets the old one's attributes, creation time, compression and own access list,
// before its first byte. Best effort, as on a disk that keeps none of them: the file is then
// the folder's like any new one, and no one else can open it while it is written.
void ApplyRights(const NativeFile& file, const StoreRights& rights) {
    if (!rights.existing)
        return;
    FILE_BASIC_INFO basic{}; // times left zero stay as they are
    basic.CreationTime.LowPart = rights.created.dwLowDateTime;
    basic.CreationTime.HighPart = static_cast<LONG>(rights.created.dwHighDateTime);
    basic.FileAttributes = rights.attributes | FILE_ATTRIBUTE_ARCHIVE;
    SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic);
    if (rights.compressed) {
        USHORT format = COMPRESSION_FORMAT_DEFAULT;
        DWORD unused = 0;
        DeviceIoControl(file.get(), FSCTL_SET_COMPRESSION, &format, sizeof format, nullptr, 0, &unused, nullptr);
    }
    if (rights.ownAccess != nullptr)
        SetSecurityInfo(file.get(), SE_FILE_OBJECT,
                        DACL_SECURITY_INFORMATION | (rights.cutOffFromFolder ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                             : UNPROTECTED_DACL_SECURITY_INFORMATION),
                        nullptr, nullptr, rights.ownAccess, nullptr);
}

constexpr DWORD MaxTransfer = 1U << 30;

// The reason it failed, or nothing.
std::string WriteFlushed(NativeFile& file, const PieceList& pieces) {
    std::string failure;
    for (const std::string& bytes : pieces) {
        std::size_t done = 0;
        while (failure.empty() && done < bytes.size()) {
            DWORD put = 0;
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, MaxTransfer));
            if (!WriteFile(file.get(), bytes.data() + done, want, &put, nullptr))
                failure = LastSystemReason();
            done += put;
        }
    }
    if (failure.empty() && !FlushFileBuffers(file.get()))
        failure = LastSystemReason();
    if (!file.close() && failure.empty())
        failure = LastSystemReason();
    return failure;
}

void RemoveFile(const std::filesystem::path& path) {
    DeleteFileW(path.c_str());
}

// Whether another program holds path open so that it cannot be renamed over.
bool HeldOpen(const std::filesystem::path& path) {
    const NativeFile probe(CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !probe.valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

void PutInPlace(const std::filesystem::path& source, const std::filesystem::path& store) {
    if (!MoveFileExW(source.c_str(), store.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Windows calls a store held open elsewhere "access denied", which sends the user to the permissions.
        const DWORD error = GetLastError();
        ThrowFileError(
            FileAction::Replace, store,
            WindowsReason(error == ERROR_ACCESS_DENIED && HeldOpen(store) ? ERROR_SHARING_VIOLATION : error));
    }
}

} // namespace

#else

namespace {

constexpr mode_t PrivateMode = S_IRUSR | S_IWUSR;

// The store as it is now; nothing for a new store.
struct StoreRights {
    std::optional<struct stat> existing;
};

StoreRights RightsOf(const std::filesystem::path& store) {
    struct stat info {};
    if (::stat(store.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return {};
        Fail(store, LastSystemReason());
    }
    if (S_ISDIR(info.st_mode))
        Fail(store, FileReason::Folder);
    if (!S_ISREG(info.st_mode))
        Fail(store, FileReason::NotRegular);
    // Write permission taken away from everyone is how a file is marked read-only; root is
    // not stopped by it, yet the user meant it, as the original platform's attribute is meant.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        Fail(store, FileReason::ReadOnly);
    // A file this user may not write is not replaced behind its owner's back either. A read-only
    // file system is told by the file that cannot be made there.
    if (::faccessat(AT_FDCWD, store.c_str(), W_OK, AT_EACCESS) != 0 && errno != EROFS)
        Fail(store, LastSystemReason());
    return {info};
}

Made MakeNew(const std::filesystem::path& store, const std::filesystem::path& path, const StoreRights&,
             NativeFile& file) {
    // O_EXCL never opens what is there already, a file or a link.
    file.reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, PrivateMode));
    if (!file.valid()) {
        if (errno == EEXIST)
            return Made::NameTaken;
        Fail(store, LastSystemReason());
    }
    return Made::Yes;
}

// The new file gets the old one's owner and permissions. Best effort, as on a disk that keeps
// no permissions: the file is private already. Where the old group cannot be given (a user
// outside it), the group loses its rights rather than pass them to this user's group.
void ApplyRights(const NativeFile& file, const StoreRights& rights) {
    if (!rights.existing) {
        ::fchmod(file.get(), PrivateMode); // whatever the umask took away
        return;
    }
    const struct stat& old = *rights.existing;
    struct stat now {};
    if (::fstat(file.get(), &now) != 0)
        return;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        if (::fchown(file.get(), old.st_uid, old.st_gid) != 0)
            ::fchown(file.get(), static_cast<uid_t>(-1), old.st_gid);
        ::fstat(file.get(), &now);
    }
    mode_t mode = old.st_mode & 07777;
    if (now.st_gid != old.st_gid)
        mode &= ~static_cast<mode_t>(S_IRWXG);
    ::fchmod(file.get(), mode);
}

// The reason it failed, or nothing.
std::string WriteFlushed(NativeFile& file, const PieceList& pieces) {
    std::string failure;
    for (const std::string& bytes : pieces) {
        std::size_t done = 0;
        while (failure.empty() && done < bytes.size()) {
            const ssize_t put = ::write(file.get(), bytes.data() + done, bytes.size() - done);
            if (put < 0) {
                if (errno != EINTR)
                    failure = LastSystemReason();
                continue;
            }
            if (put == 0)
                failure = SystemReason(EIO);
            done += static_cast<std::size_t>(put);
        }
    }
    if (failure.empty() && ::fsync(file.get()) != 0)
        failure = LastSystemReason();
    if (!file.close() && failure.empty())
        failure = LastSystemReason();
    return failure;
}

void RemoveFile(const std::filesystem::path& path) {
    ::unlink(path.c_str());
}

// Makes a rename inside folder survive a crash. Best effort: the rename has already
// happened and is what every reader sees, so failing the save here would mislead.
void SyncFolder(const std::filesystem::path& folder) {
    const NativeFile handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.valid())
        ::fsync(handle.get());
}

void PutInPlace(const std::filesystem::path& source, const std::filesystem::path& store) {
    if (::rename(source.c_str(), store.c_str()) != 0)
        ThrowFileError(FileAction::Replace, store, LastSystemReason());
    SyncFolder(FolderOf(store));
}

} // namespace

#endif

TemporaryFile::TemporaryFile(const std::filesystem::path& store, const NameSource& names) : m_store(store) {
    const StoreRights rights = RightsOf(store);
    for (int attempt = 0;; ++attempt) {
        if (attempt == NameAttempts)
            Fail(store, FileReason::NoFreeName);
        m_path = names ? names(store) : RandomNameFor(store);
        // Before the file exists, so that no moment is left in which a signal ends the save
        // and leaves it; given up for a name that turns out to be another file's.
        m_removeOnSignal.emplace(m_path);
        if (MakeNew(store, m_path, rights, m_file) == Made::Yes)
            break;
        m_removeOnSignal.reset();
    }
    ApplyRights(m_file, rights);
}

TemporaryFile::~TemporaryFile() {
    if (m_placed)
        return;
    m_file.close();
    RemoveFile(m_path);
}

void TemporaryFile::write(const PieceList& pieces) {
    const std::string failure = WriteFlushed(m_file, pieces);
    if (!failure.empty())
        Fail(m_store, failure);
}

void TemporaryFile::replaceStore() {
    putAs(m_store);
}

void TemporaryFile::putAs(const std::filesystem::path& target) {
    PutInPlace(m_path, target);
    m_placed = true;
}

bool TemporaryFile::isTemporaryName(const std::filesystem::path& store, const std::filesystem::path& name) {
    using Text = std::filesystem::path::string_type;
    std::filesystem::path startPath = store.filename();
    startPath += ".";
    const Text& start = startPath.native();
    const Text end = std::filesystem::path(NameEnd).native();
    const Text text = name.filename().native();
    if (text.size() != start.size() + NameDigits + end.size() || !text.starts_with(start) || !text.ends_with(end))
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start.size()),
                       text.end() - static_cast<std::ptrdiff_t>(end.size()),
                       [](auto c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void TemporaryFile::removeLeftovers(const std::filesystem::path& store) {
    // Best effort: what cannot be listed or removed does not stop this save. A folder of that
    // name is not a save's; a link is removed, never what it points to.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(FolderOf(store), error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (isTemporaryName(store, entry->path()) &&
            entry->symlink_status(ignored).type() != std::filesystem::file_type::directory)
            std::filesystem::remove(entry->path(), ignored);
    }
}

} // namespace trenvik
