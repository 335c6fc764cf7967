#pragma once

class QAbstractItemView;

namespace trenvik {

class RecordTable;

// Ctrl+Shift+C copies the current row's password alone and Ctrl+Shift+U its user ID alone,
// both as secret copies; the list's context menu offers the same two. With no current row
// nothing is copied.
void AddFieldCopyKeys(QAbstractItemView* list, const RecordTable& table);

} // namespace trenvik
