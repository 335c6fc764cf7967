#include "core/DbidOrder.h"

#include "core/CodePage.h"
#include "core/WorkingLocale.h"
#include "store/Field.h"
#include "store/RecordRow.h"

#include <QCollatorSortKey>

#include <algorithm>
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
            std::stable_sort(order.begin(), order.end(), byBytes);
        }
        return order;
    }
    // One collation key per row instead of two decodes per comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (const int row : order) {
        keys.push_back(m_collator.sortKey(CollatedText(id(row))));
    }
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        const int c = keys[x].compare(keys[y]);
        return c != 0 ? c < 0 : byBytes(x, y);
    });
    return order;
}

} // namespace trenvik
