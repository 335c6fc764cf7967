#pragma once

#include "cli/RecordWriter.h"
#include "cli/TextTable.h"

#include <string>

namespace trenvik::cli::test {

// The whole table through a Writer, as an export writes it record by record.
template <class Writer> std::string Written(const TextTable& table) {
    Writer writer;
    std::string out;
    for (const QStringList& record : table) {
        writer.write(record, out);
    }
    writer.finish(out);
    return out;
}

} // namespace trenvik::cli::test
