#pragma once

#include "store/StoreText.h"

#include <QTemporaryDir>

#include <filesystem>
#include <string>

// A temporary folder with helpers to write and read its Activation.db.
class StoreFixture {
public:
    std::filesystem::path folder() const { return m_dir.path().toStdString(); }
    QString folderText() const { return m_dir.path(); }
    std::filesystem::path store() const { return folder() / "Activation.db"; }

    void write(const trenvik::StringList& lines, const std::string& password) const;
    // The lines under password; fails the test when the password does not open it.
    trenvik::StringList read(const std::string& password) const;
    bool opensWith(const std::string& password) const;
    std::string bytes() const;

private:
    QTemporaryDir m_dir;
};
