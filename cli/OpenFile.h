#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

namespace trenvik::cli {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// The file at path opened for reading in binary, or empty with errno set. Windows is given the
// path in UTF-16, so that a name outside the ANSI code page opens as well.
OpenFile OpenToRead(const std::filesystem::path& path);

} // namespace trenvik::cli
