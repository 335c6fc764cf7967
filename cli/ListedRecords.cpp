/*
 * Keeps the store's rows in DBID order while they are looked up, added and removed, and turns them
 * back into lines for saving. The constructor sorts once; add finds its place by binary search, so
 * it depends on that order being kept.
 */
#include "cli/ListedRecords.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace trenvik::cli {

ListedRecords::ListedRecords(const StringList& lines) : m_rows(RowsOfLines(lines)) {
    std::vector<RecordRow> sorted;
    sorted.reserve(m_rows.list.size());
    // Each entry is an index into the unsorted list, so the rows go to a second list while the
    // first stays unchanged.
    for (const int row : m_order.sortedPermutation(m_rows.list)) {
        sorted.push_back(m_rows.list[static_cast<std::size_t>(row)]);
    }
    m_rows.list = std::move(sorted);
}

std::string ListedRecords::line(std::size_t row) const {
    std::string text;
    m_rows.list[row].appendLine(text);
    return text;
}

bool ListedRecords::containsId(std::string_view id) const {
    return std::any_of(m_rows.list.begin(), m_rows.list.end(),
                       [id](const RecordRow& row) { return row.field(IndexOf(Field::DBID)) == id; });
}

void ListedRecords::add(const RecordFields& fields) {
    const std::string_view id = fields.at(IndexOf(Field::DBID));
    // Finds the first row that sorts after id: if the second and third rows have the same DBID,
    // the new one becomes the fourth.
    const auto at = std::upper_bound(m_rows.list.begin(), m_rows.list.end(), id,
                                     [this](std::string_view key, const RecordRow& row) {
                                         return m_order.less(key, row.field(IndexOf(Field::DBID)));
                                     });
    m_rows.list.insert(at, RecordRow(fields, m_rows.bytes));
}

std::size_t ListedRecords::remove(std::string_view id) {
    // Compares the stored bytes exactly and does not ask m_order.
    return std::erase_if(m_rows.list, [id](const RecordRow& row) { return row.field(IndexOf(Field::DBID)) == id; });
}

StringList ListedRecords::storeLines() const {
    StringList lines;
    lines.reserve(size());
    for (std::size_t row = 0; row < size(); ++row) {
        lines.push_back(line(row));
    }
    return lines;
}

} // namespace trenvik::cli
