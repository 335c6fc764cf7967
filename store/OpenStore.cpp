#include "OpenStore.h"

#include <system_error>

namespace trenvik {

bool OpenStore::exists() const {
    std::error_code lookError;
    return std::filesystem::exists(m_path, lookError) || lookError;
}

OpenStore::Loaded OpenStore::load() {
    Loaded loaded{LoadResult::NoFile, {}};
    loaded.result = LoadStore(m_path, loaded.lines, m_password, m_stamp);
    return loaded;
}

SaveResult OpenStore::save(const StringList& lines, const OverwriteQuestion& overwriteChanged) {
    StoreStamp stamp = m_stamp;
    for (;;) {
        const SaveResult result = SaveStore(m_path, lines, m_password, stamp);
        if (result == SaveResult::Saved) {
            m_stamp = stamp;
        }
        if (result != SaveResult::ChangedElsewhere || !overwriteChanged()) {
            return result;
        }
    }
}

} // namespace trenvik
