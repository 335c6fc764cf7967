#pragma once

#include <QString>

class QHeaderView;
class QHelpEvent;
class QStyleOptionViewItem;
class QWidget;

namespace trenvik {

// Whether the text of a cell drawn with option (its text and rectangle set) is cut for want of
// width, so that only part of it shows.
bool IsCutInCell(const QStyleOptionViewItem& option, const QWidget* view);

// Answers a tooltip event on header: the whole heading under the pointer where its column is
// too narrow for it, no tooltip where it shows whole.
void TipCutHeading(QHeaderView& header, const QHelpEvent& event);

// text, or as much of it as a screen can show, for a tooltip.
QString UpToAScreen(const QString& text);

} // namespace trenvik
