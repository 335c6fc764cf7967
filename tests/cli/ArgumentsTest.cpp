#include "cli/Arguments.h"
#include "cli/CommandTable.h"
#include "core/Settings.h"
#include "tests/cli/Refusal.h"

#include <gtest/gtest.h>

#include <vector>

namespace trenvik::cli {
namespace {

using test::RefusalOf;

// The store that stands in for the one beside the program.
std::filesystem::path ProgramsStore(bool /*makesStore*/) {
    return "default.db";
}

// One accepted command line and what it must parse to. An empty command or from means the result
// must hold none, which is not the same as holding an empty value.
struct Case {
    const char* name;
    std::vector<std::string_view> args;
    Invocation::Action action;
    std::optional<Command> command;
    const char* store;
    Format format;
    std::optional<const char*> from;
    PasswordSource source;
};

TEST(Arguments, TakesCommandsStoreAndOptionsInAnyOrder) {
    using A = Invocation::Action;
    const auto t = PasswordSource::Terminal;
    const auto s = PasswordSource::Stdin;
    const Case cases[] = {
        {"tool_help", {"--help"}, A::Help, {}, "", Format::Csv, {}, t},
        {"help_of_help_is_the_tools", {"help", "help"}, A::Help, {}, "", Format::Csv, {}, t},
        {"version", {"--version"}, A::Version, {}, "", Format::Csv, {}, t},
        {"check", {"check", "a.db"}, A::Run, Command::Check, "a.db", Format::Csv, {}, t},
        {"format_after_store",
         {"export", "a.db", "--format", "json"},
         A::Run,
         Command::Export,
         "a.db",
         Format::Json,
         {},
         t},
        {"format_with_equals_first",
         {"export", "--format=tsv", "a.db"},
         A::Run,
         Command::Export,
         "a.db",
         Format::Tsv,
         {},
         t},
        {"import_everything",
         {"import", "--password-stdin", "a.db", "--from", "in.txt", "--format", "lines"},
         A::Run,
         Command::Import,
         "a.db",
         Format::Lines,
         "in.txt",
         s},
        {"store_after_double_dash",
         {"import", "--", "-odd.db"},
         A::Run,
         Command::Import,
         "-odd.db",
         Format::Csv,
         {},
         t},
        {"options_after_double_dash_are_names",
         {"import", "--password-stdin", "--", "--from"},
         A::Run,
         Command::Import,
         "--from",
         Format::Csv,
         {},
         s},
        {"help_after_double_dash_is_a_name", {"check", "--", "-h"}, A::Run, Command::Check, "-h", Format::Csv, {}, t},
        {"double_dash_before_the_command",
         {"--", "export", "--odd.db"},
         A::Run,
         Command::Export,
         "--odd.db",
         Format::Csv,
         {},
         t},
        {"command_help", {"passwd", "a.db", "--help"}, A::Help, Command::Passwd, "", Format::Csv, {}, t},
        {"command_help_short", {"check", "-h"}, A::Help, Command::Check, "", Format::Csv, {}, t},
        {"no_store", {"check"}, A::Run, Command::Check, "default.db", Format::Csv, {}, t},
        {"options_without_store",
         {"export", "--format", "json", "--password-stdin"},
         A::Run,
         Command::Export,
         "default.db",
         Format::Json,
         {},
         s},
        {"double_dash_without_store",
         {"import", "--from=in.txt", "--"},
         A::Run,
         Command::Import,
         "default.db",
         Format::Csv,
         "in.txt",
         t},
    };
    for (const Case& c : cases) {
        const Invocation inv = ParseArguments(c.args, ProgramsStore);
        EXPECT_EQ(inv.action, c.action) << c.name;
        EXPECT_EQ(inv.command, c.command) << c.name;
        if (c.action == A::Run) {
            EXPECT_EQ(inv.store, c.store) << c.name;
        }
        EXPECT_EQ(inv.format, c.format) << c.name;
        EXPECT_EQ(inv.from.has_value(), c.from.has_value()) << c.name;
        if (c.from) {
            EXPECT_EQ(*inv.from, *c.from) << c.name;
        }
        EXPECT_EQ(inv.passwordSource, c.source) << c.name;
    }
}

// The windows' warning period, from the settings file, unless --days says otherwise.
TEST(Arguments, ExpiringDaysDefaultToTheSettingsWarningPeriod) {
    const Settings before = ProgramSettings();
    Settings week = before;
    week.expiryWarningDays = 7;
    SetProgramSettings(week);
    const std::vector<std::string_view> plain{"expiring", "a.db"};
    const std::vector<std::string_view> given{"expiring", "a.db", "--days", "3"};
    const int defaulted = ParseArguments(plain, ProgramsStore).days;
    const int chosen = ParseArguments(given, ProgramsStore).days;
    SetProgramSettings(before);
    EXPECT_EQ(defaulted, 7);
    EXPECT_EQ(chosen, 3);
}

// The later rows fix where an option's value may come from. A following word that starts with a
// dash is not taken as the value, so --format --password-stdin lacks one. After a double dash
// --help is read as a command name, and --password-stdin as a second plain word, which check does
// not take.
TEST(Arguments, RefusesWhatItDoesNotTakeAsUsage) {
    const std::vector<std::vector<std::string_view>> cases{
        {},
        {"list", "a.db"},
        {"check", "a.db", "b.db"},
        {"check", "a.db", "--verbose"},
        {"check", "a.db", "--format", "csv"},
        {"passwd", "a.db", "--from", "x"},
        {"export", "a.db", "--from", "x"},
        {"export", "a.db", "--format"},
        {"export", "a.db", "--format=xml"},
        {"check", "a.db", "--password-stdin=yes"},
        {"export", "a.db", "--fields"},
        {"export", "a.db", "--fields", "--password-stdin"},
        {"export", "a.db", "--format", "--password-stdin"},
        {"import", "a.db", "--from", "--format=csv"},
        {"export", "a.db", "--fields", "id,,host"},
        {"export", "a.db", "--fields", "0"},
        {"import", "a.db", "--fields", "id"},
        {"export", "a.db", "--crlf=yes"},
        {"expiring", "a.db", "--locale", "nowhere"},
        {"--"},
        {"--", "--help"},
        {"--", "check", "a.db", "--password-stdin"},
        {"check", "--", "a.db", "--password-stdin"},
    };
    for (const auto& args : cases) {
        // The last word of the list labels a failure; the empty list has none, and back() must not
        // be called on it.
        EXPECT_EQ(RefusalOf([&] { ParseArguments(args, ProgramsStore); }).status(), ExitStatus::Usage)
            << (args.empty() ? "(none)" : args.back());
    }
}

// A name matches in any of its forms, and the control names whatever their case, as USERID and
// pass show. The result keeps the order of the list and its repeats: expiry,id,expiry gives Date,
// DBID, Date.
TEST(Arguments, FieldsAreNamedByHeadingEnglishNameControlNameOrNumber) {
    using enum Field;
    const struct {
        std::string_view list;
        std::vector<Field> fields;
    } cases[] = {
        {"1,2,3,4,5,6,7,8", {DBID, Entry, SoftName, UserID, Pass, Date, Count, HostName}},
        {"DBID,登録者名,ソフト名,ユーザーID,パスワード,有効期限,有効回数,ホスト名",
         {DBID, Entry, SoftName, UserID, Pass, Date, Count, HostName}},
        {"id,registrant,software,user-id,password,expiry,count,host",
         {DBID, Entry, SoftName, UserID, Pass, Date, Count, HostName}},
        {"HostName,USERID,pass", {HostName, UserID, Pass}},
        {"expiry,id,expiry", {Date, DBID, Date}},
    };
    for (const auto& c : cases) {
        // Kept in a named string because args holds only a view of it, which must stay valid until
        // ParseArguments returns.
        const std::string option = "--fields=" + std::string(c.list);
        const std::vector<std::string_view> args{"export", "a.db", option};
        EXPECT_EQ(ParseArguments(args).fields, c.fields) << c.list;
    }
}

// As a separate word, a value that starts with a dash is refused unless it is the dash alone;
// joined by an equals sign it is taken as it stands.
TEST(Arguments, ADashAloneIsAValueAndAnEqualsSignPassesOneStartingWithADash) {
    const std::vector<std::string_view> dash{"import", "a.db", "--from", "-"};
    EXPECT_EQ(ParseArguments(dash).from, std::filesystem::path("-"));
    const std::vector<std::string_view> equals{"import", "a.db", "--from=-odd"};
    EXPECT_EQ(ParseArguments(equals).from, std::filesystem::path("-odd"));
}

TEST(Arguments, LooksForTheProgramsStoreOnlyWhenNoneIsNamed) {
    int asked = 0;
    const DefaultStore counting = [&asked](bool) {
        ++asked;
        return std::filesystem::path("default.db");
    };
    for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
             {"check", "a.db"}, {"--help"}, {"--version"}, {"check", "--help"}, {"passwd", "--", "a.db"}}) {
        ParseArguments(args, counting);
    }
    EXPECT_EQ(asked, 0);

