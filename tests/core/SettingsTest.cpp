/*
 * Checks how settings are read from an INI file and where that file is looked for. The reading
 * cases write their text into a fresh temporary folder, so no case sees another's file, then
 * compare the three fields one by one. The defaults 30, 600 and 30 are written out as literals, so
 * changing a default in the program means changing it here too.
 */
#include "core/Settings.h"
#include "core/StoreLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace trenvik;

namespace {

// The file is closed, and so flushed, when out goes out of scope on return, before the caller
// reads it by the returned path. The check is an EXPECT because ASSERT cannot be used in a
// function that returns a value.
QString WriteIni(const QTemporaryDir& dir, const QByteArray& text) {
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    return file;
}

struct ValueCase {
    const char* name;
    const char* text;
    Settings expected;
};

TEST(Settings, ValuesTheFileGivesAndTheDefaultsForTheRest) {
    // The expected numbers are clipboard seconds, idle seconds, warning days. Zero is a valid
    // value and is kept, but a negative, non-numeric or too large one falls back to its default.
    // 100000 warning days would fit an int and is still refused, so the limit is lower than the
    // type's.
    const ValueCase cases[] = {
        {"empty_file", "", {30, 600, 30}},
        {"all_three", "ClipboardClearSeconds=5\nLockAfterIdleSeconds=0\nExpiryWarningDays=7\n", {5, 0, 7}},
        {"under_a_section", "[General]\nClipboardClearSeconds=1\n", {1, 600, 30}},
        {"blanks_around", "LockAfterIdleSeconds = 120 \n", {30, 120, 30}},
        {"negative", "ClipboardClearSeconds=-1\nExpiryWarningDays=-3\n", {30, 600, 30}},
        {"not_a_number", "LockAfterIdleSeconds=soon\nClipboardClearSeconds=10s\n", {30, 600, 30}},
        {"too_large", "LockAfterIdleSeconds=99999999999\nExpiryWarningDays=100000\n", {30, 600, 30}},
        {"not_ini_at_all", "\x01\x02\xff\xfe garbage ===\n", {30, 600, 30}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const Settings read = ReadSettings(WriteIni(dir, c.text));
        EXPECT_EQ(read.clipboardClearSeconds, c.expected.clipboardClearSeconds);
        EXPECT_EQ(read.lockAfterIdleSeconds, c.expected.lockAfterIdleSeconds);
        EXPECT_EQ(read.expiryWarningDays, c.expected.expiryWarningDays);
    }
}

TEST(Settings, AMissingFileOrAFolderInItsPlaceGivesTheDefaults) {
    QTemporaryDir dir;
    // A null path has to give the defaults just as an absent file and a folder do.
    for (const QString& file : {dir.filePath(QStringLiteral("absent.ini")), dir.path(), QString()}) {
        const Settings read = ReadSettings(file);
        EXPECT_EQ(read.clipboardClearSeconds, 30);
        EXPECT_EQ(read.lockAfterIdleSeconds, 600);
        EXPECT_EQ(read.expiryWarningDays, 30);
    }
}

TEST(Settings, APortableCopyKeepsThemBesideItsStoreAndAnInstalledOneInTheConfigFolder) {
    QTemporaryDir program;
    EXPECT_EQ(SettingsFile(StorePlace::BesideProgram, program.path()),
              QDir(program.path()).filePath(QStringLiteral("settings.ini")));
    const QString installed = SettingsFile(StorePlace::UserData, program.path());
    EXPECT_TRUE(installed.endsWith(QStringLiteral("/VELDRA_Trenvik/settings.ini"))) << installed.toStdString();
    EXPECT_FALSE(installed.startsWith(program.path()));
}

} // namespace
