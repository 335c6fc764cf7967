/*
 * Decides how a list cell is coloured and what its tooltip says. initStyleOption lets the base
 * class fill the option from the model, then, for a selected cell, hands the model's foreground on
 * as the highlighted text if it can be read there. helpEvent fills an option the same way to learn
 * the cell's text, then joins the model's own tooltip and the text the column cuts.
 */
#include "ui/ExpiryItemDelegate.h"

#include "ui/CutTextTips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace trenvik {

namespace {

constexpr double ReadableContrast = 4.5;

double RelativeLuminance(const QColor& colour) {
    const auto linear = [](float channel) {
        // Undoes the sRGB gamma: a channel of 0.5 gives about 0.214, so a mid grey counts for far
        // less than half of white.
        return channel <= 0.03928f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a) + 0.05;
    const double lb = RelativeLuminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

void ExpiryItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!option->state.testFlag(QStyle::State_Selected)) {
        return;
    }
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (!foreground.canConvert<QColor>()) {
        return;
    }
    // The colour group the style paints the item with.
    QPalette::ColorGroup group = option->state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    // An enabled item in a window that is not active is painted from the Inactive group, whose
    // highlight may differ from the Normal one.
    if (group == QPalette::Normal && !option->state.testFlag(QStyle::State_Active)) {
        group = QPalette::Inactive;
    }
    const QColor colour = foreground.value<QColor>();
    if (ContrastRatio(colour, option->palette.color(group, QPalette::Highlight)) >= ReadableContrast) {
        option->palette.setColor(group, QPalette::HighlightedText, colour);
    }
}

bool ExpiryItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    QString tip = index.data(Qt::ToolTipRole).toString();
    if (IsCutInCell(cell, view)) {
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + UpToAScreen(cell.text);
    }
    if (tip.isEmpty()) {
        // Takes away a tip still showing for another cell.
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(event->globalPos(), tip, view->viewport(), view->visualRect(index));
    return true;
}

} // namespace trenvik
