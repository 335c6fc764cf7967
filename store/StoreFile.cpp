#include "StoreFile.h"

#include "DiskFile.h"
#include "FileError.h"
#include "SaveLock.h"
#include "SimpleXOR.h"
#include "StoreError.h"
#include "StoreLimits.h"
#include "TemporaryFile.h"

#include <string>

namespace trenvik {

namespace {

// Unseals, naming the file in an error of size: the user needs to know which file is at fault.
bool UnsealFile(const std::filesystem::path& path, std::string& image, std::string_view password) {
    try {
        if (!UnsealStore(image, password))
            return false;
    } catch (const StoreError& error) {
        if (error.kind() != StoreError::Kind::TooLarge)
            throw;
        ThrowFileError(FileAction::Read, path, error.what(), StoreError::Kind::TooLarge);
    }
    if (CountLines(image) > MaxLines)
        ThrowFileError(FileAction::Read, path, FileReason::TooManyLines, StoreError::Kind::TooLarge);
    return true;
}

[[noreturn]] void RefuseTable(const std::filesystem::path& path) {
    ThrowFileError(FileAction::Write, path, FileReason::TableTooLarge, StoreError::Kind::TooLarge);
}

// The file image of lines, refused when the store could not be read back.
std::string SealedImage(const std::filesystem::path& path, const StringList& lines, std::string_view password) {
    if (lines.size() > MaxLines)
        RefuseTable(path);
    std::string image = StoreText(lines);
    if (image.size() > MaxTextBytes)
        RefuseTable(path);
    SealStore(image, password);
    return image;
}

// Puts image in the place of the store at path, unless the file there is no longer what
// expected describes (no expected takes whatever is there).
SavedStore ReplaceStore(const std::filesystem::path& path, std::string_view image,
                        const std::optional<StoreStamp>& expected) {
    const std::filesystem::path store = DiskFile::followLinks(path);
    const SaveLock lock(store);
    if (expected) {
        const StoreStamp found = StampOfFile(store);
        if (found != *expected)
            return {SaveResult::ChangedElsewhere, found};
    }
    TemporaryFile::removeLeftovers(store);
    TemporaryFile temporary(store);
    temporary.write(image);
    temporary.replaceStore();
    return {SaveResult::Saved, StampOfBytes(image)};
}

} // namespace

LoadedStore LoadStore(const std::filesystem::path& path, std::string_view password) {
    return NamingMemoryFailure(FileAction::Read, path, [&] {
        std::optional<std::string> image = DiskFile::read(path, MaxImageBytes);
        if (!image)
            return LoadedStore{LoadResult::NoFile, {}, {}};
        const StoreStamp read = StampOfBytes(*image);
        if (!UnsealFile(path, *image, password))
            return LoadedStore{LoadResult::WrongPassword, {}, {}};
        return LoadedStore{LoadResult::Loaded, SplitLines(*image), read};
    });
}

SavedStore SaveStore(const std::filesystem::path& path, const StringList& lines, std::string_view password,
                     const std::optional<StoreStamp>& expected) {
    if (lines.empty())
        return {SaveResult::EmptyTable, expected.value_or(StoreStamp{})};
    return NamingMemoryFailure(FileAction::Write, path, [&] {
        // Sealed before the lock is taken: it is the slow part and needs nothing from the file.
        const std::string image = SealedImage(path, lines, password);
        return ReplaceStore(path, image, expected);
    });
}

} // namespace trenvik
