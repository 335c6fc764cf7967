/*
 * Builds one heading per field, in the order given, by converting its caption to code page bytes
 * and then to output text.
 */
#include "cli/Headings.h"

#include "cli/TextEncoding.h"
#include "core/CodePage.h"

namespace trenvik::cli {

QStringList HeadingsOf(const std::optional<std::vector<Field>>& fields, Encoding encoding) {
    QStringList headings;
    for (const Field field : fields ? *fields : std::vector<Field>(AllFields.begin(), AllFields.end())) {
        const std::string_view caption = NamesOf(field).listCaption;
        const QString text = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
        // A caption that does not convert still adds an entry, so headings stay aligned with their
        // columns.
        headings.append(OutputText(CodePage::ToBytes(text).value_or(std::string()), encoding));
    }
    return headings;
}

} // namespace trenvik::cli
