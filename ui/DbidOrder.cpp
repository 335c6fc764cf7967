#include "DbidOrder.h"

#include "CodePage.h"
#include "DateConversion.h"
#include "RecordRow.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>

namespace trenvik {

DbidOrder::DbidOrder() : m_collator(WorkingLocale()) {
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
}

bool DbidOrder::less(std::string_view a, std::string_view b) const {
    const int c = m_collator.compare(CodePage::toUnicode(a), CodePage::toUnicode(b));
    return c != 0 ? c < 0 : a < b;
}

std::vector<int> DbidOrder::sortedPermutation(const std::vector<RecordRow>& rows) const {
    // One collation key per row instead of two decodes per comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows) {
        keys.push_back(m_collator.sortKey(CodePage::toUnicode(row.field(0))));
    }
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        const int c = keys[x].compare(keys[y]);
        return c != 0 ? c < 0 : rows[x].field(0) < rows[y].field(0);
    });
    return order;
}

} // namespace trenvik
