#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace trenvik {

// The eight fields of a record, in the order of the list's columns, of every stored line, of
// the edit dialog's boxes and of the search window's choices.
enum class Field { DBID, Entry, SoftName, UserID, Pass, Date, Count, HostName };

inline constexpr std::size_t FieldCount = 8;

inline constexpr std::array<Field, FieldCount> AllFields = {
    Field::DBID, Field::Entry, Field::SoftName, Field::UserID, Field::Pass, Field::Date, Field::Count, Field::HostName};

constexpr std::size_t IndexOf(Field field) {
    return static_cast<std::size_t>(field);
}

// What names a field, UTF-8.
struct FieldNames {
    // In the names of the controls that show it: Edit_DBID, RadioButton_DBID.
    std::string_view control;
    // The list's column heading, also the search window's choice.
    std::string_view listCaption;
    // The edit dialog's label, which names the software in full.
    std::string_view editCaption;
};

inline constexpr std::array<FieldNames, FieldCount> FieldNamesTable = {{
    {"DBID", "DBID", "DBID"},
    {"Entry", "登録者名", "登録者名"},
    {"SoftName", "ソフト名", "ソフトウェア名"},
    {"UserID", "ユーザーID", "ユーザーID"},
    {"Pass", "パスワード", "パスワード"},
    {"Date", "有効期限", "有効期限"},
    {"Count", "有効回数", "有効回数"},
    {"HostName", "ホスト名", "ホスト名"},
}};

constexpr const FieldNames& NamesOf(Field field) {
    return FieldNamesTable[IndexOf(field)];
}

} // namespace trenvik
