/*
 * Decides when a cell or heading is too narrow for its text and prepares the full text for a
 * tooltip. Both width checks rebuild the style's own margins, and both shortening functions stop
 * at ScreenCharacters and add an ellipsis.
 */
#include "ui/CutTextTips.h"

#include "core/CodePage.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>

namespace trenvik {
namespace {

// More than a screen of tooltip lines holds, at any usual width.
constexpr qsizetype ScreenCharacters = 4000;

} // namespace

bool IsCutInCell(const QStyleOptionViewItem& option, const QWidget* view) {
    const QStyle* style = view->style();
    // The style keeps this margin on both sides of a cell's text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
    // With a text rectangle of 100 and a margin of 3, text up to 94 wide fits and 95 is cut.
    return option.fontMetrics.horizontalAdvance(option.text) > textRect.width() - 2 * margin;
}

void TipCutHeading(QHeaderView& header, const QHelpEvent& event) {
    const int section = header.logicalIndexAt(event.pos());
    const QString text = section < 0 ? QString() : header.model()->headerData(section, header.orientation()).toString();
    const QStyle* style = header.style();
    int needed = header.fontMetrics().horizontalAdvance(text) + 2 * style->pixelMetric(QStyle::PM_HeaderMargin);
    // The sort arrow takes room from the text, but only in the section that shows it.
    if (header.isSortIndicatorShown() && header.sortIndicatorSection() == section) {
        needed += style->pixelMetric(QStyle::PM_HeaderMarkSize) + style->pixelMetric(QStyle::PM_HeaderMargin);
    }
    // A negative section means the pointer is past the last heading; an old tooltip is hidden
    // there too.
    if (section < 0 || needed <= header.sectionSize(section)) {
        QToolTip::hideText();
        return;
    }
    // Limits the tooltip to this heading, so it goes when the pointer moves to the next one.
    const QRect place(header.sectionViewportPosition(section), 0, header.sectionSize(section), header.height());
    QToolTip::showText(event.globalPos(), UpToAScreen(text), header.viewport(), place);
}

QString UpToAScreen(const QString& text) {
    return text.size() <= ScreenCharacters ? text : text.left(ScreenCharacters) + QStringLiteral("…");
}

// Finds the cut in the bytes first, so a long field is not decoded whole, and steps over two-byte
// characters so that none is split.
QString ScreenfulOf(std::string_view bytes) {
    std::size_t end = 0;
    for (qsizetype characters = 0; end < bytes.size() && characters < ScreenCharacters; ++characters) {
        end += CodePage::IsLeadByte(static_cast<unsigned char>(bytes[end])) ? 2 : 1;
    }
    // A lead byte standing last carries end one past the size, hence >= and not ==.
    if (end >= bytes.size()) {
        return CodePage::ToUnicode(bytes);
    }
    return CodePage::ToUnicode(bytes.substr(0, end)) + QStringLiteral("…");
}

} // namespace trenvik
