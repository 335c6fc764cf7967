#pragma once

#include "store/OpenStore.h"
#include "store/StoreText.h"

#include <QString>

#include <string>

namespace trenvik::cli {

// Refuses (NoStore) when there is no store file, before any password is asked.
void RequireStore(const OpenStore& store);

// Hands each of the store's lines under password, which it keeps, to take as it is read.
// Refuses as ReadStore below does.
void ReadStore(OpenStore& store, std::string password, const LineSplitter::TakeLine& take);

// The store's lines under password, which it keeps. Refuses a wrong password (WrongPassword);
// StoreError for the unexpected.
StringList ReadStore(OpenStore& store, std::string password);

// Replaces the store with lines under password, provided it is still what it was when read (no
// file, for a new store). Refuses (StoreFailure) when another program changed it meanwhile,
// and (BadInput, with emptyMessage) an empty table; StoreError for the unexpected. SIGINT, SIGHUP and
// SIGTERM wait while it saves, and once the store is replaced they wait until the process ends.
void ReplaceStore(OpenStore& store, const LineSource& lines, std::string password, const QString& emptyMessage);

} // namespace trenvik::cli
