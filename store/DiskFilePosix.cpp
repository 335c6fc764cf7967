#include "store/DiskFile.h"

#include "store/DiskFileSystem.h"
#include "store/FileError.h"
#include "store/MemoryPages.h"
#include "store/NativeFile.h"
#include "store/SystemReason.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trenvik::DiskFile {

namespace {

constexpr std::size_t GrowthStep = std::size_t{64} * 1024;

void RefuseUnlessRegular(const std::filesystem::path& path, const struct stat& info) {
    if (S_ISDIR(info.st_mode)) {
        FailReading(path, FileReason::Folder);
    }
    if (!S_ISREG(info.st_mode)) {
        FailReading(path, FileReason::NotRegular);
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
        FailReading(path, LastSystemReason());
    }
    RefuseUnlessRegular(path, info);
    NativeFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        FailReading(path, LastSystemReason());
    }
    if (::fstat(file.get(), &info) != 0) {
        FailReading(path, LastSystemReason());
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
            FailReading(path, LastSystemReason());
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

} // namespace trenvik::DiskFile
