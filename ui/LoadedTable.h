#pragma once

#include "core/RecordTable.h"
#include "store/Field.h"
#include "store/RecordRow.h"
#include "ui/ExpiryMarks.h"

#include <QDate>

#include <string_view>

namespace trenvik {

class RecordTableModel;

// A store's records on their way to the list: rows made of the lines as they are read, then put
// in DBID order and their expiry dates converted. Both take long on a large store and touch
// nothing shared, so they may run on any thread; the list takes the result over quickly.
class LoadedTable {
public:
    explicit LoadedTable(const QDate& today);

    // A line of the store; an empty one makes no row.
    void takeLine(std::string_view line);
    // Once every line is taken.
    void makeReady();

private:
    friend class RecordTableModel;

    QDate m_today;
    RecordRows m_rows;
    RecordTable m_table;
    ExpiryMarks m_expiry{IndexOf(Field::Date)};
};

} // namespace trenvik
