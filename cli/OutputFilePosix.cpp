#include "cli/OutputFileSystem.h"

#include "store/NativeFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trenvik::cli::OutputFileSystem {

namespace {

Problem ProblemOf(const struct stat& info) {
    if (S_ISLNK(info.st_mode)) {
        return Problem::Link;
    }
    if (S_ISDIR(info.st_mode)) {
        return Problem::Folder;
    }
    if (S_ISFIFO(info.st_mode)) {
        return Problem::Pipe;
    }
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        return Problem::Device;
    }
    if (!S_ISREG(info.st_mode)) {
        return Problem::NotRegular;
    }
    if (info.st_uid != ::geteuid()) {
        return Problem::OtherOwner;
    }
    if (info.st_nlink > 1) {
        return Problem::OtherNames;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return Problem::OthersReach;
    }
    return Problem::None;
}

} // namespace

Found Examine(const std::filesystem::path& path) {
    // O_PATH opens nothing of the file itself: no FIFO waits, no device acts, no read right
    // needed; with O_NOFOLLOW a link is opened as the link.
    const NativeFile file(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0) {
        return {}; // not there, or out of reach: writing it says why
    }
    return {FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)},
            ProblemOf(info)};
}

} // namespace trenvik::cli::OutputFileSystem
