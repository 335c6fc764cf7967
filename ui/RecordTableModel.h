#pragma once

#include "core/RecordTable.h"
#include "store/Field.h"
#include "ui/ExpiryMarks.h"
#include "ui/LoadedTable.h"

#include <QAbstractTableModel>

#include <vector>

namespace trenvik {

// The record table as the list shows it: text decoded only for display, passwords masked, expiry
// dates marked. Every change made to the table reaches the list's views.
class RecordTableModel : public QAbstractTableModel, private RecordTableListener {
    Q_OBJECT
public:
    explicit RecordTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const RecordTable& table() const { return m_table; }
    RecordTable& table() { return m_table; }
    // Shows a table read from a store instead of the rows shown so far.
    void fill(LoadedTable loaded);
    // The day expiry dates are measured from; rows whose marks change are repainted. Returns
    // whether the day changed.
    bool setToday(const QDate& today);
    const ExpiryMarks& expiry() const { return m_expiry; }

private:
    void tableAboutToBeReset() override;
    void tableReset() override;
    void rowAboutToBeInserted(int row) override;
    void rowInserted(int row) override;
    void runAboutToBeRemoved(int first, int last) override;
    void runRemoved() override;
    void rowAboutToBeMoved(int from, int to) override;
    void rowMoved() override;
    void rowsAboutToBeReordered() override;
    void rowsReordered(const std::vector<int>& newRowOf) override;
    void rowChanged(int row) override;

    RecordTable m_table;
    ExpiryMarks m_expiry{IndexOf(Field::Date)};
};

} // namespace trenvik
