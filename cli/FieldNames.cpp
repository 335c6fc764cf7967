/*
 * Resolves what a user types for a field into a Field, and gives the names back for output. The
 * single lookup walks AllFields in order and takes the first field with a matching name, and the
 * list lookup is built on it piece by piece. The local table is indexed by IndexOf, so its rows
 * must stay in field order. Help draws on the same captions and table, so a changed name shows up
 * in both.
 */
#include "cli/FieldNames.h"

#include <QStringList>

#include <array>
#include <cstddef>

namespace trenvik::cli {

namespace {

// The README's names for the fields, in field order; the first of each is the one help shows.
constexpr std::array<std::array<std::string_view, 2>, FieldCount> EnglishNames = {{
    {"id", "dbid"},
    {"registrant", "entry"},
    {"software", "softname"},
    {"user-id", "userid"},
    {"password", "pass"},
    {"expiry", "date"},
    {"count", "count"},
    {"host", "hostname"},
}};

// Folds A to Z and nothing else, so bytes of a multi-byte UTF-8 character are compared exactly and
// no locale plays a part.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<Field> FieldNamed(std::string_view name) {
    for (const Field field : AllFields) {
        const std::size_t i = IndexOf(field);
        // The caption has to match byte for byte. The number test takes a single character: index
        // 0 answers to "1" and index 7 to "8".
        const bool named = name == NamesOf(field).listCaption || SameIgnoringAsciiCase(name, NamesOf(field).control) ||
                           SameIgnoringAsciiCase(name, EnglishNames[i][0]) ||
                           SameIgnoringAsciiCase(name, EnglishNames[i][1]) ||
                           (name.size() == 1 && name[0] == static_cast<char>('1' + i));
        if (named) {
            return field;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<Field>> FieldsNamed(std::string_view list) {
    std::vector<Field> fields;
    for (;;) {
        const std::size_t comma = list.find(',');
        // With no comma left, substr(0, npos) takes the whole rest. Pieces are not trimmed, so
        // "id, host" looks up " host" with its blank, and one unknown piece refuses the whole
        // list.
        const std::optional<Field> field = FieldNamed(list.substr(0, comma));
        if (!field) {
            return std::nullopt;
        }
        fields.push_back(*field);
        if (comma == std::string_view::npos) {
            return fields;
        }
        list.remove_prefix(comma + 1);
    }
}

std::string_view EnglishNameOf(Field field) {
    return EnglishNames[IndexOf(field)][0];
}

QString FieldNamesHelp() {
    QStringList names;
    for (const Field field : AllFields) {
        const std::size_t i = IndexOf(field);
        names.append(QStringLiteral("%1 %2 %3")
                         .arg(i + 1)
                         .arg(QString::fromUtf8(NamesOf(field).listCaption.data(),
                                                static_cast<qsizetype>(NamesOf(field).listCaption.size())))
                         .arg(QString::fromLatin1(EnglishNameOf(field).data(),
                                                  static_cast<qsizetype>(EnglishNameOf(field).size()))));
    }
    return names.join(QStringLiteral("、"));
}

} // namespace trenvik::cli