    const DefaultStore nowhere = [](bool) -> std::filesystem::path {
        throw CliError(ExitStatus::StoreFailure, QStringLiteral("置ける場所がありません"));
    };
    const std::vector<std::string_view> check{"check"};
    const CliError refusal = RefusalOf([&] { ParseArguments(check, nowhere); });
    EXPECT_EQ(refusal.status(), ExitStatus::StoreFailure);
    EXPECT_STREQ(refusal.what(), "置ける場所がありません");
}

// Only a command that creates a missing store may make the folder it would lie in.
TEST(Arguments, AsksForTheProgramsStoreToBeMadeOnlyByImportAndAdd) {
    for (const CommandRow& row : CommandTable()) {
        if (row.minOperands > 0) {
            continue; // names its store
        }
        std::optional<bool> makes;
        const std::vector<std::string_view> args{row.name};
        ParseArguments(args, [&makes](bool makesStore) {
            makes = makesStore;
            return std::filesystem::path("default.db");
        });
        EXPECT_EQ(makes, row.command == Command::Import || row.command == Command::Add) << row.name;
    }
}

TEST(Arguments, EveryCommandTakesQuiet) {
    for (const CommandRow& row : CommandTable()) {
        std::vector<std::string_view> args{row.name, "a.db"};
        args.insert(args.end(), row.minOperands, "A1");
        for (const std::string_view quiet : {"-q", "--quiet"}) {
            args.push_back(quiet);
            EXPECT_TRUE(ParseArguments(args, ProgramsStore).quiet) << row.name << ' ' << quiet;
            args.pop_back();
        }
    }
}

