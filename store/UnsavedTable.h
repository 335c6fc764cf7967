#pragma once

#include "store/StoreText.h"

#include <filesystem>
#include <string_view>

// The table of a program ended while it held unsaved edits (by SIGTERM, SIGHUP or a session end
// that could not wait), sealed under the master password in the store's own format beside the
// store as "Activation.db.unsaved", so that the next data edit with that password can bring it
// back. As strong as the store; removed by a save of the list or a password change.
namespace trenvik::UnsavedTable {

// Where it is kept for the store at store (its links followed).
std::filesystem::path PathOf(const std::filesystem::path& store);

// Seals lines under password there: private, written whole and put in place in one step. Throws
// StoreError naming it.
void Seal(const std::filesystem::path& store, const LineSource& lines, std::string_view password);

// Removes it, if there is one; best effort, as nothing it holds is lost by a save.
void Remove(const std::filesystem::path& store);

} // namespace trenvik::UnsavedTable
