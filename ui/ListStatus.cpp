#include "ui/ListStatus.h"

#include "core/RecordTable.h"
#include "ui/ExpiryMarks.h"

#include <QLocale>
#include <QStringList>

namespace trenvik {

QString ListStatus::text() const {
    // Grouped by thousands whatever the user's locale, as the Japanese text around it expects.
    const QLocale numbers(QLocale::Japanese, QLocale::Japan);
    QString line = QStringLiteral("%1件　期限切れ %2件・%3日以内 %4件")
                       .arg(numbers.toString(rows), numbers.toString(expired), QString::number(warningDays),
                            numbers.toString(soon));
    // The rest goes on a line of its own, so that neither is cut at the window's width.
    QStringList more;
    if (expiryView) {
        more << QStringLiteral("期限切れ・%1日以内のみ表示中 (Ctrl+E)").arg(warningDays);
    }
    if (savedAt) {
        more << QStringLiteral("保存しました (%1)").arg(savedAt->toString(QStringLiteral("HH:mm")));
    }
    if (!more.isEmpty()) {
        line += QLatin1Char('\n') + more.join(QStringLiteral("　"));
    }
    return line;
}

ListStatus CountStatus(const RecordTable& table, const ExpiryMarks& expiry) {
    ListStatus status;
    status.rows = table.rowCount();
    status.warningDays = expiry.warningDays();
    for (int row = 0; row < status.rows; ++row) {
        switch (expiry.state(table.row(row))) {
        case ExpiryMarks::State::Expired:
            ++status.expired;
            break;
        case ExpiryMarks::State::Soon:
            ++status.soon;
            break;
        case ExpiryMarks::State::None:
            break;
        }
    }
    return status;
}

} // namespace trenvik
