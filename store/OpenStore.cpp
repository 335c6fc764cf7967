#include "store/OpenStore.h"

#include <system_error>

namespace trenvik {

bool OpenStore::exists() const {
    std::error_code lookError;
    return std::filesystem::exists(m_path, lookError) || lookError;
}

LoadedStore OpenStore::load(const LineSplitter::TakeLine& take, const LoadProgress& progress) {
    LoadedStore loaded = LoadStore(m_path, m_password.bytes(), take, progress);
    // NoFile updates the stamp as well: finding nothing there is also knowledge a later save
    // relies on.
    if (loaded.result == LoadResult::Loaded || loaded.result == LoadResult::NoFile) {
        m_stamp = loaded.stamp;
    }
    return loaded;
}

SaveResult OpenStore::save(const LineSource& lines, const OverwriteQuestion& overwriteChanged,
                           const SaveProgress& progress) {
    const SavedStore saved = SaveStore(m_path, lines, m_password.bytes(), m_stamp, progress, overwriteChanged);
    if (saved.result == SaveResult::Saved) {
        m_stamp = saved.stamp;
    }
    return saved.result;
}

} // namespace trenvik
