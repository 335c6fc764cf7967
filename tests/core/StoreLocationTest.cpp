/*
 * Checks where the store file is kept: beside the program, in the user's data folder, or nowhere.
 * The table test feeds ChooseStorePlace plain facts and touches no disk. The fixture tests build
 * real folders under a temporary root and call LocateStore, which has to find out those facts
 * itself and, where needed, make the data folder.
 */
#include "core/StoreLocation.h"
#include "tests/support/InstalledLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace trenvik;

namespace {

// The facts a choice is made from, with the place they must lead to. The name is printed when a
// row fails.
struct ChoiceCase {
    const char* name;
    bool storeBeside;
    bool writable;
    bool installed;
    const char* userData;
    StorePlace expected;
};

TEST(StoreLocation, ChoosesBesideTheProgramUnlessThatCannotWork) {
    const auto b = StorePlace::BesideProgram;
    const auto u = StorePlace::UserData;
    const auto n = StorePlace::Nowhere;
    // The rows fix an order of precedence. A store already beside the program wins, even in a
    // folder that cannot be written. Next, being installed rules that folder out even when it is
    // writable, as it is for root. Otherwise a writable program folder is used. What is left goes
    // to the user data folder, and to Nowhere if there is none.
    const ChoiceCase cases[] = {
        {"portable_copy", false, true, false, "/home/u/.local/share/VELDRA_Trenvik", b},
        {"portable_copy_without_user_data", false, true, false, "", b},
        {"installed", false, false, true, "/home/u/.local/share/VELDRA_Trenvik", u},
        {"installed_for_root_who_may_write_there", false, true, true, "/root/.local/share/VELDRA_Trenvik", u},
        {"folder_the_user_cannot_write", false, false, false, "/home/u/.local/share/VELDRA_Trenvik", u},
        {"store_already_beside_an_installed_program", true, false, true, "/home/u/.local/share/VELDRA_Trenvik", b},
        {"store_already_beside_in_a_folder_not_writable", true, false, false, "/home/u/.local/share/VELDRA_Trenvik", b},
        {"installed_without_user_data", false, true, true, "", n},
        {"not_writable_without_user_data", false, false, false, "", n},
    };
    for (const ChoiceCase& c : cases) {
        StorePlaces places;
        places.programFolder = QStringLiteral("/opt/program");
        places.storeBesideProgram = c.storeBeside;
        places.programFolderWritable = c.writable;
        places.installed = c.installed;
        places.userDataFolder = QString::fromUtf8(c.userData);
        EXPECT_EQ(ChooseStorePlace(places), c.expected) << c.name;
    }
}

class LocateStoreTest : public ::testing::Test {
protected:
    // Cleaned so that paths can be compared as text and carry no doubled or trailing separators.
    QString path(const char* relative) const { return QDir::cleanPath(mRoot.filePath(QString::fromUtf8(relative))); }
    static std::filesystem::path storeIn(const QString& folder) {
        // Built from UTF-16 so that a folder name outside ASCII does not depend on the platform's
        // narrow encoding.
        return std::filesystem::path(folder.toStdU16String()) / "Activation.db";
    }

    // Each test gets its own root, which is deleted with its contents when the fixture goes.
    QTemporaryDir mRoot;
};

TEST_F(LocateStoreTest, AProgramOutsideAnInstallationKeepsItsStoreBesideIt) {
    const QString portable = path("portable");
    QDir().mkpath(portable);
    const StoreLocation location = LocateStore(portable, path("data/VELDRA_Trenvik"));
    ASSERT_TRUE(location.found());
    EXPECT_EQ(location.store(), storeIn(portable));
    // Settling on the program folder must not leave an empty data folder behind.
    EXPECT_FALSE(QFileInfo::exists(path("data")));
}

TEST_F(LocateStoreTest, AnInstalledProgramKeepsItsStoreInAPrivateDataFolderItMakes) {
    const QString bin = MakeInstalledLayout(path("usr"));
    // Nothing below home exists yet, so LocateStore has to make the whole chain, and the loop
    // below looks at each level of it.
    const QString data = path("home/.local/share/VELDRA_Trenvik");
    const StoreLocation location = LocateStore(bin, data);
    ASSERT_TRUE(location.found()) << location.reason().toStdString();
    EXPECT_EQ(location.store(), storeIn(data));
    for (const char* made : {"home/.local", "home/.local/share", "home/.local/share/VELDRA_Trenvik"}) {
#ifdef Q_OS_WIN
        // Made with the access list of the profile they lie in.
        EXPECT_TRUE(QFileInfo(path(made)).isDir()) << made;
#else
        // The comparison is exact: owner_all is 0700, so one bit for group or others fails it. A
        // folder made with the usual umask of 022 would be 0755.
        EXPECT_EQ(std::filesystem::status(path(made).toStdString()).permissions(), std::filesystem::perms::owner_all)
            << made;
#endif
    }
    // Found again as it is, on the next start.
    EXPECT_EQ(LocateStore(bin, data).store(), storeIn(data));
}

TEST_F(LocateStoreTest, AStoreBesideAnInstalledProgramIsStillUsed) {
    const QString bin = MakeInstalledLayout(path("usr"));
    // The temporary QFile creates an empty file and closes it at the end of the statement. Its
    // presence alone is enough for the folder to be chosen.
    QFile(QDir(bin).filePath(QStringLiteral("Activation.db"))).open(QIODevice::WriteOnly);
    const StoreLocation location = LocateStore(bin, path("data/VELDRA_Trenvik"));
    EXPECT_EQ(location.store(), storeIn(bin));
    EXPECT_FALSE(QFileInfo::exists(path("data")));
}

TEST_F(LocateStoreTest, ADataFolderThatCannotBeMadeLeavesNoPlaceAndSaysWhy) {
    const QString bin = MakeInstalledLayout(path("usr"));
    QFile(path("home")).open(QIODevice::WriteOnly); // a file where a folder should be
    const QString data = path("home/.local/share/VELDRA_Trenvik");
    // The first pass has a data folder that cannot be made, since home is a file; the second has
    // no data folder at all.
    for (const QString& userData : {data, QString()}) {
        const StoreLocation location = LocateStore(bin, userData);
        EXPECT_FALSE(location.found());
        EXPECT_TRUE(location.store().empty());
        EXPECT_TRUE(location.reason().startsWith(QStringLiteral("データベースファイルを置ける場所がありません")))
            << location.reason().toStdString();
        // The reason must name the folder concerned, in the platform's own separators: the data
        // folder if one was given, otherwise the program's.
        EXPECT_TRUE(location.reason().contains(QDir::toNativeSeparators(userData.isEmpty() ? bin : data)))
            << location.reason().toStdString();
    }
}

TEST_F(LocateStoreTest, AFolderTheUserCannotWriteSendsTheStoreToTheDataFolder) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "needs a folder whose access list refuses the user, which Wine cannot make";
#else
    // Permission bits do not hold root back, so the locked folder would count as writable and the
    // test would prove nothing.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write any folder";
    }
#endif
    const QString locked = path("locked");
    QDir().mkpath(locked);
    // Read and enter, but not write. The folder is not an installed layout, so the missing write
    // permission is what sends the store elsewhere.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    const QString data = path("data/VELDRA_Trenvik");
    EXPECT_EQ(LocateStore(locked, data).store(), storeIn(data));
    // Write permission is given back before the fixture deletes the tree.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
