#include "cli/JsonFormat.h"

#include "cli/ExitStatus.h"
#include "cli/Utf8Text.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <string_view>

namespace trenvik::cli {

namespace {

[[noreturn]] void Refuse(const QString& problem) {
    throw CliError(ExitStatus::BadInput, QStringLiteral("JSON: %1").arg(problem));
}

bool ContinuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Names the place of a byte offset as an editor shows it: line and character, counted from 1.
[[noreturn]] void RefuseAt(const QByteArray& json, qsizetype offset, const QString& reason) {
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
    return QStringLiteral("正しくありません");
}

// Qt takes any escaped character as itself ("\q" as "q"); JSON allows only these after a backslash.
void RefuseBadEscapes(const QByteArray& json) {
    constexpr std::string_view Escapable = "\"\\/bfnrtu";
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        if (json[i] == '"') {
            inString = !inString;
        } else if (inString && json[i] == '\\' && i + 1 < json.size()) {
            if (Escapable.find(json[i + 1]) == std::string_view::npos) {
                qsizetype end = i + 2;
                while (end < json.size() && ContinuesCharacter(json[end])) {
                    ++end;
                }
                RefuseAt(json, i,
                         QStringLiteral("正しくないエスケープ %1 があります")
                             .arg(QString::fromUtf8(json.sliced(i, end - i))));
            }
            ++i;
        }
    }
}

} // namespace

void JsonWriter::write(const QStringList& record, std::string& out) {
    out.append(m_any ? "," : "[").append(m_lineEnd);
    m_any = true;
    const QByteArray array = QJsonDocument(QJsonArray::fromStringList(record)).toJson(QJsonDocument::Compact);
    out.append(array.constData(), static_cast<std::size_t>(array.size()));
}

void JsonWriter::finish(std::string& out) {
    if (m_any) {
        out.append(m_lineEnd).append("]");
    } else {
        out.append("[]");
    }
    out.append(m_lineEnd);
}

TextTable ReadJson(std::string_view utf8) {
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
    const QJsonArray records = document.array();
    TextTable table;
    for (qsizetype r = 0; r < records.size(); ++r) {
        if (!records[r].isArray()) {
            Refuse(QStringLiteral("レコード%1が配列ではありません").arg(r + 1));
        }
        const QJsonArray fields = records[r].toArray();
        QStringList record;
        for (qsizetype f = 0; f < fields.size(); ++f) {
            if (!fields[f].isString()) {
                Refuse(QStringLiteral("レコード%1のフィールド%2が文字列ではありません").arg(r + 1).arg(f + 1));
            }
            record.append(fields[f].toString());
        }
        table.append(record);
    }
    return table;
}

} // namespace trenvik::cli
