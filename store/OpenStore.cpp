#include "OpenStore.h"

#include <system_error>

namespace trenvik {

bool OpenStore::exists() const {
    std::error_code lookError;
    return std::filesystem::exists(m_path, lookError) || lookError;
}

LoadedStore OpenStore::load() {
    LoadedStore loaded = LoadStore(m_path, m_password);
    if (loaded.result != LoadResult::WrongPassword) {
        m_stamp = loaded.stamp;
    }
    return loaded;
}

SaveResult OpenStore::save(const StringList& lines, const OverwriteQuestion& overwriteChanged) {
    StoreStamp expected = m_stamp;
    for (;;) {
        const SavedStore saved = SaveStore(m_path, lines, m_password, expected);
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
