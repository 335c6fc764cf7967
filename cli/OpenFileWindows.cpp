/*
 * Opens a file for binary reading by its wide-character path.
 */
#include "cli/OpenFile.h"

namespace trenvik::cli {

OpenFile OpenToRead(const std::filesystem::path& path) {
    return OpenFile(_wfopen(path.c_str(), L"rb"));
}

} // namespace trenvik::cli
