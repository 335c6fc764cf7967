/*
 * Lists the records whose expiry date falls before a limit, oldest first, and reports those whose
 * date could not be read. SelectExpiring does the choosing from its arguments alone, without the
 * clock or environment, while RunExpiring reads the store, supplies defaults for date and locale
 * and writes the result.
 */
#include "cli/ExpiringCommand.h"

#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/PasswordInput.h"
#include "cli/RecordExchange.h"
#include "cli/StoreAccess.h"
#include "core/CodePage.h"
#include "core/DateLocale.h"
#include "core/ExpiryDate.h"
#include "store/RecordLine.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace trenvik::cli {

ExpiringRecords SelectExpiring(const StringList& lines, const QDate& today, int days, const QLocale& locale) {
    struct Dated {
        qint64 day;
        std::size_t line;
    };
    constexpr std::size_t DateField = IndexOf(Field::Date);
    std::vector<Dated> listed;
    ExpiringRecords result;
    // Days are compared as Julian day numbers, and the limit itself is excluded: with today
    // 2027-01-01 and 30 days, January 30 is listed and January 31 is not.
    const qint64 limit = today.toJulianDay() + days;
    // In store order, not the list's: records expiring on one day are listed as the store has them.
    LineFields reader;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        if (lines[line].empty()) {
            continue;
        }
        const std::span<const std::string_view> fields = reader.fields(lines[line]);
        // A record too short to have a date field is treated as having an empty one.
        const std::string_view field = DateField < fields.size() ? fields[DateField] : std::string_view();
        const std::optional<qint64> day = ExpiryDay(field, locale, today);
        if (!day) {
            result.undated.emplace_back(fields.empty() ? std::string_view() : fields.front());
        } else if (*day < limit) {
            listed.push_back({*day, line});
        }
    }
    // Stability is what keeps records of the same day in store order.
    std::stable_sort(listed.begin(), listed.end(), [](const Dated& a, const Dated& b) { return a.day < b.day; });
    result.lines.reserve(listed.size());
    for (const Dated& d : listed) {
        result.lines.push_back(lines[d.line]);
    }
    return result;
}

namespace {

// Every field but the password, which a list for a mail or a screen has no need of.
std::vector<Field> FieldsWithoutPassword() {
    std::vector<Field> fields(AllFields.begin(), AllFields.end());
    std::erase(fields, Field::Pass);
    return fields;
}

} // namespace

void RunExpiring(const Invocation& invocation) {
    OpenStore store(invocation.store);
    RequireStore(store);
    const StringList lines = ReadStore(store, AskPassword(invocation));
    const ExpiringRecords expiring = SelectExpiring(lines, invocation.today.value_or(QDate::currentDate()),
                                                    invocation.days, invocation.locale.value_or(DateLocale()));
    // These views borrow from expiring.lines, which has to live until the export is done.
    const std::vector<std::string_view> listed(expiring.lines.begin(), expiring.lines.end());
    ExportRecords(OutputOf(invocation, FieldsWithoutPassword()), listed);
    // Checked only after the export, so the readable records are already written when the error
    // sets the exit status.
    if (!expiring.undated.empty()) {
        QStringList ids;
        for (const std::string& id : expiring.undated) {
            ids.append(CodePage::ToUnicode(id));
        }
        throw CliError(
            ExitStatus::UnreadDates,
            QStringLiteral("有効期限を日付として読めないレコードが%1件あり、一覧に含めていません（DBID: %2）")
                .arg(expiring.undated.size())
                .arg(ids.join(QStringLiteral(", "))));
    }
}

} // namespace trenvik::cli
