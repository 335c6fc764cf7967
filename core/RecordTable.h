#pragma once

#include "core/DbidOrder.h"
#include "store/Field.h"
#include "store/RecordLine.h"
#include "store/RecordRow.h"
#include "store/StoreText.h"

#include <QString>
#include <Qt>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace trenvik {

// Told of each change to a table's rows, once before it and once after, as a list's views must be.
class RecordTableListener {
public:
    virtual ~RecordTableListener() = default;

    virtual void tableAboutToBeReset() {}
    virtual void tableReset() {}
    virtual void rowAboutToBeInserted(int /*row*/) {}
    virtual void rowInserted(int /*row*/) {}
    // A run of rows, first to last; scattered rows go as one run after another, the topmost first.
    virtual void runAboutToBeRemoved(int /*first*/, int /*last*/) {}
    virtual void runRemoved() {}
    // The row at from is to become row to.
    virtual void rowAboutToBeMoved(int /*from*/, int /*to*/) {}
    virtual void rowMoved() {}
    virtual void rowsAboutToBeReordered() {}
    // newRowOf[r] is where the row that was row r is now.
    virtual void rowsReordered(const std::vector<int>& /*newRowOf*/) {}
    // Once the row holds its new fields.
    virtual void rowChanged(int /*row*/) {}
};

// The record table the list shows: its rows as the code-page bytes they came with, kept in DBID
// order until a heading click sorts them otherwise, and whether they changed since the last save.
class RecordTable {
public:
    RecordTable();
    // Rows read from a store, put in DBID order. Long on a large store and touching nothing
    // shared, so it may run on any thread.
    explicit RecordTable(RecordRows rows);

    // Told of every change from now on; null for nobody.
    void setListener(RecordTableListener* listener);
    // Takes over the rows of a table read from a store, unchanged and in DBID order.
    void fill(RecordTable&& loaded);

    int rowCount() const { return static_cast<int>(m_rows.size() - m_gapSize); }
    const RecordRow& row(int row) const;
    std::string_view field(int row, std::size_t column) const { return this->row(row).field(column); }
    std::string_view field(int row, Field field) const { return this->row(row).field(IndexOf(field)); }
    RecordFields rowFields(int row) const { return this->row(row).fields(); }
    bool containsDBID(std::string_view id) const;
    // The rows holding this DBID (the exact bytes), top to bottom.
    std::vector<int> rowsOfDBID(std::string_view id) const;
    // Every DBID's bytes, to test many at once; the views hold until the table changes.
    std::unordered_set<std::string_view> dbids() const;

    // Adds the record where the DBID order puts it; returns its row.
    int add(const RecordFields& fields);
    // Adds the records where adding them one after another would put them, in one pass over the
    // rows: O(n + k log n) for k records, where one add at a time moves the rows k times.
    void addAll(std::span<const RecordFields> records);
    // Writes the edit dialog's boxes over a row; a row longer than the boxes keeps the sub-fields
    // no box shows. Returns the row it is on afterwards.
    int edit(int row, const RecordFields& boxes);
    // Removes the rows at these indexes, in any order, repeats allowed.
    void remove(std::vector<int> rows);
    // Removes every row holding one of these DBIDs, repeats allowed; how many rows went.
    std::size_t removeDBIDs(const std::vector<std::string>& ids);

    // A click on a column's heading: ascending, then descending on a second click on the same
    // heading, and so on. The next Add or change of a DBID brings back DBID order.
    void sortByHeading(int column);
    // The heading the rows are sorted by, -1 while they are in DBID order, and which way.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Whether a record was added, edited or removed since the table was filled or last saved.
    bool isModified() const { return m_modified; }
    void markSaved() { m_modified = false; }
    // For rows that stand for edits never saved, such as a table brought back after the program
    // was ended.
    void markModified() { m_modified = true; }

    // The rows as store lines in list order, handed out one at a time; good while the rows stay.
    LineSource storeLines() const;
    // A copy for the clipboard: a line of headings, each followed by a tab, then the given rows,
    // every row when none are given, their cells separated by tabs; lines end with CR LF.
    QString clipboardText(const std::vector<int>& rows) const;

private:
    // The row is to be inserted at row, its fields kept in the table's bytes.
    void insert(int row, const RecordFields& fields);
    int replace(int row, const RecordFields& fields);
    // Where a row with this ID goes among rows [first, last), after equal IDs.
    int dbidInsertionPoint(std::string_view id, int first, int last) const;
    // Where the run of rows with this ID starts among rows [0, rowCount()) in DBID order.
    // order[i] is the row that becomes row i.
    void reorder(const std::vector<int>& order);
    // Returns where the row that was at trackedRow ends up.
    int restoreDbidOrder(int trackedRow);
    void sort(int column, Qt::SortOrder order);
    // Moves rows [m_gapAt + m_gapSize, end) up to close the gap a removal left.
    void closeGapUpTo(std::size_t end);

    // Keeps the bytes of every row read or written since the last fill, those replaced or
    // removed too: what an edit leaves behind is small beside the store.
    ByteArena m_bytes;
    std::vector<RecordRow> m_rows;
    // While rows are being removed, the ones gone so far leave a gap of m_gapSize rows at m_gapAt,
    // so that each row below moves once however many runs are removed.
    std::size_t m_gapAt = 0;
    std::size_t m_gapSize = 0;
    DbidOrder m_dbidOrder;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_modified = false;
    RecordTableListener* m_listener;
};

} // namespace trenvik
