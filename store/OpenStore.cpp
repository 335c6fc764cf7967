#include "OpenStore.h"

#include <system_error>

namespace trenvik {

bool OpenStore::exists() const {
    std::error_code lookError;
    return std::filesystem::exists(m_path, lookError) || lookError;
}

LoadedStore OpenStore::noted(LoadedStore loaded) {
    if (loaded.result == LoadResult::Loaded || loaded.result == LoadResult::NoFile) {
        m_stamp = loaded.stamp;
    }
    return loaded;
}

LoadedStore OpenStore::load() {
    return noted(LoadStore(m_path, m_password.bytes()));
}

LoadedStore OpenStore::load(const LineSplitter::TakeLine& take, const LoadProgress& progress) {
    return noted(LoadStore(m_path, m_password.bytes(), take, progress));
}

SaveResult OpenStore::save(const StringList& lines, const OverwriteQuestion& overwriteChanged) {
    return save(LinesOf(lines), overwriteChanged);
}

SaveResult OpenStore::save(const LineSource& lines, const OverwriteQuestion& overwriteChanged,
                           const SaveProgress& progress) {
    StoreStamp expected = m_stamp;
    for (;;) {
        const SavedStore saved = SaveStore(m_path, lines, m_password.bytes(), expected, progress);
        if (saved.result == SaveResult::Saved) {
            m_stamp = saved.stamp;
        }
        if (saved.result != SaveResult::ChangedElsewhere || !overwriteChanged()) {
            return saved.result;
        }
        expected = saved.stamp;
    }
}

} // namespace trenvik
