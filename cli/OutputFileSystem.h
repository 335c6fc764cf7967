#pragma once

#include "cli/StoreFamily.h"

#include <filesystem>
#include <optional>

// What RefuseUnsafeOutput asks of the system it runs on: OutputFilePosix.cpp and
// OutputFileWindows.cpp, of which the build takes one.
namespace trenvik::cli::OutputFileSystem {

enum class Problem { None, Link, Folder, Pipe, Device, NotRegular, OtherOwner, OtherNames, OthersReach };

struct Found {
    std::optional<FileIdentity> identity; // nothing: no file there yet
    Problem problem = Problem::None;
};

// What lies at path, looked at through the file opened there, its last step never followed.
Found Examine(const std::filesystem::path& path);

} // namespace trenvik::cli::OutputFileSystem
