/*
 * Checks which records the expiring command lists, in what order and form, and with which exit
 * status. Most tests share the store the fixture writes from Lines, while some replace it with
 * their own records; --today fixes the date, so results do not depend on the clock. Expected
 * output is literal text or built by LinesOf from row indexes. The locale is taken from the
 * process environment, so the fixture sets LC_ALL before each test and clears it afterwards.
 */
#include "store/RecordLine.h"
#include "tests/cli/CliHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace trenvik::cli::test {
namespace {

const std::string Password = "ひみつ";

// The date is converted as well as the name, because one row holds Japanese text in place of a
// date.
std::string Line(const char* id, const char* date) {
    return RecordLine::write({id, Cp932("山田"), "soft", "user", "pass", Cp932(date), "1", "host"});
}

// In store order, around 2025-06-15.
const StringList Lines{
    Line("A", "2025/07/01"),               // +16
    Line("B", "2025/06/14"),               // yesterday
    Line("C", ""),                         // no date
    Line("D", "2025/07/15"),               // +30: not before today + 30
    Line("E", "2025/06/14"),               // yesterday too, after B in the store
    Line("F", "2024/12/31"),               // long gone
    Line("G", "そのうち"),                 // no date
    Line("H", "2025/07/14"),               // +29
    Line("I", "2025/06/15"),               // today
    RecordLine::write({"J", "short row"}), // no date field at all
};

// The rows as expiring lists them by default: stored lines without the password.
std::string LinesOf(std::initializer_list<int> rows) {
    // Rows are indexes into Lines counted from 0, so {5, 1, 4} stands for F, B and E.
    std::string text;
    for (const int row : rows) {
        RecordFields fields = RecordLine::parse(Lines[static_cast<std::size_t>(row)]);
        // Index 4 is the password, the fifth field. The row must have at least five fields, so the
        // short row J, index 9, cannot be asked for.
        fields.erase(fields.begin() + 4);
        text += RecordLine::write(fields) + "\r\n";
    }
    return text;
}

class CliExpiring : public ::testing::Test {
protected:
    CliExpiring() {
        // Fixes the locale for reading dates whatever the machine uses; LC_ALL takes precedence
        // over LC_TIME and LANG.
        setenv("LC_ALL", "ja_JP.UTF-8", 1);
        h.writeStore(Lines, Password);
    }
    ~CliExpiring() override { unsetenv("LC_ALL"); }

    // Puts the given options after the command, the store and --password-stdin, and supplies the
    // right password. Tests that need another password or none call h.run themselves.
    CliRun expiring(std::vector<std::string> options) const {
        std::vector<std::string> args{"expiring", h.storeArg(), "--password-stdin"};
        args.insert(args.end(), options.begin(), options.end());
        return h.run(args, Password + "\n");
    }

