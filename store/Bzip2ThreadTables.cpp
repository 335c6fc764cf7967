/*
 * Keeps the tables libbz2 releases for the same thread's next stream, which then needs neither
 * malloc nor page preparation for them. Allocate and Release both go to the calling thread's own
 * Tables, so no lock is needed. A table moves from m_inUse to m_kept on release, and back when the
 * same size is asked for again.
 */
#include "store/Bzip2ThreadTables.h"

#include "store/MemoryPages.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace trenvik::Bzip2::ThreadTables {

namespace {

// A compressing stream holds four tables and a decompressing one two; a few more are kept so that
// a thread switching between the two still finds its tables.
constexpr std::size_t MostKept = 8;

struct Table {
    void* start;
    std::size_t bytes;
};

class Tables final {
public:
    Tables() = default;
    ~Tables() {
        // Tables in m_inUse are not freed here; they leave that list through give.
        for (const Table& table : m_kept) {
            std::free(table.start);
        }
    }
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;

    void* take(std::size_t bytes, std::size_t surelyWritten) {
        // Only an exact size matches, and the table comes back with its old contents.
        const auto kept =
            std::find_if(m_kept.begin(), m_kept.end(), [bytes](const Table& t) { return t.bytes == bytes; });
        void* start = nullptr;
        if (kept != m_kept.end()) {
            start = kept->start;
            m_kept.erase(kept);
        } else {
            start = std::malloc(bytes);
            if (start == nullptr) {
                return nullptr;
            }
            MemoryPages::Prepare(start, std::min(bytes, surelyWritten));
        }
        m_inUse.push_back({start, bytes});
        return start;
    }

    void give(void* start) {
        const auto used =
            std::find_if(m_inUse.begin(), m_inUse.end(), [start](const Table& t) { return t.start == start; });
        // A table this thread has no record of has no known size to be kept under.
        if (used == m_inUse.end()) {
            std::free(start);
            return;
        }
        m_kept.push_back(*used);
        m_inUse.erase(used);
        // A ninth kept table pushes out the one released longest ago, at the front.
        if (m_kept.size() > MostKept) {
            std::free(m_kept.front().start);
            m_kept.erase(m_kept.begin());
        }
    }

private:
    std::vector<Table> m_inUse;
    std::vector<Table> m_kept;
};

Tables& ThisThread() {
    thread_local Tables tables;
    return tables;
}

} // namespace

void* Allocate(void* surelyWritten, int items, int size) {
    return ThisThread().take(static_cast<std::size_t>(items) * static_cast<std::size_t>(size),
                             *static_cast<const std::size_t*>(surelyWritten));
}

void Release(void*, void* table) {
    ThisThread().give(table);
}

} // namespace trenvik::Bzip2::ThreadTables
