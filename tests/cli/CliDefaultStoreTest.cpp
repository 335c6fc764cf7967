#include "store/StoreFile.h"
#include "tests/support/InstalledLayout.h"
#include "tests/support/WholeStore.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const trenvik::StringList Lines{R"("1","a","b","c","d","e","f","g")"};

struct Ran {
    int status = -1;
    QString out;
    QString err;
};

// trenvik-cli without a store argument, as the user whose data folders lie under dataHome.
class CliDefaultStoreTest : public ::testing::Test {
protected:
    QString path(const char* relative) const { return QDir::cleanPath(mRoot.filePath(QString::fromUtf8(relative))); }
    QString dataFolder() const { return path("data/VELDRA_Trenvik"); }

    // A copy of the built trenvik-cli in folder, run there with args, input after the password.
    Ran runFrom(const QString& folder, const QStringList& args = {QStringLiteral("check")},
                const QByteArray& input = {}) const {
        const QString program = QDir(folder).filePath(QStringLiteral("trenvik-cli"));
        std::filesystem::copy_file(TRENVIK_CLI_PATH, program.toStdString(),
                                   std::filesystem::copy_options::overwrite_existing);
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        cli.setProcessEnvironment(environment);
        cli.start(program, args + QStringList{QStringLiteral("--password-stdin")});
        cli.write("pw\n" + input);
        cli.closeWriteChannel();
        cli.waitForFinished(-1);
        return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
                QString::fromUtf8(cli.readAllStandardOutput()), QString::fromUtf8(cli.readAllStandardError())};
    }

    static void writeStore(const QString& folder) {
        ASSERT_EQ(
            trenvik::test::SaveStore(std::filesystem::path(folder.toStdString()) / "Activation.db", Lines, "pw").result,
            trenvik::SaveResult::Saved);
    }

    QTemporaryDir mRoot;
};

TEST_F(CliDefaultStoreTest, InstalledItUsesTheUsersDataFolderAsTheProgramDoes) {
    const QString bin = MakeInstalledLayout(path("usr"));
    const QString store = dataFolder() + QStringLiteral("/Activation.db");
    // A command that only reads names the store it looked for and makes no folder.
    for (const QStringList& args : {QStringList{"check"}, QStringList{"export"}, QStringList{"expiring"}}) {
        const Ran before = runFrom(bin, args);
        EXPECT_EQ(before.status, 2) << before.err.toStdString();
        EXPECT_TRUE(before.err.contains(QStringLiteral("データベースファイル \"%1\" がありません").arg(store)))
            << before.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path("data")));
    }

    const Ran imported = runFrom(bin, {QStringLiteral("import")},
                                 R"("1","a","b","c","d","e","f","g")"
                                 "\r\n");
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(std::filesystem::status(dataFolder().toStdString()).permissions(), std::filesystem::perms::owner_all);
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
    QFile(path("data")).open(QIODevice::WriteOnly); // a file where the data folders should be
    const Ran ran = runFrom(bin, {QStringLiteral("import")}, R"("1","a","b","c","d","e","f","g")" "\r\n");
    EXPECT_EQ(ran.status, 3);
    EXPECT_TRUE(ran.err.startsWith(QStringLiteral("trenvik-cli: データベースファイルを置ける場所がありません")))
        << ran.err.toStdString();
    // One that only reads finds no store there.
    const Ran check = runFrom(bin);
    EXPECT_EQ(check.status, 2) << check.err.toStdString();
}

} // namespace
