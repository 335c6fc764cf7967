/*
 * Tests how the arguments are parsed, what the version text says and where a store named by the
 * user is located. A table of cases drives ParseCommandLine, while LocationOfNamedStore is tried
 * from a temporary current folder.
 */
#include "app/CommandLine.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Action = CommandLine::Action;

TEST(CommandLine, TakesHelpVersionAndOneStoreRefusingTheRest) {
    // Each case states the action, the store and the refusal together, so a run also has to come
    // without a refusal text and a refusal without a store. An empty store entry is a missing
    // optional, not an empty name.
    const struct {
        const char* name;
        QStringList args;
        Action action;
        std::optional<QString> store;
        QString refusal;
    } cases[] = {
        {"nothing", {}, Action::Run, {}, {}},
        {"a_store", {"other.db"}, Action::Run, "other.db", {}},
        {"help", {"--help"}, Action::Help, {}, {}},
        {"help_short", {"-h"}, Action::Help, {}, {}},
        {"version", {"--version"}, Action::Version, {}, {}},
        {"help_wins_wherever_it_stands", {"other.db", "--version", "-h"}, Action::Help, {}, {}},
        {"after_double_dash_a_file", {"--", "--version"}, Action::Run, "--version", {}},
        {"a_dash_alone_is_a_file", {"-"}, Action::Run, "-", {}},
        {"unknown_option",
         {"--verbose", "other.db"},
         Action::Refused,
         {},
         "このプログラムにないオプションです: --verbose"},
        {"two_stores", {"a.db", "b.db"}, Action::Refused, {}, "データベースファイルは一つだけ指定してください: b.db"},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action) << c.name;
        EXPECT_EQ(line.store, c.store) << c.name;
        EXPECT_EQ(line.refusal, c.refusal) << c.name;
    }
}

TEST(CommandLine, VersionNamesTheVersionTheCopyrightAndTheLicence) {
    const QStringList lines = ProgramVersion().split(u'\n');
    // Stops the test here if lines are missing, as the checks below index the first three.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("VELDRA_Trenvik " TRENVIK_VERSION));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Copyright (c) "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("MIT License"))) << lines[2].toStdString();
}

TEST(CommandLine, ANamedStoreIsTakenFromTheCurrentFolderAndItsFolderMustBeThere) {
    QTemporaryDir dir;
    // The current folder belongs to the whole process. It is put back before the assertions,
    // because a failing ASSERT leaves the test at once and would leave later tests in a deleted
    // folder.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const trenvik::StoreLocation relative = LocationOfNamedStore(QStringLiteral("sub/../other.db"));
    const trenvik::StoreLocation missing = LocationOfNamedStore(QStringLiteral("none/other.db"));
    QDir::setCurrent(before);

    ASSERT_TRUE(relative.found());
    // No folder sub exists, yet "sub/../other.db" is found as other.db in the current folder.
    EXPECT_EQ(relative.store(), std::filesystem::path(dir.path().toStdString()) / "other.db");
    EXPECT_FALSE(missing.found());
    EXPECT_EQ(missing.reason(), QStringLiteral("データベースファイル %1 のフォルダー %2 がありません")
                                    .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("none/other.db"))),
                                         QDir::toNativeSeparators(dir.filePath(QStringLiteral("none")))));
}

} // namespace
