/*
 * Filters and sorts the record table through the marks its model keeps, reading the table by
 * source row and not through model data.
 */
#include "ui/ExpiryView.h"

#include "ui/RecordTableModel.h"

namespace trenvik {

ExpiryView::ExpiryView(RecordTableModel& rows, QObject* parent) : QSortFilterProxyModel(parent), m_rows(rows) {
    setSourceModel(&rows);
    // The proxy calls lessThan only once a sort column is set; which one is no matter, as whole
    // rows are compared.
    sort(0);
}

bool ExpiryView::filterAcceptsRow(int sourceRow, const QModelIndex& /*sourceParent*/) const {
    return m_rows.expiry().state(m_rows.table().row(sourceRow)) != ExpiryMarks::State::None;
}

bool ExpiryView::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const RecordTable& table = m_rows.table();
    // Only rows with a date pass the filter.
    const qint64 a = m_rows.expiry().daysLeft(table.row(left.row())).value_or(0);
    const qint64 b = m_rows.expiry().daysLeft(table.row(right.row())).value_or(0);
    return a != b ? a < b : left.row() < right.row();
}

} // namespace trenvik
