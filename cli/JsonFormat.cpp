#include "JsonFormat.h"

#include "ExitStatus.h"
#include "Utf8Text.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace trenvik::cli {

namespace {

[[noreturn]] void refuse(const QString& problem) {
    throw CliError(ExitStatus::BadInput, QStringLiteral("JSON: %1").arg(problem));
}

} // namespace

std::string writeJson(const TextTable& table) {
    QByteArray out("[");
    for (qsizetype r = 0; r < table.size(); ++r) {
        out += r == 0 ? "\n" : ",\n";
        out += QJsonDocument(QJsonArray::fromStringList(table[r])).toJson(QJsonDocument::Compact);
    }
    out += table.isEmpty() ? "]\n" : "\n]\n";
    return out.toStdString();
}

TextTable readJson(std::string_view utf8) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(inputText(utf8).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        refuse(QStringLiteral("読み取れません（位置 %1）: %2").arg(error.offset).arg(error.errorString()));
    }
    if (!document.isArray()) {
        refuse(QStringLiteral("全体がレコードの配列ではありません"));
    }
    const QJsonArray records = document.array();
    TextTable table;
    for (qsizetype r = 0; r < records.size(); ++r) {
        if (!records[r].isArray()) {
            refuse(QStringLiteral("レコード%1が配列ではありません").arg(r + 1));
        }
        const QJsonArray fields = records[r].toArray();
        QStringList record;
        for (qsizetype f = 0; f < fields.size(); ++f) {
            if (!fields[f].isString()) {
                refuse(QStringLiteral("レコード%1のフィールド%2が文字列ではありません").arg(r + 1).arg(f + 1));
            }
            record.append(fields[f].toString());
        }
        table.append(record);
    }
    return table;
}

} // namespace trenvik::cli
