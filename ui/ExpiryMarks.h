#pragma once

#include <QDate>
#include <QLocale>
#include <QVariant>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace trenvik {

class RecordRow;

// How near each row's expiry date is, for the list to colour the row and explain it in
// a tooltip. Every date text is converted once, when the list is filled or a row is
// written, and remembered: painting only looks it up. Kept by text rather than by row,
// so sorting and moving rows cannot put a mark on the wrong one.
class ExpiryMarks {
public:
    enum class State { None, Expired, Soon };

    // A date as many days ahead as the settings' warning period, or nearer, counts as expiring soon.
    explicit ExpiryMarks(std::size_t dateField);

    // Returns whether the day changed; a new year converts the dates again, since
    // two-digit years and dates without a year are read against it.
    bool setToday(const QDate& today);
    const QDate& today() const { return m_today; }
    // Forgets every date and converts those of rows, under the locale the program works in.
    void fill(const std::vector<RecordRow>& rows);
    // A row just added or rewritten.
    void note(const RecordRow& row);

    // Days from today to the row's expiry date (negative once passed); none when it is no date.
    std::optional<qint64> daysLeft(const RecordRow& row) const;
    State state(const RecordRow& row) const;
    int warningDays() const { return m_warningDays; }
    // The row's text colour, or nothing for a row drawn as every row is.
    QVariant foreground(const RecordRow& row) const;
    // What the date cell says about the date, or nothing.
    QVariant toolTip(const RecordRow& row) const;

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };

    // The texts are split by their hash, so that a large store's are converted on several
    // threads at once, each shard on one. Those that are dates are kept apart from the rest,
    // which the list's many lookups need not pass through.
    struct Shard {
        std::unordered_map<std::string, qint64, TextHash, std::equal_to<>> dates; // the Julian day of each
        std::unordered_set<std::string, TextHash, std::equal_to<>> others;
    };
    static constexpr std::size_t Shards = 16;
    static std::size_t shardOf(std::string_view text) { return TextHash{}(text) % Shards; }

    static void remember(Shard& shard, std::string_view text, const QLocale& locale, const QDate& today);

    std::size_t m_dateField;
    int m_warningDays;
    QLocale m_locale;
    QDate m_today;
    // Every date text seen.
    std::array<Shard, Shards> m_shards;
};

} // namespace trenvik
