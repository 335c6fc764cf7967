#include "store/TemporaryFile.h"

#include "store/FileError.h"
#include "store/SystemReason.h"
#include "store/TemporaryFileSystem.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

namespace trenvik {

using namespace TemporaryFileSystem;

namespace {

constexpr std::size_t NameDigits = 16;
constexpr std::string_view NameEnd = ".tmp";
// Chance alone never makes this many names collide; a folder that always answers "taken" is broken.
constexpr int NameAttempts = 16;

// "Activation.db.0123456789abcdef.tmp": the store's name, random digits, ".tmp".
std::filesystem::path RandomNameFor(const std::filesystem::path& store) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::random_device random;
    std::uint64_t value = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    std::string digits(NameDigits, '0');
    for (char& digit : digits) {
        digit = Digits[value & 0x0F];
        value >>= 4;
    }
    std::filesystem::path name = store;
    name += "." + digits + std::string(NameEnd);
    return name;
}

// The reason it failed, or nothing.
std::string WriteFlushed(NativeFile& file, const PieceList& pieces) {
    std::string failure;
    for (const std::string& bytes : pieces) {
        for (std::size_t done = 0; failure.empty() && done < bytes.size();) {
            failure = WriteSome(file, std::string_view(bytes).substr(done), done);
        }
    }
    if (failure.empty()) {
        failure = FlushToDisk(file);
    }
    if (!file.close() && failure.empty()) {
        failure = LastSystemReason();
    }
    return failure;
}

} // namespace

namespace TemporaryFileSystem {

std::filesystem::path FolderOf(const std::filesystem::path& store) {
    const std::filesystem::path folder = store.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

void FailWriting(const std::filesystem::path& store, std::string_view reason) {
    ThrowFileError(FileAction::Write, store, reason);
}

} // namespace TemporaryFileSystem

TemporaryFile::TemporaryFile(const std::filesystem::path& store, const NameSource& names) : m_store(store) {
    const StoreRights rights(store);
    for (int attempt = 0;; ++attempt) {
        if (attempt == NameAttempts) {
            FailWriting(store, FileReason::NoFreeName);
        }
        m_path = names ? names(store) : RandomNameFor(store);
        // Before the file exists, so that no moment is left in which a signal ends the save
        // and leaves it; given up for a name that turns out to be another file's.
        m_removeOnSignal.emplace(m_path);
        if (rights.makeNew(m_path, m_file) == Made::Yes) {
            break;
        }
        m_removeOnSignal.reset();
    }
    rights.applyTo(m_file);
}

TemporaryFile::~TemporaryFile() {
    if (m_placed) {
        return;
    }
    m_file.close();
    RemoveFile(m_path);
}

void TemporaryFile::write(const PieceList& pieces) {
    const std::string failure = WriteFlushed(m_file, pieces);
    if (!failure.empty()) {
        FailWriting(m_store, failure);
    }
}

void TemporaryFile::replaceStore() {
    putAs(m_store);
}

void TemporaryFile::putAs(const std::filesystem::path& target) {
    PutInPlace(m_path, target);
    m_placed = true;
}

std::filesystem::path TemporaryFile::freshName(const std::filesystem::path& store) {
    return RandomNameFor(store);
}

bool TemporaryFile::isTemporaryName(const std::filesystem::path& store, const std::filesystem::path& name) {
    using Text = std::filesystem::path::string_type;
    std::filesystem::path startPath = store.filename();
    startPath += ".";
    const Text& start = startPath.native();
    const Text end = std::filesystem::path(NameEnd).native();
    const Text text = name.filename().native();
    if (text.size() != start.size() + NameDigits + end.size() || !text.starts_with(start) || !text.ends_with(end)) {
        return false;
    }
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start.size()),
                       text.end() - static_cast<std::ptrdiff_t>(end.size()),
                       [](auto c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

namespace {

// Best effort: what cannot be listed or removed does not stop this save.
void RemoveTemporaryFiles(const std::filesystem::path& store,
                          const std::function<bool(const std::filesystem::directory_entry&)>& leftover) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(FolderOf(store), error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (TemporaryFile::isTemporaryName(store, entry->path()) && leftover(*entry)) {
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

} // namespace

void TemporaryFile::removeLeftovers(const std::filesystem::path& store) {
    // A folder of that name is not a save's; a link is removed, never what it points to.
    RemoveTemporaryFiles(store, [](const std::filesystem::directory_entry& entry) {
        std::error_code ignored;
        return entry.symlink_status(ignored).type() != std::filesystem::file_type::directory;
    });
}

void TemporaryFile::removeOwnLeftovers(const std::filesystem::path& target) {
    RemoveTemporaryFiles(target,
                         [](const std::filesystem::directory_entry& entry) { return IsOwnPrivateFile(entry.path()); });
}

} // namespace trenvik
