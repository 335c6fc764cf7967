#pragma once

#include <filesystem>

namespace trenvik::cli {

// A copy of the records goes only where it is this user's alone: a file not there yet, or a
// regular file of this user's with one name, reached without a link at its last step, that no one
// else may get at, and none of the files the store implies (the store, its .bak, its lock). Throws
// CliError (StoreFailure) saying which of these file is not.
void RefuseUnsafeOutput(const std::filesystem::path& file, const std::filesystem::path& store);

} // namespace trenvik::cli
