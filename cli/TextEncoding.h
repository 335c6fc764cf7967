#pragma once

#include "cli/Arguments.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace trenvik::cli {

// How csv and tsv are written and read as bytes. Code page 932 text is carried as one character per
// byte, so that the readers and writers, which look only at ASCII separators (never part of a
// double-byte character), hand on the stored bytes exactly.

// Input as text. Throws CliError (BadInput) for UTF-8 that is not; a UTF-8 byte-order mark is dropped.
QString InputText(std::string_view bytes, Encoding encoding);

// A field read as text, as the store's bytes; empty when the code page cannot hold it.
std::optional<std::string> StoredBytes(const QString& field, Encoding encoding);

// Stored bytes (valid code page 932) as text to write.
QString OutputText(std::string_view stored, Encoding encoding);

// Text to write as bytes.
QByteArray OutputBytes(const QString& text, Encoding encoding);

} // namespace trenvik::cli
