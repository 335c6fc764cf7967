#pragma once

#include "cli/OpenFile.h"

#include <filesystem>

namespace trenvik::cli {

// The password file, opened for reading. Throws CliError when it cannot be read (StoreFailure), when
// it is one of the files the store implies (StoreFailure), and when it is another user's or someone
// besides its owner may read it (WrongPassword): a password others can read is no longer the owner's
// secret, as ssh says of a key.
OpenFile OpenPasswordFile(const std::filesystem::path& path, const std::filesystem::path& store);

} // namespace trenvik::cli
