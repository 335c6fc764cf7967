/*
 * Turns the UTF-8 literals of tests into the bytes a store holds, each step using the one before:
 * text to code page bytes, fields to a record, a record to a line. Text the code page cannot hold
 * is reported as a failure and goes on as an empty string.
 */
#include "tests/support/RecordText.h"

#include "core/CodePage.h"

#include <gtest/gtest.h>

#include <optional>

std::string Cp932(std::string_view utf8) {
    const std::optional<std::string> bytes =
        trenvik::CodePage::ToBytes(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    EXPECT_TRUE(bytes.has_value()) << utf8;
    return bytes.value_or(std::string());
}

trenvik::RecordFields FieldsOf(std::initializer_list<std::string_view> utf8) {
    trenvik::RecordFields fields;
    for (const std::string_view field : utf8) {
        fields.push_back(Cp932(field));
    }
    return fields;
}

std::string LineOf(std::initializer_list<std::string_view> utf8) {
    return trenvik::RecordLine::write(FieldsOf(utf8));
}

trenvik::StringList LinesFrom(const trenvik::LineSource& source) {
    trenvik::StringList lines(source.count);
    for (std::size_t i = 0; i < source.count; ++i) {
        source.appendLine(i, lines[i]);
    }
    return lines;
}
