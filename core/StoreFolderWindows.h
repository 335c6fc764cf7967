#pragma once

#include <QString>

// Windows' forms of what choosing the store's place asks of a folder.
namespace trenvik {

// Whether the user may create files in folder: tried with a file that goes when closed, since
// the access bits say nothing of a folder's access list.
bool Writable(const QString& folder);

// Makes folder (absolute) and the missing folders on the way; they take the access list of the
// user's profile they lie in. Empty when the folder is there and writable; else why not, in Japanese.
QString MakePrivateFolder(const QString& folder);

// %APPDATA%, the roaming application data of the user; empty where the system names none.
QString RoamingAppDataFolder();

} // namespace trenvik
