/*
 * Opens a file for binary reading, by the platform's native form of path.
 */
#include "cli/OpenFile.h"

namespace trenvik::cli {

OpenFile OpenToRead(const std::filesystem::path& path) {
#ifdef _WIN32
    return OpenFile(_wfopen(path.c_str(), L"rb"));
#else
    return OpenFile(std::fopen(path.c_str(), "rb"));
#endif
}

} // namespace trenvik::cli
