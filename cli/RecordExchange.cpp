#include "RecordExchange.h"

#include "CsvFormat.h"
#include "JsonFormat.h"
#include "LinesFormat.h"
#include "TsvFormat.h"

namespace trenvik::cli {

namespace {

TextTable decoded(const StringList& lines) {
    return decodeRecords(storedRecords(lines));
}

} // namespace

std::string exportRecords(Format format, const StringList& lines) {
    switch (format) {
    case Format::Csv:
        return writeCsv(decoded(lines));
    case Format::Tsv:
        return writeTsv(decoded(lines));
    case Format::Json:
        return writeJson(decoded(lines));
    case Format::Lines:
        return StoreText(lines);
    }
    return {};
}

StringList importRecords(Format format, std::string_view input) {
    switch (format) {
    case Format::Csv:
        return encodeRecords(readCsv(input));
    case Format::Tsv:
        return encodeRecords(readTsv(input));
    case Format::Json:
        return encodeRecords(readJson(input));
    case Format::Lines:
        return readLines(input);
    }
    return {};
}

} // namespace trenvik::cli
