#pragma once

#include <QItemSelection>
#include <QObject>

#include <functional>

class QKeyEvent;
class QMouseEvent;
class QTreeView;

namespace trenvik {

// The keys and mouse of the platform's report-style list control, where Qt's view does otherwise:
// the copy on Ctrl+C's release, the first row taken by keys while no row has the focus mark, Left
// and Right moving the focus mark across the cells of the row with the whole row kept selected,
// and a double click anywhere on the list.
class ListControlKeys final : public QObject {
public:
    ListControlKeys(QTreeView& view, std::function<void()> copy, std::function<void()> doubleClick);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool key(const QKeyEvent& key);
    bool moveAcrossRow(int step);
    bool mouse(const QMouseEvent& mouse);

    QTreeView& m_view;
    // What the events come to, compared by address alone: they still come while the view goes.
    const QObject* m_viewObject;
    const QObject* m_viewport;
    std::function<void()> m_copy;
    std::function<void()> m_doubleClick;
    // What a click below the rows cleared, for the double click it may begin.
    QItemSelection m_selectionBeforeEmptyClick;
};

} // namespace trenvik
