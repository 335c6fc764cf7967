#pragma once

#include "StoreStamp.h"

#include <filesystem>
#include <string>

namespace trenvik {

// The open store: where it lies, the password typed last (code-page bytes), and
// what the file was when this program last read or wrote it.
struct StoreSession {
    std::filesystem::path path;
    std::string password;
    StoreStamp stamp;
};

} // namespace trenvik
