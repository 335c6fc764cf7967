#include "DbidOrder.h"

#include "CodePage.h"
#include "DateConversion.h"
#include "RecordRow.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>

namespace trenvik {

namespace {

bool isDigits(std::string_view id) {
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<int> identity(std::size_t size) {
    std::vector<int> order(size);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

} // namespace

DbidOrder::DbidOrder() : m_collator(WorkingLocale()) {
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
}

bool DbidOrder::less(std::string_view a, std::string_view b) const {
    const int c = m_collator.compare(CodePage::toUnicode(a), CodePage::toUnicode(b));
    return c != 0 ? c < 0 : a < b;
}

std::vector<int> DbidOrder::sortedPermutation(const std::vector<RecordRow>& rows) const {
    std::vector<std::string_view> ids;
    ids.reserve(rows.size());
    for (const auto& row : rows) {
        ids.push_back(row.field(0));
    }
    // Every collation orders the ASCII digits as their bytes do, so IDs made of digits alone
    // need no collation keys; and a store is usually saved in this order already.
    if (std::all_of(ids.begin(), ids.end(), isDigits)) {
        std::vector<int> order = identity(ids.size());
        if (!std::is_sorted(ids.begin(), ids.end())) {
            std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return ids[x] < ids[y]; });
        }
        return order;
    }
    // One collation key per row instead of two decodes per comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (const std::string_view id : ids) {
        keys.push_back(m_collator.sortKey(CodePage::toUnicode(id)));
    }
    std::vector<int> order = identity(ids.size());
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        const int c = keys[x].compare(keys[y]);
        return c != 0 ? c < 0 : ids[x] < ids[y];
    });
    return order;
}

} // namespace trenvik
