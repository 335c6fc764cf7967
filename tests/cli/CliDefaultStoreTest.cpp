/*
 * Runs copies of the built trenvik-cli that get no store argument and checks which store they
 * settle on. A test prepares a folder under a temporary root, either an installed layout or a
 * plain folder with a store in it, and runFrom copies the program there, runs it to its end and
 * hands back status and output. The data folder variable points into the same root, so a look at
 * path("data") tells whether a command created anything.
 */
#include "store/StoreFile.h"
#include "tests/support/InstalledLayout.h"
#include "tests/support/WholeStore.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The single record of the portable stores, hence the count of 1 that check is expected to report.
const trenvik::StringList Lines{R"("1","a","b","c","d","e","f","g")"};

struct Ran {
    // Stays -1 when the program did not exit normally, so a crash matches none of the statuses the
    // tests expect.
    int status = -1;
    QString out;
    QString err;
};

#ifdef Q_OS_WIN
const QString ProgramName = QStringLiteral("trenvik-cli.exe");
// %APPDATA%: the data folder is its VELDRA_Trenvik.
const QString DataHomeVariable = QStringLiteral("APPDATA");
#else
const QString ProgramName = QStringLiteral("trenvik-cli");
const QString DataHomeVariable = QStringLiteral("XDG_DATA_HOME");
#endif

// Goes through UTF-16 so that std::filesystem converts the name to the platform's own path
// encoding itself.
std::filesystem::path FilePath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

// trenvik-cli without a store argument, as the user whose data folders lie under data, started
// from a folder of its own.
class CliDefaultStoreTest : public ::testing::Test {
protected:
    // Names a place under the temporary root without creating it; tests rely on that when they
    // check that path("data") is still absent.
    QString path(const char* relative) const { return QDir::cleanPath(mRoot.filePath(QString::fromUtf8(relative))); }
    QString dataFolder() const { return path("data/VELDRA_Trenvik"); }

    // A copy of the built trenvik-cli in folder, run there with args, input after the password;
    // withoutHome, with neither HOME nor the data folder's variable set.
    Ran runFrom(const QString& folder, const QStringList& args = {QStringLiteral("check")},
                const QByteArray& input = {}, bool withoutHome = false) const {
        const QString program = QDir(folder).filePath(ProgramName);
        // A test may call runFrom several times on one folder; without overwrite_existing the
        // second copy would throw because the file is already there. The folder itself must exist
        // beforehand.
        std::filesystem::copy_file(TRENVIK_CLI_PATH, FilePath(program),
                                   std::filesystem::copy_options::overwrite_existing);
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(DataHomeVariable, QDir::toNativeSeparators(path("data")));
        // Comes after the insert above, since the other order would set the data folder's variable
        // again. Removing it also drops a value inherited from the system environment.
        if (withoutHome) {
            environment.remove(QStringLiteral("HOME"));
            environment.remove(DataHomeVariable);
        }
        cli.setProcessEnvironment(environment);
        // The working folder differs from the program's own, so a store looked up relative to the
        // working folder could not pass for one beside the program.
        QDir().mkpath(path("elsewhere"));
        cli.setWorkingDirectory(path("elsewhere"));
        cli.start(program, args + QStringList{QStringLiteral("--password-stdin")});
        // The password is the first line of standard input; whatever follows it is the command's
        // own input, such as the records for import.
        cli.write("pw\n" + input);
        // Ends standard input. A command reading records up to the end would otherwise block, and
        // the wait below has no time limit.
        cli.closeWriteChannel();
        cli.waitForFinished(-1);
        return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
                QString::fromUtf8(cli.readAllStandardOutput()), QString::fromUtf8(cli.readAllStandardError())};
    }

    // ASSERT_EQ needs a function returning void. A failure ends just this helper and the calling
    // test goes on, so it then also fails on the program's status. The folder must already exist.
    static void writeStore(const QString& folder) {
        ASSERT_EQ(trenvik::test::SaveStore(FilePath(folder) / "Activation.db", Lines, "pw").result,
                  trenvik::SaveResult::Saved);
    }

    QTemporaryDir mRoot;
};

