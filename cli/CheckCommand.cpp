#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/PasswordInput.h"
#include "cli/StoreAccess.h"
#include "cli/StoreRecords.h"
#include "core/CodePage.h"
#include "store/RecordLine.h"

#include <cstddef>
#include <vector>

namespace trenvik::cli {

namespace {

// Something odd about one record, worth a warning.
struct Oddity {
    enum class Kind { FieldCount, NotCodePage } kind;
    std::size_t record; // counted from 1
    std::size_t line;   // counted from 1
    // How many fields the record has (FieldCount), or which field it is, from 1 (NotCodePage).
    std::size_t number;
};

QString WarningOf(const Oddity& oddity) {
    const QString where = QStringLiteral("レコード%1（%2行目）").arg(oddity.record).arg(oddity.line);
    switch (oddity.kind) {
    case Oddity::Kind::FieldCount:
        break;
    case Oddity::Kind::NotCodePage:
        return QStringLiteral("%1のフィールド%2はコードページ932として正しくありません").arg(where).arg(oddity.number);
    }
    return QStringLiteral("%1のフィールドが%2個です（%3個ではありません）")
        .arg(where)
        .arg(oddity.number)
        .arg(FieldCount);
}

} // namespace

void RunCheck(const Invocation& invocation) {
    OpenStore store(invocation.store);
    RequireStore(store);
    // Each line is looked at as it is read; the warnings wait until the store has been read whole,
    // so that a store found damaged part way only says so.
    std::vector<Oddity> oddities;
    std::size_t line = 0;
    std::size_t records = 0;
    LineFields reader;
    ReadStore(store, AskPassword(invocation), [&](std::string_view text) {
        ++line;
        if (text.empty()) {
            return;
        }
        ++records;
        if (const std::size_t count = RecordLine::fieldCount(text); count != FieldCount) {
            oddities.push_back({Oddity::Kind::FieldCount, records, line, count});
        }
        // Quotes and commas are never part of a double-byte character, so a line is valid code page
        // 932 exactly when all its fields are: only a line that is not is taken apart.
        if (CodePage::IsValid(text)) {
            return;
        }
        const std::span<const std::string_view> fields = reader.fields(text);
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (!CodePage::IsValid(fields[f])) {
                oddities.push_back({Oddity::Kind::NotCodePage, records, line, f + 1});
            }
        }
    });
    for (const Oddity& oddity : oddities) {
        PrintWarning(WarningOf(oddity));
    }
    const QString count = invocation.countOnly ? QStringLiteral("%1\n") : QStringLiteral("レコード数: %1\n");
    WriteData(count.arg(records).toStdString());
}

} // namespace trenvik::cli
