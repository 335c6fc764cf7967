#pragma once

#include "store/NativeFile.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// What TemporaryFile asks of the system it runs on, answered once for each system:
// TemporaryFilePosix.cpp and TemporaryFileWindows.cpp, of which the build takes one.
namespace trenvik::TemporaryFileSystem {

enum class Made { Yes, NameTaken };

// What the next image of a store takes over from the store it replaces; nothing for a new store.
class StoreRights final {
public:
    // Throws StoreError(File) naming store when it is not a regular file or is read-only.
    explicit StoreRights(const std::filesystem::path& store);
    ~StoreRights();
    StoreRights(const StoreRights&) = delete;
    StoreRights& operator=(const StoreRights&) = delete;

    // Makes a new file at path, private to its owner, never opening what lies there already.
    // Throws StoreError(File) naming the store when no file can be made there.
    Made makeNew(const std::filesystem::path& path, NativeFile& file) const;
    // Gives the new file the store's rights, before its first byte; best effort, as on a disk
    // that keeps none of them.
    void applyTo(const NativeFile& file) const;

private:
    struct Kept;
    std::filesystem::path m_store;
    std::unique_ptr<const Kept> m_kept;
};

// Writes what the system takes of bytes in one call, adding its count to written. Why it could
// not write, or nothing.
std::string WriteSome(const NativeFile& file, std::string_view bytes, std::size_t& written);
// Why what was written could not be flushed to the disk, or nothing.
std::string FlushToDisk(const NativeFile& file);

void RemoveFile(const std::filesystem::path& path);
// Whether path, its last step not followed, is a regular file of this user's, with one name, that
// only its owner may read and write, as a temporary file is made.
bool IsOwnPrivateFile(const std::filesystem::path& path);
// Puts source in the place of target in one step. Throws StoreError(File) naming target.
void PutInPlace(const std::filesystem::path& source, const std::filesystem::path& target);

// The folder store lies in, "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& store);
// Throws StoreError(File): the store's next image cannot be written, for reason.
[[noreturn]] void FailWriting(const std::filesystem::path& store, std::string_view reason);

} // namespace trenvik::TemporaryFileSystem
