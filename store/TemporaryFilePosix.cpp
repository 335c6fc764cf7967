#include "store/TemporaryFileSystem.h"

#include "store/FileError.h"
#include "store/SystemReason.h"

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trenvik::TemporaryFileSystem {

namespace {

constexpr mode_t PrivateMode = S_IRUSR | S_IWUSR;

// Makes a rename inside folder survive a crash. Best effort: the rename has already
// happened and is what every reader sees, so failing the save here would mislead.
void SyncFolder(const std::filesystem::path& folder) {
    const NativeFile handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.valid()) {
        ::fsync(handle.get());
    }
}

} // namespace

// The store as it is now.
struct StoreRights::Kept {
    struct stat existing;
};

StoreRights::StoreRights(const std::filesystem::path& store) : m_store(store) {
    struct stat info {};
    if (::stat(store.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return;
        }
        FailWriting(store, LastSystemReason());
    }
    if (S_ISDIR(info.st_mode)) {
        FailWriting(store, FileReason::Folder);
    }
    if (!S_ISREG(info.st_mode)) {
        FailWriting(store, FileReason::NotRegular);
    }
    // Write permission taken away from everyone is how a file is marked read-only; root is
    // not stopped by it, yet the user meant it, as a read-only store is meant on Windows.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        FailWriting(store, FileReason::ReadOnly);
    }
    // A file this user may not write is not replaced behind its owner's back either. A read-only
    // file system is told by the file that cannot be made there.
    if (::faccessat(AT_FDCWD, store.c_str(), W_OK, AT_EACCESS) != 0 && errno != EROFS) {
        FailWriting(store, LastSystemReason());
    }
    m_kept = std::make_unique<Kept>(Kept{info});
}

StoreRights::~StoreRights() = default;

Made StoreRights::makeNew(const std::filesystem::path& path, NativeFile& file) const {
    // O_EXCL never opens what is there already, a file or a link.
    file.reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, PrivateMode));
    if (!file.valid()) {
        if (errno == EEXIST) {
            return Made::NameTaken;
        }
        FailWriting(m_store, LastSystemReason());
    }
    return Made::Yes;
}

// The new file gets the old one's owner and permissions. Best effort, as on a disk that keeps
// no permissions: the file is private already. Where the old group cannot be given (a user
// outside it), the group loses its rights rather than pass them to this user's group.
void StoreRights::applyTo(const NativeFile& file) const {
    if (!m_kept) {
        ::fchmod(file.get(), PrivateMode); // whatever the umask took away
        return;
    }
    const struct stat& old = m_kept->existing;
    struct stat now {};
    if (::fstat(file.get(), &now) != 0) {
        return;
    }
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        if (::fchown(file.get(), old.st_uid, old.st_gid) != 0) {
            ::fchown(file.get(), static_cast<uid_t>(-1), old.st_gid);
        }
        ::fstat(file.get(), &now);
    }
    mode_t mode = old.st_mode & 07777;
    if (now.st_gid != old.st_gid) {
        mode &= ~static_cast<mode_t>(S_IRWXG);
    }
    ::fchmod(file.get(), mode);
}

std::string WriteSome(const NativeFile& file, std::string_view bytes, std::size_t& written) {
    const ssize_t put = ::write(file.get(), bytes.data(), bytes.size());
    if (put < 0) {
        return errno == EINTR ? std::string() : LastSystemReason();
    }
    written += static_cast<std::size_t>(put);
    return put == 0 ? SystemReason(EIO) : std::string();
}

std::string FlushToDisk(const NativeFile& file) {
    return ::fsync(file.get()) != 0 ? LastSystemReason() : std::string();
}

void RemoveFile(const std::filesystem::path& path) {
    ::unlink(path.c_str());
}

bool IsOwnPrivateFile(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
           info.st_nlink == 1 && (info.st_mode & 07777) == PrivateMode;
}

void PutInPlace(const std::filesystem::path& source, const std::filesystem::path& target) {
    if (::rename(source.c_str(), target.c_str()) != 0) {
        ThrowFileError(FileAction::Replace, target, LastSystemReason());
    }
    SyncFolder(FolderOf(target));
}

} // namespace trenvik::TemporaryFileSystem
