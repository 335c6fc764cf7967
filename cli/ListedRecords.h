#pragma once

#include "core/DbidOrder.h"
#include "store/Field.h"
#include "store/RecordLine.h"
#include "store/RecordRow.h"
#include "store/StoreText.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace trenvik::cli {

// The store's records as the list window holds them once opened: every non-empty line a row, in
// DBID order. Rows are added where the list puts a record added through the edit dialog, and the
// table is saved as the list saves it, so that a command's edits leave the file the program's would.
class ListedRecords {
public:
    explicit ListedRecords(const StringList& lines);

    std::size_t size() const { return m_rows.list.size(); }
    std::string_view field(std::size_t row, Field field) const { return m_rows.list[row].field(IndexOf(field)); }
    // The row as a save writes it.
    std::string line(std::size_t row) const;
    bool containsId(std::string_view id) const;

    // Inserts after the rows whose DBID does not sort after it, as the list does.
    void add(const RecordFields& fields);
    // Removes every row with this DBID; how many there were.
    std::size_t remove(std::string_view id);

    // The stored lines in list order, as a save writes them.
    StringList storeLines() const;

private:
    RecordRows m_rows;
    DbidOrder m_order;
};

} // namespace trenvik::cli
