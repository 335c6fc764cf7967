#pragma once

#include <QSortFilterProxyModel>

namespace trenvik {

class RecordTableModel;

// The list's expiry view: only the rows that have expired or expire within the warning period,
// the oldest date first, rows of the same day in the order the whole list has them. It hides
// and orders rows only; the table underneath keeps every row in its own order.
class ExpiryView final : public QSortFilterProxyModel {
public:
    explicit ExpiryView(RecordTableModel& rows, QObject* parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const RecordTableModel& m_rows;
};

} // namespace trenvik
