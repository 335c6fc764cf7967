/*
 * Opens a file for binary reading; a failed fopen gives an empty OpenFile.
 */
#include "cli/OpenFile.h"

namespace trenvik::cli {

OpenFile OpenToRead(const std::filesystem::path& path) {
    return OpenFile(std::fopen(path.c_str(), "rb"));
}

} // namespace trenvik::cli