TEST_F(CliDefaultStoreTest, InstalledItUsesTheUsersDataFolderAsTheProgramDoes) {
    const QString bin = MakeInstalledLayout(path("usr"));
    const QString store = QDir::toNativeSeparators(dataFolder() + QStringLiteral("/Activation.db"));
    // A command that only reads names the store it looked for and makes no folder.
    for (const QStringList& args : {QStringList{"check"}, QStringList{"export"}, QStringList{"expiring"}}) {
        const Ran before = runFrom(bin, args);
        EXPECT_EQ(before.status, 2) << before.err.toStdString();
        EXPECT_TRUE(before.err.contains(QStringLiteral("データベースファイル \"%1\" がありません").arg(store)))
            << before.err.toStdString();
        // Checks the parent of the data folder, so even a partly created path would be noticed.
        EXPECT_FALSE(QFileInfo::exists(path("data")));
    }

    const Ran imported = runFrom(bin, {QStringLiteral("import")},
                                 R"("1","a","b","c","d","e","f","g")"
                                 "\r\n");
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
#ifndef Q_OS_WIN
    // An exact comparison: the folder import made must have mode 0700, with no bit set for group
    // or others.
    EXPECT_EQ(std::filesystem::status(FilePath(dataFolder())).permissions(), std::filesystem::perms::owner_all);
#else
    EXPECT_TRUE(QFileInfo(dataFolder()).isDir());
#endif
    // A separate process, again without a store argument, has to find what import saved.
    const Ran after = runFrom(bin);
    EXPECT_EQ(after.status, 0) << after.err.toStdString();
    EXPECT_EQ(after.out, QStringLiteral("レコード数: 1\n"));
}

TEST_F(CliDefaultStoreTest, APortableCopyUsesTheStoreBesideIt) {
    const QString portable = path("portable");
    QDir().mkpath(portable);
    writeStore(portable);
    const Ran ran = runFrom(portable);
    EXPECT_EQ(ran.status, 0) << ran.err.toStdString();
    EXPECT_EQ(ran.out, QStringLiteral("レコード数: 1\n"));
    EXPECT_FALSE(QFileInfo::exists(path("data")));
}

TEST_F(CliDefaultStoreTest, NoPlaceForAStoreIsAFileFailure) {
    const QString bin = MakeInstalledLayout(path("usr"));
    // The temporary QFile closes at the end of the statement and leaves an empty file, below which
    // no folder can be created.
    QFile(path("data")).open(QIODevice::WriteOnly); // a file where the data folders should be
    const Ran ran = runFrom(bin, {QStringLiteral("import")},
                            R"("1","a","b","c","d","e","f","g")"
                            "\r\n");
    EXPECT_EQ(ran.status, 3);
    EXPECT_TRUE(ran.err.startsWith(QStringLiteral("trenvik-cli: データベースファイルを置ける場所がありません")))
        << ran.err.toStdString();
    // One that only reads finds no store there.
    const Ran check = runFrom(bin);
    // The same obstacle gives 2 here and 3 above: a reading command reports a missing store, a
    // writing one that it has nowhere to put it.
    EXPECT_EQ(check.status, 2) << check.err.toStdString();
}

// Without HOME there is no user's data folder: the system would name one at the root.
TEST_F(CliDefaultStoreTest, WithoutHomeAnInstalledCopyRefusesSayingSoAndMakesNoFolder) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows finds the user's folders without HOME";
#endif
    const QString bin = MakeInstalledLayout(path("usr"));
    // The machine may already have this folder, so the test compares its presence before and after
    // the run instead of demanding that it be absent.
    const bool atRootBefore = QFileInfo::exists(QStringLiteral("/.local/share/VELDRA_Trenvik"));
    const Ran ran = runFrom(bin, {QStringLiteral("check")}, {}, true);
    EXPECT_EQ(ran.status, 3);
    EXPECT_TRUE(ran.err.contains(QStringLiteral("環境変数 HOME が設定されていない"))) << ran.err.toStdString();
    EXPECT_EQ(QFileInfo::exists(QStringLiteral("/.local/share/VELDRA_Trenvik")), atRootBefore);

    const QString portable = path("portable");
    QDir().mkpath(portable);
    writeStore(portable);
    // The same bare environment is enough here, because a store beside the program needs no user's
    // folder.
    const Ran beside = runFrom(portable, {QStringLiteral("check")}, {}, true);
    EXPECT_EQ(beside.status, 0) << beside.err.toStdString();
}

} // namespace
