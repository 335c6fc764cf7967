#include "RecordTableModel.h"

#include "CodePage.h"
#include "ColumnSortCompare.h"
#include "DateConversion.h"
#include "FieldCaptions.h"

#include <algorithm>
#include <numeric>

namespace trenvik {

RecordTableModel::RecordTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FieldCount);
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::ForegroundRole) {
        return m_expiry.foreground(m_rows[index.row()]);
    }
    if (role == Qt::ToolTipRole) {
        return index.column() == static_cast<int>(IndexOf(Field::Date)) ? m_expiry.toolTip(m_rows[index.row()])
                                                                        : QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) {
        return {};
    }
    const auto text = field(index.row(), index.column());
    if (index.column() == static_cast<int>(IndexOf(Field::Pass))) {
        // The eye sees dots; the ear is told whether there is a password at all.
        if (role == Qt::AccessibleTextRole) {
            return text.empty() ? QStringLiteral("パスワードなし") : QStringLiteral("パスワードあり");
        }
        return text.empty() ? QString() : QStringLiteral("••••••");
    }
    return CodePage::toUnicode(text);
}

QString RecordTableModel::heading(int column) {
    return ListCaption(AllFields[static_cast<std::size_t>(column)]);
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(FieldCount)) {
        return heading(section);
    }
    return {};
}

void RecordTableModel::setLines(const StringList& lines) {
    setRows(RowsOfLines(lines));
}

void RecordTableModel::setRows(RecordRows rows) {
    beginResetModel();
    m_rows = std::move(rows.list);
    m_bytes = std::move(rows.bytes);
    reorderRows(m_dbidOrder.sortedPermutation(m_rows));
    m_dbidOrdered = true;
    m_modified = false;
    m_expiry.fill(m_rows);
    endResetModel();
}

LineSource RecordTableModel::storeLines() const {
    return {m_rows.size(), [this](std::size_t index, std::string& line) { m_rows[index].appendLine(line); }};
}

bool RecordTableModel::containsDBID(std::string_view id) const {
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [id](const RecordRow& row) { return row.field(IndexOf(Field::DBID)) == id; });
}

QString RecordTableModel::tabSeparatedText(const std::vector<int>& rows) const {
    QString text;
    for (int c = 0; c < columnCount(); ++c) {
        text += heading(c) + QLatin1Char('\t');
    }
    text += QLatin1String("\r\n");
    for (const int row : rows) {
        for (int c = 0; c < columnCount(); ++c) {
            if (c > 0) {
                text += QLatin1Char('\t');
            }
            text += CodePage::toUnicode(field(row, c));
        }
        text += QLatin1String("\r\n");
    }
    return text;
}

int RecordTableModel::addRow(const RecordFields& fields) {
    m_modified = true;
    m_expiry.note(fields);
    if (!m_dbidOrdered) {
        const int last = static_cast<int>(m_rows.size());
        beginInsertRows({}, last, last);
        m_rows.emplace_back(fields, m_bytes);
        endInsertRows();
        return restoreDbidOrder(last);
    }
    const int row = dbidInsertionPoint(fields.at(IndexOf(Field::DBID)), 0, static_cast<int>(m_rows.size()));
    beginInsertRows({}, row, row);
    m_rows.emplace(m_rows.begin() + row, fields, m_bytes);
    endInsertRows();
    return row;
}

int RecordTableModel::replaceRow(int row, const RecordFields& fields) {
    m_modified = true;
    m_expiry.note(fields);
    const bool idChanged = m_rows[row].field(IndexOf(Field::DBID)) != fields.at(IndexOf(Field::DBID));
    m_rows[row] = RecordRow(fields, m_bytes);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    if (!idChanged) {
        return row;
    }
    if (!m_dbidOrdered) {
        return restoreDbidOrder(row);
    }
    // The other rows are still in order: find the new place among them, then one move.
    const std::string_view id = m_rows[row].field(IndexOf(Field::DBID));
    const int count = static_cast<int>(m_rows.size());
    const int target = row > 0 && m_dbidOrder.less(id, m_rows[row - 1].field(IndexOf(Field::DBID)))
                           ? dbidInsertionPoint(id, 0, row)
                           : dbidInsertionPoint(id, row + 1, count) - 1;
    if (target == row) {
        return row;
    }
    beginMoveRows({}, row, row, {}, target > row ? target + 1 : target);
    const auto at = m_rows.begin();
    if (target < row) {
        std::rotate(at + target, at + row, at + row + 1);
    } else {
        std::rotate(at + row, at + row + 1, at + target + 1);
    }
    endMoveRows();
    return target;
}

void RecordTableModel::removeRecords(std::vector<int> rows) {
    if (rows.empty()) {
        return;
    }
    m_modified = true;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Many scattered rows: one pass and a reset instead of one shifting erase per range.
    if (rows.size() > 64) {
        beginResetModel();
        std::vector<char> doomed(m_rows.size(), 0);
        for (const int r : rows) {
            doomed[r] = 1;
        }
        std::size_t i = 0;
        std::erase_if(m_rows, [&](const RecordRow&) { return doomed[i++] != 0; });
        endResetModel();
        return;
    }
    for (auto it = rows.rbegin(); it != rows.rend();) {
        const int last = *it;
        int first = last;
        while (++it != rows.rend() && *it == first - 1) {
            first = *it;
        }
        beginRemoveRows({}, first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
    }
}

void RecordTableModel::sort(int column, Qt::SortOrder order) {
    const char decimalPoint = WorkingLocale().decimalPoint().at(0).toLatin1();
    // Each cell worked out once, and sorted where it lies rather than through row indexes.
    std::vector<SortCell> cells;
    cells.reserve(m_rows.size());
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        cells.emplace_back(m_rows[row].field(column), decimalPoint, static_cast<int>(row));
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
    applyPermutation(permutation);
    m_dbidOrdered = false;
}

void RecordTableModel::setToday(const QDate& today) {
    if (m_expiry.setToday(today) && !m_rows.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, static_cast<int>(FieldCount) - 1),
                         {Qt::ForegroundRole, Qt::ToolTipRole});
    }
}

int RecordTableModel::dbidInsertionPoint(std::string_view id, int first, int last) const {
    const auto it = std::upper_bound(m_rows.begin() + first, m_rows.begin() + last, id,
                                     [this](std::string_view key, const RecordRow& row) {
                                         return m_dbidOrder.less(key, row.field(IndexOf(Field::DBID)));
                                     });
    return static_cast<int>(it - m_rows.begin());
}

int RecordTableModel::restoreDbidOrder(int trackedRow) {
    const auto order = m_dbidOrder.sortedPermutation(m_rows);
    applyPermutation(order);
    m_dbidOrdered = true;
    return static_cast<int>(std::find(order.begin(), order.end(), trackedRow) - order.begin());
}

void RecordTableModel::reorderRows(const std::vector<int>& order) {
    // A store is usually saved in DBID order, and a sort may find the rows in place.
    if (std::is_sorted(order.begin(), order.end())) {
        return;
    }
    std::vector<RecordRow> reordered;
    reordered.reserve(m_rows.size());
    for (const int i : order) {
        reordered.push_back(std::move(m_rows[i]));
    }
    m_rows = std::move(reordered);
}

// order[i] is the old row that becomes row i; selections follow their rows.
void RecordTableModel::applyPermutation(const std::vector<int>& order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    reorderRows(order);
    std::vector<int> newRowOf(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newRowOf[order[i]] = static_cast<int>(i);
    }
    const auto persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const auto& index : persistent) {
        moved.push_back(this->index(newRowOf[index.row()], index.column()));
    }
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace trenvik
