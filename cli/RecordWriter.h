#pragma once

#include <QStringList>

#include <string>

namespace trenvik::cli {

// Writes records as text in one format, a record at a time, so that an export never holds the
// whole of it.
class RecordWriter {
public:
    virtual ~RecordWriter() = default;
    // Appends record, UTF-8, to out.
    virtual void write(const QStringList& record, std::string& out) = 0;
    // Appends what follows the last record.
    virtual void finish(std::string& /*out*/) {}
};

} // namespace trenvik::cli