TEST(Arguments, UsageMessagesSayWhatIsWrong) {
    const struct {
        std::vector<std::string_view> args;
        const char* message;
    } cases[] = {
        {{"expiring", "--days", "-1"}, "--days には0以上の整数を指定してください: -1"},
        {{"expiring", "--days=-1"}, "--days には0以上の整数を指定してください: -1"},
        {{"expiring", "--days", "--today"}, "--days には値が必要です"},
        {{"show", "A001"},
         "DBID を指定してください。show ではデータベースファイルを省けないため、A001 をデータベースファイルとして"
         "読みました（使い方: trenvik-cli show データベースファイル DBID）"},
        {{"find", "--field", "host", "text"},
         "find ではデータベースファイルを省けないため、text をデータベースファイル"},
        {{"help", "show", "find"}, "余分な引数があります: find（help の後にはコマンドを一つだけ）"},
        {{"help", "list"}, "不明なコマンドです: list"},
    };
    for (const auto& c : cases) {
        const CliError refusal = RefusalOf([&] { ParseArguments(c.args, ProgramsStore); });
        EXPECT_EQ(refusal.status(), ExitStatus::Usage) << c.message;
        EXPECT_NE(std::string(refusal.what()).find(c.message), std::string::npos) << refusal.what();
    }
}

// A command with operands names its store first; one without may leave it out.
TEST(Arguments, OnlyACommandWithoutOperandsMayLeaveTheStoreOut) {
    // The first plain word is the store and the rest are operands, in the order given. The value
    // of --field is not a plain word, so find still takes a.db as its store and text as its
    // operand.
    const struct {
        std::vector<std::string_view> args;
        const char* store;
        std::vector<std::string> operands;
    } cases[] = {
        {{"show", "a.db", "A1"}, "a.db", {"A1"}},
        {{"find", "--field", "host", "a.db", "text"}, "a.db", {"text"}},
        {{"remove", "a.db", "A1", "B2"}, "a.db", {"A1", "B2"}},
        {{"remove", "--", "-a.db", "-A1"}, "-a.db", {"-A1"}},
        {{"add"}, "default.db", {}},
        {{"restore", "--yes"}, "default.db", {}},
    };
    for (const auto& c : cases) {
        const Invocation inv = ParseArguments(c.args, ProgramsStore);
        EXPECT_EQ(inv.store, c.store) << c.args.front() << ' ' << c.args.size();
        EXPECT_EQ(inv.operands, c.operands) << c.args.front() << ' ' << c.args.size();
    }
    // A lone word counts as the store, not as the operand: show A1 has the store A1 and nothing to
    // show, so it is refused instead of falling back to default.db. The last two lists have one
    // word too many.
    for (const std::vector<std::string_view>& args :
         std::vector<std::vector<std::string_view>>{{"show"},
                                                    {"show", "A1"},
                                                    {"find", "text"},
                                                    {"remove", "A1"},
                                                    {"show", "a.db", "A1", "B2"},
                                                    {"check", "a.db", "x"}}) {
        EXPECT_EQ(RefusalOf([&] { ParseArguments(args, ProgramsStore); }).status(), ExitStatus::Usage)
            << args.front() << ' ' << args.size();
    }
}

} // namespace
} // namespace trenvik::cli
