/*
 * Writes records as JSON text and reads JSON back into a table. The writer takes one record at a
 * time, opens the array with the first and closes it in finish, which must come once after the
 * last record. Reading goes in stages: the escapes are checked, Qt parses the text, and each
 * record becomes a row of strings. A problem at any stage throws, so no partial table is returned.
 */
#include "cli/JsonFormat.h"

#include "cli/ExitStatus.h"
#include "cli/FieldNames.h"
#include "cli/Utf8Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace trenvik::cli {

namespace {

[[noreturn]] void Refuse(const QString& problem) {
    throw CliError(ExitStatus::BadInput, QStringLiteral("JSON: %1").arg(problem));
}

// Bytes of the form 10xxxxxx continue a UTF-8 character, so leaving them out counts characters
// instead of bytes.
bool ContinuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Names the place of a byte offset as an editor shows it: line and character, counted from 1.
[[noreturn]] void RefuseAt(const QByteArray& json, qsizetype offset, const QString& reason) {
    // Keeps the view below within json even if the offset lies outside it.
    offset = std::clamp<qsizetype>(offset, 0, json.size());
    const QByteArrayView before(json.constData(), offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const auto column =
        std::count_if(before.begin() + lineStart, before.end(), [](char byte) { return !ContinuesCharacter(byte); });
    Refuse(QStringLiteral("読み取れません（%1行目、%2文字目）: %3")
               .arg(before.count('\n') + 1)
               .arg(column + 1)
               .arg(reason));
}

QString ReasonFor(QJsonParseError::ParseError error) {
    switch (error) {
    case QJsonParseError::NoError:
        break;
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("オブジェクトが閉じられていません");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("名前の後にコロンがありません");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("配列が閉じられていません");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("値の間にコンマがありません");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("正しくない値があります");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("数値の途中で終わっています");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("正しくない数値があります");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("正しくないエスケープがあります");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("UTF-8 として正しくない文字列があります");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("文字列が閉じられていません");
    case QJsonParseError::MissingObject:
        return QStringLiteral("配列もオブジェクトもありません");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("入れ子が深すぎます");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("大きすぎます");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("終わりの後に余分な文字があります");
    }
    // Reached for NoError and for a code the switch does not name, so the message has a reason in
    // these cases too.
    return QStringLiteral("正しくありません");
}

// Qt takes any escaped character as itself ("\q" as "q"); JSON allows only these after a backslash.
void RefuseBadEscapes(const QByteArray& json) {
    constexpr std::string_view Escapable = "\"\\/bfnrtu";
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        // An escaped quote does not get here, because the backslash branch steps over it; a quote
        // seen here really opens or closes a string.
        if (json[i] == '"') {
            inString = !inString;
        } else if (inString && json[i] == '\\' && i + 1 < json.size()) {
            if (Escapable.find(json[i + 1]) == std::string_view::npos) {
                // Takes in the whole escaped character so that the message does not cut it: for
                // one of three bytes, end stops at i + 4.
                qsizetype end = i + 2;
                while (end < json.size() && ContinuesCharacter(json[end])) {
                    ++end;
                }
                RefuseAt(json, i,
                         QStringLiteral("正しくないエスケープ %1 があります")
                             .arg(QString::fromUtf8(json.sliced(i, end - i))));
            }
            // Steps over the escaped character. Otherwise the second of two backslashes would
            // start an escape of its own and take the closing quote with it.
            ++i;
        }
    }
}

// A JSON string as Qt writes it: its own escapes, non-ASCII as UTF-8.
void AppendString(const QString& text, std::string& out) {
    // The string is wrapped in an array because a QJsonDocument is built from an array or an
    // object. The compact form of a one-letter string is then five bytes, and dropping the two
    // brackets leaves the three of the quoted letter.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    out.append(array.constData() + 1, static_cast<std::size_t>(array.size()) - 2);
}

QString Quoted(const QString& name) {
    return QStringLiteral("「%1」").arg(name);
}

QString Quoted(Field field) {
    const std::string_view name = EnglishNameOf(field);
    return Quoted(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

// The eight fields an object names, in field order.
QStringList FieldsOfObject(const QJsonObject& object, qsizetype record) {
    std::array<std::optional<QString>, FieldCount> fields;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QByteArray key = it.key().toUtf8();
        const std::optional<Field> field = FieldNamed(std::string_view(key.constData(), key.size()));
        if (!field) {
            Refuse(QStringLiteral("レコード%1の%2はフィールドの名前ではありません（%3）")
                       .arg(record + 1)
                       .arg(Quoted(it.key()), FieldNamesHelp()));
        }
        if (!it.value().isString()) {
            Refuse(QStringLiteral("レコード%1の%2が文字列ではありません").arg(record + 1).arg(Quoted(it.key())));
        }
        // Checked by field, not by key, since two different keys such as "id" and "dbid" can mean
        // the same field.
        if (fields[IndexOf(*field)]) {
            Refuse(QStringLiteral("レコード%1は%2を二度名付けています").arg(record + 1).arg(Quoted(*field)));
        }
        fields[IndexOf(*field)] = it.value().toString();
    }
    QStringList result;
    for (const Field field : AllFields) {
        // Walking AllFields gives field order whatever order the object had, and refusing a gap
        // ensures that the row has FieldCount entries.
        if (!fields[IndexOf(field)]) {
            Refuse(QStringLiteral("レコード%1に%2がありません").arg(record + 1).arg(Quoted(field)));
        }
        result.append(*fields[IndexOf(field)]);
    }
    return result;
}

// Takes any number of fields, so a row may come out shorter or longer than eight.
QStringList FieldsOfArray(const QJsonArray& fields, qsizetype record) {
    QStringList result;
    for (qsizetype f = 0; f < fields.size(); ++f) {
        if (!fields[f].isString()) {
            Refuse(QStringLiteral("レコード%1のフィールド%2が文字列ではありません").arg(record + 1).arg(f + 1));
        }
        result.append(fields[f].toString());
    }
    return result;
}

} // namespace

void JsonWriter::write(const QStringList& record, std::string& out) {
    // The separator goes in front of a record, so no comma is left after the last one: the first
    // call writes "[", later calls write ",".
    out.append(m_any ? "," : "[").append(m_lineEnd).append("{");
    m_any = true;
    for (qsizetype i = 0; i < record.size(); ++i) {
        out.append(i > 0 ? ",\"" : "\"").append(keyOf(static_cast<std::size_t>(i))).append("\":");
        AppendString(record[i], out);
    }
    out.append("}");
}

// With chosen fields, column is an index into m_fields, so a record must not have more entries
// than were chosen. Without them, column 0 gives the first field's English name and column 8 gives
// the key "9".
std::string JsonWriter::keyOf(std::size_t column) const {
    if (m_fields) {
        return std::string(EnglishNameOf((*m_fields)[column]));
    }
    return column < FieldCount ? std::string(EnglishNameOf(AllFields[column])) : std::to_string(column + 1);
}

void JsonWriter::finish(std::string& out) {
    if (m_any) {
        out.append(m_lineEnd).append("]");
    } else {
        // No record has opened the array, so both brackets are written here and the output is
        // still valid JSON.
        out.append("[]");
    }
    out.append(m_lineEnd);
}

TextTable ReadJson(std::string_view utf8) {
    // Error offsets count in this converted copy, so RefuseAt must be given json and not the
    // original bytes.
    const QByteArray json = InputText(utf8).toUtf8();
    RefuseBadEscapes(json);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        RefuseAt(json, error.offset, ReasonFor(error.error));
    }
    if (!document.isArray()) {
        Refuse(QStringLiteral("全体がレコードの配列ではありません"));
    }
    // An empty array gives an empty table and is no error here.
    const QJsonArray records = document.array();
    TextTable table;
    for (qsizetype r = 0; r < records.size(); ++r) {
        if (records[r].isObject()) {
            table.append(FieldsOfObject(records[r].toObject(), r));
        } else if (records[r].isArray()) {
            table.append(FieldsOfArray(records[r].toArray(), r));
        } else {
            Refuse(QStringLiteral("レコード%1がオブジェクトでも配列でもありません").arg(r + 1));
        }
    }
    return table;
}

} // namespace trenvik::cli
