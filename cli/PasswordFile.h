#pragma once

#include "cli/ExitStatus.h"
#include "cli/OpenFile.h"

#include <filesystem>

class QString;

namespace trenvik::cli {

// The password file, opened for reading. Throws CliError when it cannot be read (StoreFailure),
// and when someone besides its owner may read it (WrongPassword): a password others can read is
// no longer the owner's secret, as ssh says of a key. PasswordFilePosix.cpp and
// PasswordFileWindows.cpp, of which the build takes one, tell who may read it.
OpenFile OpenPasswordFile(const std::filesystem::path& path);

// Throws CliError(status) with problem, told of the password file at path.
[[noreturn]] void RefusePasswordFile(ExitStatus status, const std::filesystem::path& path, const QString& problem);

// Throws CliError(StoreFailure): the password file at path cannot be read, for reason.
[[noreturn]] void RefuseUnreadable(const std::filesystem::path& path, const std::string& reason);

} // namespace trenvik::cli
