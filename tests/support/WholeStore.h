#pragma once

#include "store/OpenStore.h"
#include "store/SimpleXOR.h"
#include "store/StoreFile.h"
#include "store/StoreText.h"
#include "tests/support/Bzip2Whole.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The store's calls over whole texts and tables, for tests, benchmarks and fuzz targets: the
// program itself only ever streams, so each is a thin wrapper over the streamed call.
namespace trenvik::test {

// StoreText in, file image out, in place: bzip2, password trailer, keystream.
inline void SealStore(std::string& text, std::string_view password) {
    Bzip2::Compressor compressor;
    compressor.write(text);
    const PieceList image = SealCompressed(compressor.finish(), password);
    text.clear();
    for (const std::string& piece : image) {
        text += piece;
    }
}

// File image in, StoreText out, in place; false (image worthless) for a wrong password. Throws
// as the streamed UnsealStore does.
inline bool UnsealStore(std::string& image, std::string_view password) {
    std::string text;
    if (trenvik::UnsealStore(image, password, AppendingTo(text)) == Unsealed::WrongPassword) {
        return false;
    }
    image = std::move(text);
    return true;
}

// A store read with its lines kept: empty unless Loaded.
struct LoadedTable {
    LoadResult result;
    StringList lines;
    StoreStamp stamp;
};

// What read, given where to hand each line, read, with the lines it handed over.
template <class Read> LoadedTable KeepingLines(const Read& read) {
    StringList lines;
    const LoadedStore loaded = read([&lines](std::string_view line) { lines.emplace_back(line); });
    return {loaded.result, std::move(lines), loaded.stamp};
}

// LoadStore, keeping the lines.
inline LoadedTable LoadStore(const std::filesystem::path& path, std::string_view password) {
    return KeepingLines([&](const LineSplitter::TakeLine& take) { return trenvik::LoadStore(path, password, take); });
}

// OpenStore::load, keeping the lines.
inline LoadedTable Load(OpenStore& store) {
    return KeepingLines([&](const LineSplitter::TakeLine& take) { return store.load(take, {}); });
}

// SaveStore of a table held whole, overwriting no file changed elsewhere.
inline SavedStore SaveStore(const std::filesystem::path& path, const StringList& lines, std::string_view password,
                            const std::optional<StoreStamp>& expected = std::nullopt) {
    return trenvik::SaveStore(path, LinesOf(lines), password, expected);
}

// OpenStore::save of a table held whole.
inline SaveResult Save(OpenStore& store, const StringList& lines, const OverwriteQuestion& overwriteChanged) {
    return store.save(LinesOf(lines), overwriteChanged);
}

} // namespace trenvik::test
