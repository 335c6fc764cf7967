#include "ui/RecordTableModel.h"

#include "core/FieldCaptions.h"
#include "ui/CutTextTips.h"
#include "ui/ListSpeech.h"

namespace trenvik {

RecordTableModel::RecordTableModel(QObject* parent) : QAbstractTableModel(parent) {
    m_table.setListener(this);
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_table.rowCount();
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FieldCount);
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
    // An index kept from before rows were removed may point past them.
    if (!index.isValid() || index.row() >= m_table.rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const RecordRow& row = m_table.row(index.row());
    if (role == Qt::ForegroundRole) {
        return m_expiry.foreground(row);
    }
    if (role == Qt::ToolTipRole) {
        return index.column() == static_cast<int>(IndexOf(Field::Date)) ? m_expiry.toolTip(row) : QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) {
        return {};
    }
    const auto text = row.field(static_cast<std::size_t>(index.column()));
    const Field field = AllFields[static_cast<std::size_t>(index.column())];
    // The eye sees dots; the ear is told whether there is a password at all.
    const QString shown =
        field == Field::Pass ? (text.empty() ? QString() : QStringLiteral("••••••")) : ScreenfulOf(text);
    if (role == Qt::AccessibleTextRole) {
        const QString note = field == Field::Date ? m_expiry.toolTip(row).toString() : QString();
        return SpokenCell(field, text, shown, note);
    }
    return shown;
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount()) {
        return ListCaption(AllFields[static_cast<std::size_t>(section)]);
    }
    return {};
}

void RecordTableModel::fill(LoadedTable loaded) {
    // The marks go in before the rows, so that a view reading the rows after the table's reset
    // finds their marks.
    m_expiry = std::move(loaded.m_expiry);
    m_table.fill(std::move(loaded.m_table));
}

bool RecordTableModel::setToday(const QDate& today) {
    if (!m_expiry.setToday(today)) {
        return false;
    }
    if (m_table.rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::ForegroundRole, Qt::ToolTipRole, Qt::AccessibleTextRole});
    }
    return true;
}

void RecordTableModel::tableAboutToBeReset() {
    beginResetModel();
}

void RecordTableModel::tableReset() {
    endResetModel();
}

void RecordTableModel::rowAboutToBeInserted(int row) {
    beginInsertRows({}, row, row);
}

void RecordTableModel::rowInserted(int row) {
    // Noted before endInsertRows, since views may ask for the new row's colour as soon as that is
    // called.
    m_expiry.note(m_table.row(row));
    endInsertRows();
}

void RecordTableModel::runAboutToBeRemoved(int first, int last) {
    beginRemoveRows({}, first, last);
}

void RecordTableModel::runRemoved() {
    endRemoveRows();
}

// A move from row 2 to row 5 is announced to Qt as 6, one from row 5 to row 2 as 2. The two rows
// must differ, as Qt rejects a move of a row onto its own place.
void RecordTableModel::rowAboutToBeMoved(int from, int to) {
    // Qt counts the place a row goes to before the row has left its own.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
}

void RecordTableModel::rowMoved() {
    endMoveRows();
}

void RecordTableModel::rowsAboutToBeReordered() {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Selections follow their rows.
void RecordTableModel::rowsReordered(const std::vector<int>& newRowOf) {
    // newRowOf is indexed by the old row: with {2, 0, 1} a selection on row 0 goes to row 2, in
    // the same column.
    const auto persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const auto& index : persistent) {
        moved.push_back(this->index(newRowOf[index.row()], index.column()));
    }
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void RecordTableModel::rowChanged(int row) {
    m_expiry.note(m_table.row(row));
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

} // namespace trenvik
