#include "core/RecordTable.h"

#include "core/CodePage.h"
#include "core/ColumnSortCompare.h"
#include "core/FieldCaptions.h"
#include "core/WorkingLocale.h"

#include <algorithm>
#include <unordered_set>

namespace trenvik {

namespace {

RecordTableListener Nobody;

// order[i] is the row that becomes row i.
void PutInOrder(std::vector<RecordRow>& rows, const std::vector<int>& order) {
    // A store is usually saved in DBID order, and a sort may find the rows in place.
    if (std::is_sorted(order.begin(), order.end())) {
        return;
    }
    std::vector<RecordRow> reordered;
    reordered.reserve(rows.size());
    for (const int i : order) {
        reordered.push_back(rows[i]);
    }
    rows = std::move(reordered);
}

} // namespace

RecordTable::RecordTable() : m_listener(&Nobody) {}

RecordTable::RecordTable(RecordRows rows)
    : m_bytes(std::move(rows.bytes)), m_rows(std::move(rows.list)), m_listener(&Nobody) {
    PutInOrder(m_rows, m_dbidOrder.sortedPermutation(m_rows));
}

void RecordTable::setListener(RecordTableListener* listener) {
    m_listener = listener != nullptr ? listener : &Nobody;
}

void RecordTable::fill(RecordTable&& loaded) {
    m_listener->tableAboutToBeReset();
    m_rows = std::move(loaded.m_rows);
    m_bytes = std::move(loaded.m_bytes);
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    m_modified = false;
    m_listener->tableReset();
}

const RecordRow& RecordTable::row(int row) const {
    const auto at = static_cast<std::size_t>(row);
    return m_rows[at < m_gapAt ? at : at + m_gapSize];
}

bool RecordTable::containsDBID(std::string_view id) const {
    return !rowsOfDBID(id).empty();
}

std::vector<int> RecordTable::rowsOfDBID(std::string_view id) const {
    // By bytes over every row, not a search in DBID order: a collation whose keys and comparisons
    // disagree (Wine's) would miss rows a search placed by one and sought by the other.
    std::vector<int> rows;
    for (int row = 0; row < rowCount(); ++row) {
        if (field(row, Field::DBID) == id) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::unordered_set<std::string_view> RecordTable::dbids() const {
    std::unordered_set<std::string_view> ids;
    ids.reserve(static_cast<std::size_t>(rowCount()));
    for (int row = 0; row < rowCount(); ++row) {
        ids.insert(field(row, Field::DBID));
    }
    return ids;
}

int RecordTable::add(const RecordFields& fields) {
    m_modified = true;
    if (m_sortColumn >= 0) {
        const int last = rowCount();
        insert(last, fields);
        return restoreDbidOrder(last);
    }
    const int row = dbidInsertionPoint(fields.at(IndexOf(Field::DBID)), 0, rowCount());
    insert(row, fields);
    return row;
}

void RecordTable::addAll(std::span<const RecordFields> records) {
    if (records.empty()) {
        return;
    }
    if (m_sortColumn >= 0) {
        // Back in DBID order after the first, as one add after another would be.
        add(records.front());
        records = records.subspan(1);
    }
    m_modified = true;
    // One add after another puts each record after the rows whose ID does not sort after it,
    // earlier records of the batch among them: the batch in stable DBID order, merged in after
    // the equal rows already there.
    std::vector<RecordRow> added;
    added.reserve(records.size());
    for (const RecordFields& fields : records) {
        added.emplace_back(fields, m_bytes);
    }
    std::stable_sort(added.begin(), added.end(), [this](const RecordRow& a, const RecordRow& b) {
        return m_dbidOrder.less(a.field(IndexOf(Field::DBID)), b.field(IndexOf(Field::DBID)));
    });
    std::vector<int> places;
    places.reserve(added.size());
    for (const RecordRow& row : added) {
        places.push_back(dbidInsertionPoint(row.field(IndexOf(Field::DBID)), 0, rowCount()));
    }
    m_listener->tableAboutToBeReset();
    std::vector<RecordRow> merged;
    merged.reserve(m_rows.size() + added.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < added.size(); ++i) {
        const auto place = static_cast<std::size_t>(places[i]);
        merged.insert(merged.end(), m_rows.begin() + static_cast<std::ptrdiff_t>(next),
                      m_rows.begin() + static_cast<std::ptrdiff_t>(place));
        merged.push_back(added[i]);
        next = place;
    }
    merged.insert(merged.end(), m_rows.begin() + static_cast<std::ptrdiff_t>(next), m_rows.end());
    m_rows = std::move(merged);
    m_listener->tableReset();
}

void RecordTable::insert(int row, const RecordFields& fields) {
    m_listener->rowAboutToBeInserted(row);
    m_rows.emplace(m_rows.begin() + row, fields, m_bytes);
    m_listener->rowInserted(row);
}

int RecordTable::edit(int row, const RecordFields& boxes) {
    RecordFields fields = rowFields(row);
    fields.resize(std::max(fields.size(), boxes.size()));
    std::copy(boxes.begin(), boxes.end(), fields.begin());
    return replace(row, fields);
}

int RecordTable::replace(int row, const RecordFields& fields) {
    m_modified = true;
    const bool idChanged = m_rows[row].field(IndexOf(Field::DBID)) != fields.at(IndexOf(Field::DBID));
    m_rows[row] = RecordRow(fields, m_bytes);
    m_listener->rowChanged(row);
    if (!idChanged) {
        return row;
    }
    if (m_sortColumn >= 0) {
        return restoreDbidOrder(row);
    }
    // The other rows are still in order: find the new place among them, then one move.
    const std::string_view id = m_rows[row].field(IndexOf(Field::DBID));
    const int count = rowCount();
    const int target = row > 0 && m_dbidOrder.less(id, m_rows[row - 1].field(IndexOf(Field::DBID)))
                           ? dbidInsertionPoint(id, 0, row)
                           : dbidInsertionPoint(id, row + 1, count) - 1;
    if (target == row) {
        return row;
    }
    m_listener->rowAboutToBeMoved(row, target);
    const auto at = m_rows.begin();
    if (target < row) {
        std::rotate(at + target, at + row, at + row + 1);
    } else {
        std::rotate(at + row, at + row + 1, at + target + 1);
    }
    m_listener->rowMoved();
    return target;
}

void RecordTable::remove(std::vector<int> rows) {
    if (rows.empty()) {
        return;
    }
    m_modified = true;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    m_gapAt = static_cast<std::size_t>(rows.front());
    m_gapSize = 0;
    for (auto it = rows.begin(); it != rows.end();) {
        const int first = *it;
        int last = first;
        while (++it != rows.end() && *it == last + 1) {
            last = *it;
        }
        closeGapUpTo(static_cast<std::size_t>(first));
        const int at = static_cast<int>(m_gapAt);
        m_listener->runAboutToBeRemoved(at, at + (last - first));
        m_gapSize += static_cast<std::size_t>(last - first + 1);
        m_listener->runRemoved();
    }
    closeGapUpTo(m_rows.size());
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(m_gapAt), m_rows.end());
    m_gapSize = 0;
}

std::size_t RecordTable::removeDBIDs(const std::vector<std::string>& ids) {
    // One pass over the rows, however many IDs; an ID named twice finds its rows once.
    const std::unordered_set<std::string_view> gone(ids.begin(), ids.end());
    std::vector<int> rows;
    for (int row = 0; row < rowCount(); ++row) {
        if (gone.contains(field(row, Field::DBID))) {
            rows.push_back(row);
        }
    }
    remove(rows);
    return rows.size();
}

void RecordTable::closeGapUpTo(std::size_t end) {
    const auto begin = m_rows.begin();
    const std::size_t from = m_gapAt + m_gapSize;
    std::move(begin + static_cast<std::ptrdiff_t>(from), begin + static_cast<std::ptrdiff_t>(end),
              begin + static_cast<std::ptrdiff_t>(m_gapAt));
    m_gapAt += end - from;
}

void RecordTable::sortByHeading(int column) {
    m_sortOrder =
        column == m_sortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    sort(column, m_sortOrder);
}

void RecordTable::sort(int column, Qt::SortOrder order) {
    const char decimalPoint = WorkingLocale().decimalPoint().at(0).toLatin1();
    // Each cell worked out once, and sorted where it lies rather than through row indexes.
    std::vector<SortCell> cells;
    cells.reserve(m_rows.size());
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        cells.emplace_back(m_rows[row].field(static_cast<std::size_t>(column)), decimalPoint, static_cast<int>(row));
    }
    // Equal cells keep their rows' order, as a stable sort would leave them, without the buffer
    // as large as the cells that one takes.
    std::sort(cells.begin(), cells.end(), [order](const SortCell& x, const SortCell& y) {
        const int c = CompareSortCells(x, y);
        if (c != 0) {
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        }
        return x.row() < y.row();
    });
    std::vector<int> permutation;
    permutation.reserve(cells.size());
    for (const SortCell& cell : cells) {
        permutation.push_back(cell.row());
    }
    cells = {};
    reorder(permutation);
}

LineSource RecordTable::storeLines() const {
    return {m_rows.size(), [this](std::size_t index, std::string& line) { m_rows[index].appendLine(line); }};
}

QString RecordTable::clipboardText(const std::vector<int>& rows) const {
    QString text;
    for (const Field field : AllFields) {
        text += ListCaption(field) + QLatin1Char('\t');
    }
    text += QLatin1String("\r\n");
    const auto addRow = [&](int row) {
        for (std::size_t c = 0; c < FieldCount; ++c) {
            if (c > 0) {
                text += QLatin1Char('\t');
            }
            text += CodePage::ToUnicode(field(row, c));
        }
        text += QLatin1String("\r\n");
    };
    if (rows.empty()) {
        for (int row = 0; row < rowCount(); ++row) {
            addRow(row);
        }
    } else {
        for (const int row : rows) {
            addRow(row);
        }
    }
    return text;
}

int RecordTable::dbidInsertionPoint(std::string_view id, int first, int last) const {
    const auto it = std::upper_bound(m_rows.begin() + first, m_rows.begin() + last, id,
                                     [this](std::string_view key, const RecordRow& row) {
                                         return m_dbidOrder.less(key, row.field(IndexOf(Field::DBID)));
                                     });
    return static_cast<int>(it - m_rows.begin());
}

int RecordTable::restoreDbidOrder(int trackedRow) {
    const auto order = m_dbidOrder.sortedPermutation(m_rows);
    reorder(order);
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    return static_cast<int>(std::find(order.begin(), order.end(), trackedRow) - order.begin());
}

void RecordTable::reorder(const std::vector<int>& order) {
    m_listener->rowsAboutToBeReordered();
    PutInOrder(m_rows, order);
    std::vector<int> newRowOf(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newRowOf[order[i]] = static_cast<int>(i);
    }
    m_listener->rowsReordered(newRowOf);
}

} // namespace trenvik
