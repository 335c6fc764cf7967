#pragma once

#include "DbidOrder.h"
#include "ExpiryMarks.h"
#include "Field.h"
#include "RecordRow.h"
#include "StoreText.h"

#include <QAbstractTableModel>

#include <string_view>
#include <vector>

namespace trenvik {

// The record table as the list shows it. Rows keep the code-page bytes they
// came with; text is decoded only for display.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QString heading(int column);

    // Each non-empty line becomes a row; rows end up in DBID order.
    void setLines(const StringList& lines);
    // Rows read from a store made ready for the list: in DBID order, their expiry dates
    // converted. Making them ready takes long on a large store and touches nothing shared, so
    // it may run on any thread; taking them over is quick.
    struct ReadyRows {
        RecordRows rows;
        ExpiryMarks expiry{IndexOf(Field::Date)};
    };
    static ReadyRows makeReady(RecordRows rows, const QDate& today);
    void setRows(ReadyRows ready);
    // Rows read from the store; they end up in DBID order.
    void setRows(RecordRows rows);
    // The rows as store lines, handed out one at a time; good while the rows stay as they are.
    LineSource storeLines() const;

    std::string_view field(int row, int column) const { return m_rows[row].field(column); }
    std::string_view field(int row, Field field) const { return m_rows[row].field(IndexOf(field)); }
    RecordFields rowFields(int row) const { return m_rows[row].fields(); }
    bool containsDBID(std::string_view id) const;
    // A headings line, then the given rows; cells separated by tabs, lines ended by CR LF.
    QString tabSeparatedText(const std::vector<int>& rows) const;

    // Returns the row the record landed on.
    int addRow(const RecordFields& fields);
    // Returns the row the record is on afterwards.
    int replaceRow(int row, const RecordFields& fields);
    // Removes the rows at these indexes, in any order, repeats allowed.
    void removeRecords(std::vector<int> rows);
    // The heading click's sort: by the column's text, stable, as the list component compared cells.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The day expiry dates are measured from; rows whose marks change are repainted.
    void setToday(const QDate& today);

    bool isDbidOrdered() const { return m_dbidOrdered; }
    bool isModified() const { return m_modified; }
    void markSaved() { m_modified = false; }

private:
    // Where a row with this ID goes among rows [first, last), after equal IDs.
    int dbidInsertionPoint(std::string_view id, int first, int last) const;
    void applyPermutation(const std::vector<int>& order);
    // Returns where the row that was at trackedRow ends up.
    int restoreDbidOrder(int trackedRow);

    // Keeps the bytes of every row read or written since the last fill, those replaced or
    // removed too: what an edit leaves behind is small beside the store.
    ByteArena m_bytes;
    std::vector<RecordRow> m_rows;
    DbidOrder m_dbidOrder;
    ExpiryMarks m_expiry{IndexOf(Field::Date)};
    bool m_dbidOrdered = true;
    bool m_modified = false;
};

} // namespace trenvik
