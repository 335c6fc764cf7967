#pragma once

#include <filesystem>

namespace trenvik::cli {

// A copy of the records must be no easier to read than the file that was asked for: throws
// CliError (StoreFailure) when file exists and others may get at it. OutputFilePosix.cpp and
// OutputFileWindows.cpp, of which the build takes one, tell who may.
void RefuseUnlessPrivate(const std::filesystem::path& file);

} // namespace trenvik::cli
