#include "CliHarness.h"
#include "RecordLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace trenvik::cli::test {
namespace {

const std::string Password = "ひみつ";

std::string Line(const char* id, const char* date) {
    return RecordLine::write({id, cp932("山田"), "soft", "user", "pass", cp932(date), "1", "host"});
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

std::string LinesOf(std::initializer_list<int> rows) {
    std::string text;
    for (const int row : rows) {
        text += Lines[static_cast<std::size_t>(row)] + "\r\n";
    }
    return text;
}

class CliExpiring : public ::testing::Test {
protected:
    CliExpiring() {
        setenv("LC_ALL", "ja_JP.UTF-8", 1);
        h.writeStore(Lines, Password);
    }
    ~CliExpiring() override { unsetenv("LC_ALL"); }

    CliRun expiring(std::vector<std::string> options) const {
        std::vector<std::string> args{"expiring", h.storeArg(), "--password-stdin"};
        args.insert(args.end(), options.begin(), options.end());
        return h.run(args, Password + "\n");
    }

    CliHarness h;
};

const char* const UndatedWarning =
    "trenvik-cli: 警告: 有効期限を日付として読めないレコードが3件あり、一覧に含めていません\n";

TEST_F(CliExpiring, ListsWhatHasPassedOrEndsWithinThirtyDaysOldestFirstInStoreOrderAmongEquals) {
    const CliRun run = expiring({"--today", "2025-06-15", "--format", "lines"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, LinesOf({5, 1, 4, 8, 0, 7}));
    EXPECT_EQ(run.err, UndatedWarning);
}

TEST_F(CliExpiring, DaysChooseHowFarAheadZeroMeaningOnlyExpired) {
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
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out) << c.days;
    }
}

TEST_F(CliExpiring, WritesTheChosenFormatAndSucceedsWithNothingToList) {
    const CliRun csv = expiring({"--today", "2025-06-15", "--days", "0"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, "\"F\",\"山田\",\"soft\",\"user\",\"pass\",\"2024/12/31\",\"1\",\"host\"\r\n"
                       "\"B\",\"山田\",\"soft\",\"user\",\"pass\",\"2025/06/14\",\"1\",\"host\"\r\n"
                       "\"E\",\"山田\",\"soft\",\"user\",\"pass\",\"2025/06/14\",\"1\",\"host\"\r\n");

    const CliRun none = expiring({"--today", "2020-01-01", "--format", "json"});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, "[]\n");
    EXPECT_EQ(none.err, UndatedWarning);
}

TEST_F(CliExpiring, ReadsDatesUnderTheCommandsLocale) {
    setenv("LC_ALL", "en_US.UTF-8", 1); // short dates M/d/yy
    h.writeStore({Line("US", "6/14/25"), Line("JP", "2025/06/14")}, Password);
    const CliRun run = expiring({"--today", "2025-06-15", "--format", "lines"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Line("US", "6/14/25") + "\r\n");
    EXPECT_NE(run.err.find("1件"), std::string::npos) << run.err;
}

TEST_F(CliExpiring, RefusesBadDaysAndTodayAsUsageBeforeAskingThePassword) {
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
    const CliRun missing = h.run({"expiring", (h.folder() / "none.db").string(), "--password-stdin"}, Password + "\n");
    EXPECT_EQ(missing.status, 2);
}

} // namespace
} // namespace trenvik::cli::test
