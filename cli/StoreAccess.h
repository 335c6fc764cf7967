#pragma once

#include "StoreStamp.h"
#include "StoreText.h"

#include <QString>

#include <filesystem>
#include <string_view>

namespace trenvik::cli {

bool storeExists(const std::filesystem::path& store);

// Refuses (NoStore) when there is no store file, before any password is asked.
void requireStore(const std::filesystem::path& store);

// The store's lines. Refuses a wrong password (WrongPassword); StoreError for the unexpected.
StringList openStore(const std::filesystem::path& store, std::string_view password);
// As above; stamp describes the file as it was read.
StringList openStore(const std::filesystem::path& store, std::string_view password, StoreStamp& stamp);

// Replaces the store with lines under password, provided it is still what read describes (no
// file, for a new store). Refuses (StoreFailure) when another program changed it meanwhile,
// and (BadInput, with emptyMessage) an empty table; StoreError for the unexpected.
void replaceStore(const std::filesystem::path& store, const StringList& lines, std::string_view password,
                  const StoreStamp& read, const QString& emptyMessage);

} // namespace trenvik::cli
