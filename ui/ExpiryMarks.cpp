/*
 * Turns the date text of each row into a Julian day once and answers how many days are left from
 * that. fill and note pass texts to remember, which files each in the shard its hash picks, as a
 * date or as something else. daysLeft looks the text up and subtracts today; state, foreground and
 * toolTip build on it. Since the stored days do not depend on today within a year, setToday
 * converts again only when the year changes.
 */
#include "ui/ExpiryMarks.h"

#include "core/DateLocale.h"
#include "core/ExpiryDate.h"
#include "core/Settings.h"
#include "store/RecordRow.h"
#include "store/WorkerPool.h"

#include <QColor>

#include <algorithm>
#include <cstdint>
#include <future>

namespace trenvik {

namespace {

// Dark enough for the list's white and the window's pale green; a selected row takes
// the highlight's own text colour instead.
const QColor ExpiredColour(0xB0, 0x00, 0x00);
const QColor SoonColour(0x9A, 0x52, 0x00);
// Far longer than any date a locale writes: not worth a copy, and never a date.
constexpr std::size_t LongestDate = 64;
constexpr std::size_t ReadInParallelFrom = 4096;
// Marks a row whose text is too long to keep; it matches no shard, as their numbers run from 0 to
// 15.
constexpr std::uint8_t NoShard = 0xFF;

// Waits for every job of running, giving what the first that failed threw.
void WaitFor(std::vector<std::future<void>>& running) {
    // All jobs must have ended before the first get() may throw: they work through references to
    // fill's locals, which the exception would destroy under those still running.
    for (std::future<void>& job : running) {
        job.wait();
    }
    for (std::future<void>& job : running) {
        job.get();
    }
    running.clear();
}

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
        for (Shard& shard : m_shards) {
            // remember skips a text its shard already has, so the shard is emptied and refilled
            // from the old contents. Texts that were no date go through again too, as the new year
            // may make them one.
            Shard before = std::move(shard);
            shard = {};
            for (const auto& [text, day] : before.dates) {
                remember(shard, text, m_locale, m_today);
            }
            for (const std::string& text : before.others) {
                remember(shard, text, m_locale, m_today);
            }
        }
    }
    return true;
}

void ExpiryMarks::fill(const std::vector<RecordRow>& rows) {
    // Only the locale is renewed here; the texts are read against the day already held in m_today.
    m_locale = DateLocale();
    m_shards = {};
    // A list of a few thousand rows is read sooner than the threads would start.
    if (rows.size() < ReadInParallelFrom) {
        for (const RecordRow& row : rows) {
            note(row);
        }
        return;
    }
    WorkerPool pool(std::min(CodecThreads(), static_cast<unsigned>(Shards)));
    // Each row's shard, found in pieces of the rows at once; then each shard takes its texts.
    std::vector<std::uint8_t> shards(rows.size());
    const std::size_t pieces = std::max<std::size_t>(1, std::min<std::size_t>(CodecThreads(), rows.size()));
    std::vector<std::future<void>> running;
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        running.push_back(pool.run([&, piece] {
            // Each piece ends where the next begins, without gap or overlap: 10000 rows in 3
            // pieces end at 3333, 6666 and 10000.
            const std::size_t end = rows.size() * (piece + 1) / pieces;
            for (std::size_t i = rows.size() * piece / pieces; i < end; ++i) {
                const std::string_view text = rows[i].field(m_dateField);
                shards[i] = text.size() > LongestDate ? NoShard : static_cast<std::uint8_t>(shardOf(text));
            }
        }));
    }
    WaitFor(running);
    for (std::size_t shard = 0; shard < Shards; ++shard) {
        // Each job goes through all the rows but writes to its own shard only, so the maps need no
        // lock. The shard numbers are complete by now and are just read.
        running.push_back(pool.run([&, shard, locale = m_locale, today = m_today] {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (shards[i] == shard) {
                    remember(m_shards[shard], rows[i].field(m_dateField), locale, today);
                }
            }
        }));
    }
    WaitFor(running);
}

void ExpiryMarks::note(const RecordRow& row) {
    const std::string_view text = row.field(m_dateField);
    if (text.size() <= LongestDate) {
        remember(m_shards[shardOf(text)], text, m_locale, m_today);
    }
}

void ExpiryMarks::remember(Shard& shard, std::string_view text, const QLocale& locale, const QDate& today) {
    if (shard.dates.find(text) != shard.dates.end() || shard.others.find(text) != shard.others.end()) {
        return;
    }
    if (const std::optional<qint64> day = ExpiryDay(text, locale, today)) {
        shard.dates.emplace(text, *day);
    } else {
        shard.others.emplace(text);
    }
}

std::optional<qint64> ExpiryMarks::daysLeft(const RecordRow& row) const {
    const std::string_view text = row.field(m_dateField);
    const Shard& shard = m_shards[shardOf(text)];
    const auto found = shard.dates.find(text);
    // A text that is no date, was too long to keep or was never noted ends here alike.
    if (found == shard.dates.end()) {
        return std::nullopt;
    }
    return found->second - m_today.toJulianDay();
}

ExpiryMarks::State ExpiryMarks::state(const RecordRow& row) const {
    const auto days = daysLeft(row);
    // With a warning period of 30 days, 31 left gives None, 30 and 0 give Soon, and -1 gives
    // Expired.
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
