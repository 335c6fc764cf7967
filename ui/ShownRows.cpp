#include "ui/ShownRows.h"

#include "core/RecordTable.h"

#include <QAbstractProxyModel>

namespace trenvik {

ShownRows::ShownRows(const RecordTable& table, const QAbstractItemModel& shown)
    : m_table(table), m_view(qobject_cast<const QAbstractProxyModel*>(&shown)), m_shown(shown) {}

int ShownRows::count() const {
    return m_view ? m_shown.rowCount() : m_table.rowCount();
}

int ShownRows::tableRow(int shownRow) const {
    return m_view ? m_view->mapToSource(m_view->index(shownRow, 0)).row() : shownRow;
}

std::vector<int> ShownRows::tableRows(const std::vector<int>& shownRows) const {
    std::vector<int> rows;
    rows.reserve(shownRows.size());
    for (const int row : shownRows) {
        rows.push_back(tableRow(row));
    }
    return rows;
}

} // namespace trenvik
