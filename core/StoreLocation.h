#pragma once

#include <QString>

#include <filesystem>

namespace trenvik {

// Where Activation.db lives: beside the program, as a portable copy keeps it, or, for a program
// installed in a system folder, in the user's own data folder.
class StoreLocation {
public:
    // The store in folder, Activation.db unless named otherwise.
    explicit StoreLocation(QString folder, QString fileName = QStringLiteral("Activation.db"))
        : m_folder(std::move(folder)), m_fileName(std::move(fileName)) {}
    // No place can hold a store; reason says why, in Japanese.
    static StoreLocation none(QString reason);

    bool found() const { return !m_folder.isEmpty(); }
    const QString& folder() const { return m_folder; }
    // Empty when none was found.
    std::filesystem::path store() const;
    const QString& reason() const { return m_reason; }

private:
    QString m_folder;
    QString m_fileName;
    QString m_reason;
};

// What the choice of a place rests on.
struct StorePlaces {
    QString programFolder;
    bool storeBesideProgram = false;
    bool programFolderWritable = true;
    // The program's folder is the bin folder of an installation of the program.
    bool installed = false;
    // Empty where the system names none.
    QString userDataFolder;
};

enum class StorePlace { BesideProgram, UserData, Nowhere };

StorePlace ChooseStorePlace(const StorePlaces& places);

// The file that marks an installation, relative to its bin folder.
QString InstallationMarker();

// Looks at programFolder and chooses, making nothing.
StorePlace PlaceOfStore(const QString& programFolder, const QString& userDataFolder);

// Looks at programFolder, chooses, and creates the user's data folder (owner only) when that is
// the place and it is missing.
StoreLocation LocateStore(const QString& programFolder, const QString& userDataFolder);

// The user's data folder of the program, the same for the windows and trenvik-cli.
QString UserDataFolder();

} // namespace trenvik
