#include "ui/ExpiryMarks.h"

#include "core/DateLocale.h"
#include "core/ExpiryDate.h"
#include "core/Settings.h"
#include "store/RecordRow.h"

#include <QColor>

namespace trenvik {

namespace {

// Dark enough for the list's white and the window's pale green; a selected row takes
// the highlight's own text colour instead.
const QColor ExpiredColour(0xB0, 0x00, 0x00);
const QColor SoonColour(0x9A, 0x52, 0x00);
constexpr std::size_t LongestDate = 64;

} // namespace

ExpiryMarks::ExpiryMarks(std::size_t dateField)
    : m_dateField(dateField), m_warningDays(ProgramSettings().expiryWarningDays), m_locale(DateLocale()),
      m_today(QDate::currentDate()) {}

bool ExpiryMarks::setToday(const QDate& today) {
    if (today == m_today) {
        return false;
    }
    const bool newYear = today.year() != m_today.year();
    m_today = today;
    if (newYear) {
        for (auto& [text, day] : m_days) {
            day = ExpiryDay(text, m_locale, m_today);
        }
    }
    return true;
}

void ExpiryMarks::fill(const std::vector<RecordRow>& rows) {
    m_locale = DateLocale();
    m_days.clear();
    for (const auto& row : rows) {
        remember(row.field(m_dateField));
    }
}

void ExpiryMarks::note(const RecordRow& row) {
    remember(row.field(m_dateField));
}

void ExpiryMarks::remember(std::string_view text) {
    // Far longer than any date a locale writes: not worth a copy, and never a date.
    if (text.size() > LongestDate || m_days.find(text) != m_days.end()) {
        return;
    }
    m_days.emplace(text, ExpiryDay(text, m_locale, m_today));
}

std::optional<qint64> ExpiryMarks::daysLeft(const RecordRow& row) const {
    const auto found = m_days.find(row.field(m_dateField));
    if (found == m_days.end() || !found->second) {
        return std::nullopt;
    }
    return *found->second - m_today.toJulianDay();
}

ExpiryMarks::State ExpiryMarks::state(const RecordRow& row) const {
    const auto days = daysLeft(row);
    if (!days || *days > m_warningDays) {
        return State::None;
    }
    return *days < 0 ? State::Expired : State::Soon;
}

QVariant ExpiryMarks::foreground(const RecordRow& row) const {
    switch (state(row)) {
    case State::Expired:
        return ExpiredColour;
    case State::Soon:
        return SoonColour;
    case State::None:
        break;
    }
    return {};
}

QVariant ExpiryMarks::toolTip(const RecordRow& row) const {
    const auto days = daysLeft(row);
    if (!days || *days > m_warningDays) {
        return {};
    }
    if (*days < 0) {
        return QStringLiteral("期限切れ (%1日経過)").arg(-*days);
    }
    if (*days == 0) {
        return QStringLiteral("期限は今日です");
    }
    return QStringLiteral("期限まであと%1日").arg(*days);
}

} // namespace trenvik
