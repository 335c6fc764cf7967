#include "DbidOrder.h"

#include "CodePage.h"
#include "DateConversion.h"
#include "Field.h"
#include "RecordRow.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>

namespace trenvik {

namespace {

bool isDigits(std::string_view id) {
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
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
    const auto id = [&rows](int row) { return rows[row].field(IndexOf(Field::DBID)); };
    const auto byBytes = [&id](int x, int y) { return id(x) < id(y); };
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Every collation orders the ASCII digits as their bytes do, so IDs made of digits alone
    // need no collation keys; and a store is usually saved in this order already.
    if (std::all_of(order.begin(), order.end(), [&id](int row) { return isDigits(id(row)); })) {
        if (!std::is_sorted(order.begin(), order.end(), byBytes)) {
            std::stable_sort(order.begin(), order.end(), byBytes);
        }
        return order;
    }
    // One collation key per row instead of two decodes per comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (const int row : order) {
        keys.push_back(m_collator.sortKey(CodePage::toUnicode(id(row))));
    }
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        const int c = keys[x].compare(keys[y]);
        return c != 0 ? c < 0 : byBytes(x, y);
    });
    return order;
}

} // namespace trenvik
