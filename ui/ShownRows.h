#pragma once

#include <vector>

class QAbstractItemModel;
class QAbstractProxyModel;

namespace trenvik {

class RecordTable;

// The rows a list shows, in the order it shows them, and where each is in the table: the table
// itself, or a view that hides and orders its rows.
class ShownRows {
public:
    ShownRows(const RecordTable& table, const QAbstractItemModel& shown);

    const RecordTable& table() const { return m_table; }
    int count() const;
    int tableRow(int shownRow) const;
    std::vector<int> tableRows(const std::vector<int>& shownRows) const;
    bool showsEveryRow() const { return m_view == nullptr; }

private:
    const RecordTable& m_table;
    const QAbstractProxyModel* m_view;
    const QAbstractItemModel& m_shown;
};

} // namespace trenvik
