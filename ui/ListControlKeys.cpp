#include "ui/ListControlKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeView>

namespace trenvik {

ListControlKeys::ListControlKeys(QTreeView& view, std::function<void()> copy, std::function<void()> doubleClick)
    : QObject(&view), m_view(view), m_viewObject(&view), m_viewport(view.viewport()), m_copy(std::move(copy)),
      m_doubleClick(std::move(doubleClick)) {
    view.installEventFilter(this);
    view.viewport()->installEventFilter(this);
}

bool ListControlKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_viewObject && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        return key(*static_cast<QKeyEvent*>(event));
    }
    if (watched == m_viewport &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        return mouse(*static_cast<QMouseEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
}

bool ListControlKeys::key(const QKeyEvent& key) {
    if (key.type() == QEvent::KeyRelease) {
        // With Shift it is the password's own copy.
        if (key.key() == Qt::Key_C && key.modifiers().testFlag(Qt::ControlModifier) &&
            !key.modifiers().testFlag(Qt::ShiftModifier)) {
            m_copy();
        }
        return false;
    }
    // The view's own copy on the press would put the current cell there as shown, a masked password as dots.
    if (key.matches(QKeySequence::Copy)) {
        return true;
    }
    const QAbstractItemModel* model = m_view.model();
    if (key.modifiers() == Qt::NoModifier && (key.key() == Qt::Key_Left || key.key() == Qt::Key_Right)) {
        return moveAcrossRow(key.key() == Qt::Key_Left ? -1 : 1);
    }
    if (m_view.currentIndex().isValid() || model->rowCount() == 0) {
        return false;
    }
    // As Down does, Space takes the first row while no row has the focus mark; Page Up goes as far
    // up as there is, to the same row.
    if ((key.key() == Qt::Key_Space || key.key() == Qt::Key_PageUp) && key.modifiers() == Qt::NoModifier) {
        m_view.selectionModel()->setCurrentIndex(model->index(0, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return true;
    }
    // The view would take the first row for any key; these go on from a mark on the first row
    // instead, so that End reaches the last row and Page Down a page down, as with a row marked.
    if (key.key() == Qt::Key_End || key.key() == Qt::Key_PageDown) {
        m_view.selectionModel()->setCurrentIndex(model->index(0, 0), QItemSelectionModel::NoUpdate);
    }
    return false;
}

// The focus mark goes to the next cell of its row, which a screen reader then reads; the selection
// stays as it is, whole rows. Without a mark the keys scroll, as the view has them do.
bool ListControlKeys::moveAcrossRow(int step) {
    const QModelIndex current = m_view.currentIndex();
    if (!current.isValid()) {
        return false;
    }
    const int column = current.column() + step;
    if (column >= 0 && column < m_view.model()->columnCount()) {
        m_view.selectionModel()->setCurrentIndex(current.siblingAtColumn(column), QItemSelectionModel::NoUpdate);
        m_view.scrollTo(m_view.currentIndex());
    }
    return true;
}

// A double click anywhere on the list edits the current row, below the last row too. The
// first click of a double click there has already cleared the selection, so it is restored.
bool ListControlKeys::mouse(const QMouseEvent& mouse) {
    if (mouse.button() != Qt::LeftButton) {
        return false;
    }
    QItemSelectionModel* selection = m_view.selectionModel();
    const bool onRow = m_view.indexAt(mouse.position().toPoint()).isValid();
    if (mouse.type() == QEvent::MouseButtonPress) {
        m_selectionBeforeEmptyClick = onRow ? QItemSelection() : selection->selection();
        return false;
    }
    if (!onRow && selection->selection().isEmpty()) {
        selection->select(m_selectionBeforeEmptyClick, QItemSelectionModel::ClearAndSelect);
    }
    m_selectionBeforeEmptyClick = {};
    m_doubleClick();
    return true;
}

} // namespace trenvik
