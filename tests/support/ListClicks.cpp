/*
 * Turns row and column numbers into viewport points and clicks there.
 */
#include "tests/support/ListClicks.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeView>

void ClickListRow(QTreeView* view, int row, Qt::KeyboardModifiers modifiers) {
    const QModelIndex index = view->model()->index(row, 1);
    // Must come before visualRect, whose result depends on the scroll position.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
}

void ClickListHeading(QTreeView* view, int column) {
    QHeaderView* header = view->header();
    // Middle of the section: one starting at 100 and 60 wide gives 130.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}
