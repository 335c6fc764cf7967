/*
 * Reads owner and permissions from the open descriptor, so renaming the path meanwhile changes
 * nothing.
 */
#include "cli/PasswordFileSystem.h"

#include "store/SystemReason.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace trenvik::cli::PasswordFileSystem {

const char* const MakePrivate = "chmod 600 で所有者だけが読めるようにしてください";

Looked LookAt(std::FILE* file) {
    struct stat status {};
    if (::fstat(::fileno(file), &status) != 0) {
        return {SystemReason(errno), std::nullopt};
    }
    Looked looked{{},
                  FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)}};
    // The owner comes first, since another user's file may well have mode 0600. For one's own
    // file, 0640 gives OthersRead and 0600 stays OwnerAlone.
    if (status.st_uid != ::geteuid()) {
        looked.reach = Reach::OtherOwner;
    } else if ((status.st_mode & (S_IRGRP | S_IROTH)) != 0) {
        looked.reach = Reach::OthersRead;
    }
    return looked;
}

} // namespace trenvik::cli::PasswordFileSystem
