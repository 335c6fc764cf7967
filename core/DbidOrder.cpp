#include "core/DbidOrder.h"

#include "core/CodePage.h"
#include "core/ParallelSort.h"
#include "core/WorkingLocale.h"
#include "store/Field.h"
#include "store/RecordRow.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace trenvik {

namespace {

bool IsDigits(std::string_view id) {
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// IDs are collated by their beginning, far longer than any real ID, then told apart by their
// bytes: a hostile store's ID of hundreds of megabytes would otherwise be decoded whole.
QString CollatedText(std::string_view id) {
    constexpr std::size_t CollatedBytes = 4096;
    return CodePage::ToUnicode(id.substr(0, CollatedBytes));
}

// The rows in the order of their IDs' bytes, identical IDs in their places: each row's first
// eight bytes as one number tell most IDs apart without reading the rows again.
std::vector<int> ByBytes(const std::vector<RecordRow>& rows) {
    struct Keyed {
        std::uint64_t start; // the first eight bytes, most significant first, zeros after a shorter ID
        int row;
    };
    const auto id = [&rows](int row) { return rows[row].field(IndexOf(Field::DBID)); };
    std::vector<Keyed> keyed(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string_view text = id(static_cast<int>(i));
        std::uint64_t start = 0;
        for (std::size_t b = 0; b < 8; ++b) {
            start = start << 8 | (b < text.size() ? static_cast<unsigned char>(text[b]) : 0U);
        }
        keyed[i] = {start, static_cast<int>(i)};
    }
    ParallelSort(keyed, [&id](const Keyed& x, const Keyed& y) {
        if (x.start != y.start) {
            return x.start < y.start;
        }
        const int c = id(x.row).compare(id(y.row));
        return c != 0 ? c < 0 : x.row < y.row;
    });
    std::vector<int> order(rows.size());
    std::transform(keyed.begin(), keyed.end(), order.begin(), [](const Keyed& k) { return k.row; });
    return order;
}

} // namespace

DbidOrder::DbidOrder() : m_collator(WorkingLocale()) {
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
}

bool DbidOrder::less(std::string_view a, std::string_view b) const {
    const int c = m_collator.compare(CollatedText(a), CollatedText(b));
    return c != 0 ? c < 0 : a < b;
}

std::vector<int> DbidOrder::sortedPermutation(const std::vector<RecordRow>& rows) const {
    const auto id = [&rows](int row) { return rows[row].field(IndexOf(Field::DBID)); };
    const auto byBytes = [&id](int x, int y) { return id(x) < id(y); };
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    if (order.size() < 2) {
        return order;
    }
    // Every collation orders the ASCII digits as their bytes do, so IDs made of digits alone
    // need no collation keys; and a store is usually saved in this order already.
    if (std::all_of(order.begin(), order.end(), [&id](int row) { return IsDigits(id(row)); })) {
        if (!std::is_sorted(order.begin(), order.end(), byBytes)) {
            order = ByBytes(rows);
        }
        return order;
    }
    // One collation key per row instead of two decodes per comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (const int row : order) {
        keys.push_back(m_collator.sortKey(CollatedText(id(row))));
    }
    // Identical IDs keep their places, as they did in the file.
    ParallelSort(order, [&](int x, int y) {
        const int collated = keys[x].compare(keys[y]);
        if (collated != 0) {
            return collated < 0;
        }
        const int bytes = id(x).compare(id(y));
        return bytes != 0 ? bytes < 0 : x < y;
    });
    return order;
}

} // namespace trenvik
