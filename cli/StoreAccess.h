#pragma once

#include "StoreText.h"

#include <filesystem>
#include <string_view>

namespace trenvik::cli {

bool storeExists(const std::filesystem::path& store);

// Refuses (NoStore) when there is no store file, before any password is asked.
void requireStore(const std::filesystem::path& store);

// The store's lines. Refuses a wrong password (WrongPassword); StoreError for the unexpected.
StringList openStore(const std::filesystem::path& store, std::string_view password);

} // namespace trenvik::cli
