#pragma once

#include "store/StoreText.h"

#include <QDate>
#include <QLocale>

#include <string>
#include <vector>

namespace trenvik::cli {

struct ExpiringRecords {
    StringList lines;                 // the records listed, oldest date first, store order among equal dates
    std::vector<std::string> undated; // the DBIDs (stored bytes) of records whose date does not convert, left out
};

// The records whose expiry date, read as the list window reads it, falls before today + days.
ExpiringRecords SelectExpiring(const StringList& lines, const QDate& today, int days, const QLocale& locale);

} // namespace trenvik::cli