    CliHarness h;
};

// C has an empty date, G has text and J has no date field; all three count as unread and are named
// in store order.
const char* const UndatedMessage =
    "trenvik-cli: 有効期限を日付として読めないレコードが3件あり、一覧に含めていません（DBID: C, G, J）\n";
// An exit status, not a number of records: the listing is still written, but some dates could not
// be read.
constexpr int UnreadDates = 5;

TEST_F(CliExpiring, ListsWhatHasPassedOrEndsWithinThirtyDaysOldestFirstInStoreOrderAmongEquals) {
    const CliRun run = expiring({"--today", "2025-06-15", "--format", "lines"});
    EXPECT_EQ(run.status, UnreadDates) << run.err;
    // F, B, E, I, A, H: sorted by date, with B before E because both fall on 14 June and B comes
    // first in the store. D is exactly 30 days ahead and stays out.
    EXPECT_EQ(run.out, LinesOf({5, 1, 4, 8, 0, 7}));
    EXPECT_EQ(run.err, UndatedMessage);
}

TEST_F(CliExpiring, DaysChooseHowFarAheadZeroMeaningOnlyExpired) {
    // The last day is not included: records dated before today + days are listed. With 0 that
    // leaves the three already past, 1 adds I, which ends today, and 31 reaches D at +30.
    const struct {
        const char* days;
        std::string out;
    } cases[] = {
        {"0", LinesOf({5, 1, 4})},
        {"1", LinesOf({5, 1, 4, 8})},
        {"31", LinesOf({5, 1, 4, 8, 0, 7, 3})},
    };
    for (const auto& c : cases) {
        const CliRun run = expiring({"--today=2025-06-15", "--days", c.days, "--format=lines"});
        EXPECT_EQ(run.status, UnreadDates) << run.err;
        EXPECT_EQ(run.out, c.out) << c.days;
    }
}

TEST_F(CliExpiring, WritesTheChosenFormatWithoutThePasswordAndLeavesNothingToList) {
    const CliRun csv = expiring({"--today", "2025-06-15", "--days", "0"});
    EXPECT_EQ(csv.status, UnreadDates) << csv.err;
    EXPECT_EQ(csv.out, "\"F\",\"山田\",\"soft\",\"user\",\"2024/12/31\",\"1\",\"host\"\r\n"
                       "\"B\",\"山田\",\"soft\",\"user\",\"2025/06/14\",\"1\",\"host\"\r\n"
                       "\"E\",\"山田\",\"soft\",\"user\",\"2025/06/14\",\"1\",\"host\"\r\n");

    const CliRun none = expiring({"--today", "2020-01-01", "--format", "json"});
    // The unread dates do not depend on today, so even an empty listing ends with this status and
    // the same message.
    EXPECT_EQ(none.status, UnreadDates) << none.err;
    EXPECT_EQ(none.out, "[]\n");
    EXPECT_EQ(none.err, UndatedMessage);
}

TEST_F(CliExpiring, FieldsChooseWhatIsWrittenThePasswordOnlyWhenNamed) {
    // The numbers count the stored record's eight fields, password included, so 1,5 means id and
    // password although the default listing leaves the password out.
    const struct {
        std::vector<std::string> options;
        std::string out;
    } cases[] = {
        {{"--fields", "id,expiry", "--format", "tsv"}, "F\t2024/12/31\nB\t2025/06/14\nE\t2025/06/14\n"},
        {{"--fields=DBID,有効期限", "--format=tsv", "--crlf"}, "F\t2024/12/31\r\nB\t2025/06/14\r\nE\t2025/06/14\r\n"},
        {{"--fields", "1,5", "--format", "json"},
         "[\n{\"id\":\"F\",\"password\":\"pass\"},\n{\"id\":\"B\",\"password\":\"pass\"},\n{\"id\":\"E\",\"password\":"
         "\"pass\"}\n]\n"},
        {{"--fields", "password,host", "--format", "lines"},
         "\"pass\",\"host\"\r\n\"pass\",\"host\"\r\n\"pass\",\"host\"\r\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> options{"--today", "2025-06-15", "--days", "0"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const CliRun run = expiring(options);
        EXPECT_EQ(run.status, UnreadDates) << run.err;
        EXPECT_EQ(run.out, c.out) << c.options[1];
    }
}

TEST_F(CliExpiring, SucceedsWhenEveryDateReads) {
    // Replaces the fixture's store with records whose dates can both be read, which is what it
    // takes for status 0 and an empty standard error. B lies years ahead and is just not listed.
    h.writeStore({Line("A", "2025/06/01"), Line("B", "2030/01/01")}, Password);
    const CliRun run = expiring({"--today", "2025-06-15", "--fields", "id", "--format", "tsv"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "A\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(CliExpiring, ReadsOtherFormsUnderTheCommandsLocaleOrTheOneNamed) {
    // Both dates mean 14 June 2025, the day before --today, so whichever can be read is listed.
    // Neither works in the other's order, as there is no month 25 or 14; the other record is
    // therefore named as unread.
    h.writeStore({Line("US", "6/14/25"), Line("JP", "25/06/14")}, Password);
    const struct {
        const char* lcAll;
        std::vector<std::string> options;
        const char* listed;
        const char* unread;
    } cases[] = {
        {"en_US.UTF-8", {}, "US\n", "JP"},
        {"ja_JP.UTF-8", {}, "JP\n", "US"},
        {"ja_JP.UTF-8", {"--locale", "en_US"}, "US\n", "JP"},
        {"en_US.UTF-8", {"--locale=C"}, "JP\n", "US"},
    };
    for (const auto& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        std::vector<std::string> options{"--today", "2025-06-15", "--fields", "id", "--format", "tsv"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const CliRun run = expiring(options);
        EXPECT_EQ(run.status, UnreadDates) << run.err;
        EXPECT_EQ(run.out, c.listed) << c.lcAll;
        EXPECT_NE(run.err.find(std::string("DBID: ") + c.unread), std::string::npos) << run.err;
    }
}

// Written under ja_JP as 2027/01/01, a date is the same day for a user or a cron job anywhere.
TEST_F(CliExpiring, AFourDigitYearFirstListsTheSameUnderEveryEnvironment) {
    // From 2026-12-20 the 30 days stop before 2027-01-19, so A is listed and B, on 20 January, is
    // not. C uses dashes and is too late to be listed, but it must still be read, or the status
    // would not be 0.
    h.writeStore({Line("A", "2027/01/01"), Line("B", "2027/1/20"), Line("C", "2027-02-01"), Line("D", "2026/12/1")},
                 Password);
    const char* const variables[] = {"LC_ALL", "LC_TIME", "LANG"};
    const std::vector<std::pair<const char*, const char*>> environments[] = {
        {{"LC_ALL", "ja_JP.UTF-8"}},
        {{"LC_ALL", "en_US.UTF-8"}},
        {{"LANG", "de_DE.UTF-8"}},
        {},
    };
    for (const auto& environment : environments) {
        // Clears all three first, as the fixture's LC_ALL would otherwise override the LANG case.
        // The last environment is empty, so the loop also ends with none of them set.
        for (const char* variable : variables) {
            unsetenv(variable);
        }
        for (const auto& [name, value] : environment) {
            setenv(name, value, 1);
        }
        const CliRun run = expiring({"--today", "2026-12-20", "--fields", "id,expiry", "--format", "tsv"});
        EXPECT_EQ(run.status, 0) << run.err;
        // The empty environment has no first entry to name, hence the test before environment[0].
        EXPECT_EQ(run.out, "D\t2026/12/1\nA\t2027/01/01\n") << (environment.empty() ? "empty" : environment[0].second);
    }
}

TEST_F(CliExpiring, RefusesBadDaysAndTodayAsUsageBeforeAskingThePassword) {
    // A value for --days must be plain digits, which rules out signs, fractions and the empty
    // string, and 99999999999 is more than 32 bits can hold. --today wants four, two and two
    // digits joined by dashes and a month that exists. An option standing where a value is due is
    // not taken as that value, and field numbers end at 8.
    const std::vector<std::string> refused[] = {
        {"--days", "-1"},
        {"--days", "abc"},
        {"--days", ""},
        {"--days", "1.5"},
        {"--days", "+3"},
        {"--days", "99999999999"},
        {"--today", "2025-13-01"},
        {"--today", "2025/06/15"},
        {"--today", "25-06-15"},
        {"--today", "2025-6-15"},
        {"--today"},
        {"--today", "--days", "3"},
        {"--locale", "xx_YY"},
        {"--fields", "id,nothing"},
        {"--fields", "9"},
        {"--fields", ""},
        {"--from", "x"},
    };
    for (const auto& options : refused) {
        std::vector<std::string> args{"expiring", h.storeArg()};
        args.insert(args.end(), options.begin(), options.end());
        const CliRun run = h.run(args); // no password on standard input: a usage error must come first
        EXPECT_EQ(run.status, 64) << options.front() << " " << options.back() << ": " << run.err;
        EXPECT_EQ(run.out, "");
    }
    const CliRun exportDays = h.run({"export", h.storeArg(), "--days", "3"});
    EXPECT_EQ(exportDays.status, 64) << "only expiring takes --days";
}

TEST_F(CliExpiring, UsesTheUsualStatusesForAWrongPasswordAndAMissingStore) {
    const CliRun wrong = h.run({"expiring", h.storeArg(), "--password-stdin"}, "違う\n");
    EXPECT_EQ(wrong.status, 1);
    // The password is right here, so status 2 comes from the missing file alone.
    const CliRun missing = h.run({"expiring", (h.folder() / "none.db").string(), "--password-stdin"}, Password + "\n");
    EXPECT_EQ(missing.status, 2);
}

} // namespace
} // namespace trenvik::cli::test
