#pragma once

#include <filesystem>
#include <string>

namespace trenvik {

// The open store: where it lies and the password typed last (code-page bytes).
struct StoreSession {
    std::filesystem::path path;
    std::string password;
};

} // namespace trenvik
