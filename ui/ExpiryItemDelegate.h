#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace trenvik {

// WCAG's contrast ratio of two colours: 1 for equal ones, 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b);

// Shows a cell's whole text as its tooltip where the column cuts it, after the expiry message
// a date may have. Keeps a marked row's colour on the selection wherever the highlight lets it be read:
// the list draws its selection white while it lacks the focus, and there a row that
// lost its colour would look unmarked. On a dark highlight the highlight's text colour stays.
class ExpiryItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace trenvik
