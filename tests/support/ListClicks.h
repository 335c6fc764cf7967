#pragma once

#include <Qt>

class QTreeView;

// Clicks on a list as a user would: a row (scrolled into view first) and a heading.
void ClickListRow(QTreeView* view, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void ClickListHeading(QTreeView* view, int column);
