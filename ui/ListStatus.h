#pragma once

#include <QString>
#include <QTime>

#include <optional>

namespace trenvik {

class ExpiryMarks;
class RecordTable;

// What the status line below the list's buttons tells: how many records there are and how many
// of them have run out or soon will, whether only those are shown, and when the table was saved.
struct ListStatus {
    int rows = 0;
    int expired = 0;
    int soon = 0;
    int warningDays = 0;
    bool expiryView = false;
    // Saved since the last change, at this time.
    std::optional<QTime> savedAt;

    QString text() const;
};

// The counts of the whole table, whatever the list shows.
ListStatus CountStatus(const RecordTable& table, const ExpiryMarks& expiry);

} // namespace trenvik
