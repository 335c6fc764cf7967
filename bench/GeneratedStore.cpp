/*
 * Makes up record lines for the benchmarks, the same on each call. One generator with a fixed seed
 * feeds a whole table: Records() builds the fields record by record, Written() turns them into
 * lines, and GeneratedText() makes a store's text of such lines. Since the draws follow one
 * another through all the records, a change to a word list, a bound or the number of draws changes
 * the data, and with it the figures measured on it.
 */
#include "bench/GeneratedStore.h"

#include "store/RecordLine.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace trenvik::bench {

namespace {

// Code page 932 bytes of the Japanese words; the comments show them as text.
const char* const Surnames[] = {
    "\x8d\xb2\x93\xa1",         // 佐藤
    "\x97\xe9\x96\xd8",         // 鈴木
    "\x8d\x82\x8b\xb4",         // 高橋
    "\x93\x63\x92\x86",         // 田中
    "\x88\xc9\x93\xa1",         // 伊藤
    "\x93\x6e\x95\xd3",         // 渡辺
    "\x8e\x52\x96\x7b",         // 山本
    "\x92\x86\x91\xba",         // 中村
    "\x8f\xac\x97\xd1",         // 小林
    "\x89\xc1\x93\xa1",         // 加藤
    "\x8b\x67\x93\x63",         // 吉田
    "\x8e\x52\x93\x63",         // 山田
    "\x8d\xb2\x81\x58\x96\xd8", // 佐々木
    "\x8e\x52\x8c\xfb",         // 山口
    "\x8f\xbc\x96\x7b",         // 松本
    "\x88\xe4\x8f\xe3",         // 井上
};

// Sixteen surnames by sixteen given names give 256 full names, so 100,000 records hold each about
// 390 times.
const char* const GivenNames[] = {
    "\x91\xbe\x98\x59", // 太郎
    "\x89\xd4\x8e\x71", // 花子
    "\x88\xea\x98\x59", // 一郎
    "\x94\xfc\x8d\xe7", // 美咲
    "\x8c\x92\x91\xbe", // 健太
    "\x97\x7a\x8e\x71", // 陽子
    "\xe3\xc4",         // 翔
    "\x97\x52\x94\xfc", // 由美
    "\x91\xe5\x95\xe3", // 大輔
    "\x88\xa4",         // 愛
    "\x90\xbd",         // 誠
    "\x8c\x62",         // 恵
    "\x91\xf1\x96\xe7", // 拓也
    "\x92\xbc\x8e\x71", // 直子
    "\x8c\xf5",         // 光
    "\x92\x71\x8e\x71", // 智子
};

// With the nine major and ten minor versions Record() adds, the twelve names give 1,080 texts. The
// second byte of a pair may lie in the ASCII range: \x83\x5c ends in the byte of a backslash.
const char* const Software[] = {
    "\x94\xcc\x94\x84\x8a\xc7\x97\x9d\x83\x56\x83\x58\x83\x65\x83\x80", // 販売管理システム
    "\x8d\xdd\x8c\xc9\x8a\xc7\x97\x9d",                                 // 在庫管理
    "\x8b\x8b\x97\x5e\x8c\x76\x8e\x5a\x20\x50\x72\x6f",                 // 給与計算 Pro
    "\x8c\xda\x8b\x71\x91\xe4\x92\xa0",                                 // 顧客台帳
    "\x90\x7d\x96\xca\x83\x72\x83\x85\x81\x5b\x83\x41",                 // 図面ビューア
    "\x89\xef\x8c\x76\x83\x5c\x83\x74\x83\x67",                         // 会計ソフト
    "\x8b\xce\x91\xd3\x8a\xc7\x97\x9d",                                 // 勤怠管理
    "ReportMaker",                                                      // ReportMaker
    "\x8c\xa9\x90\xcf\x8d\xec\x90\xac",                                 // 見積作成
    "\x95\xb6\x8f\x91\x8a\xc7\x97\x9d\x20\x4c\x69\x74\x65",             // 文書管理 Lite
    "Scan to PDF",                                                      // Scan to PDF
    "\x97\x5c\x96\xf1\x8e\xf3\x95\x74",                                 // 予約受付
};

// splitmix64: small, fast and the same everywhere, unlike the standard distributions.
class Random final {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next() {
        // The state is only a counter: its odd step, wrapping at 2^64, passes through every 64-bit
        // value before one returns, so any seed will do, 0 included.
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // bound must not be 0, as it divides.
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }

    template <typename T, std::size_t N> const T& pick(const T (&items)[N]) { return items[below(N)]; }

private:
    std::uint64_t m_state;
};

// snprintf cuts a text at 31 characters; the longest asked for here, a host name, has 12.
std::string Formatted(const char* format, unsigned a, unsigned b = 0, unsigned c = 0) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

// Eight to twelve characters, from an alphabet without I, O, l, 0 and 1, which are easily
// confused.
std::string Password(Random& random) {
    static constexpr char Alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789#$%&";
    std::string password(8 + random.below(5), '\0');
    for (char& c : password) {
        // One less than the array's size, so that its terminating null is never drawn.
        c = Alphabet[random.below(sizeof Alphabet - 1)];
    }
    return password;
}

// Days stop at 28, so that every month has the day drawn, February included.
std::string ExpiryDate(Random& random) {
    return Formatted("%u/%02u/%02u", 2024 + static_cast<unsigned>(random.below(8)),
                     1 + static_cast<unsigned>(random.below(12)), 1 + static_cast<unsigned>(random.below(28)));
}

// A time of day after the date, as another program writes the field: every text is then its own.
std::string ExpiryDateAndTime(Random& random) {
    const std::string date = ExpiryDate(random);
    return date + Formatted(" %02u:%02u:%02u", static_cast<unsigned>(random.below(24)),
                            static_cast<unsigned>(random.below(60)), static_cast<unsigned>(random.below(60)));
}

RecordFields Record(std::size_t number, Random& random, bool asUsersHaveThem) {
    const auto n = static_cast<unsigned>(number);
    // A braced list is evaluated from left to right, so the fields draw in the order they stand. A
    // time of day takes three draws more, so after the first record's date the draws of
    // UsersLines() and GeneratedLines() part.
    return {
        asUsersHaveThem ? std::to_string(n) : Formatted("%07u", n),
        std::string(random.pick(Surnames)) + " " + random.pick(GivenNames),
        std::string(random.pick(Software)) +
            Formatted(" v%u.%u", 1 + static_cast<unsigned>(random.below(9)), static_cast<unsigned>(random.below(10))),
        Formatted("user%05u", static_cast<unsigned>(random.below(100000))),
        Password(random),
        asUsersHaveThem ? ExpiryDateAndTime(random) : ExpiryDate(random),
        std::to_string(random.below(1000)),
        Formatted("HOST-%04u-%02u", static_cast<unsigned>(random.below(10000)),
                  static_cast<unsigned>(random.below(100))),
    };
}

std::vector<RecordFields> Records(std::size_t records, bool asUsersHaveThem) {
    // A new generator for each call: record 5 comes out the same whether 5 or 1,000,000 records
    // are asked for.
    Random random(20240105);
    std::vector<RecordFields> fields;
    fields.reserve(records);
    for (std::size_t number = 1; number <= records; ++number) {
        fields.push_back(Record(number, random, asUsersHaveThem));
    }
    return fields;
}

StringList Written(const std::vector<RecordFields>& records) {
    StringList lines;
    lines.reserve(records.size());
    for (const RecordFields& fields : records) {
        lines.push_back(RecordLine::write(fields));
    }
    return lines;
}

} // namespace

StringList GeneratedLines(std::size_t records) {
    return Written(Records(records, false));
}

StringList UsersLines(std::size_t records, IdOrder order) {
    std::vector<RecordFields> fields = Records(records, true);
    // Sorted only when all are drawn, so each ID keeps its record: twelve records come out as 1,
    // 10, 11, 12, 2, 3 and on to 9. No ID occurs twice, so an unstable sort gives one order only.
    if (order == IdOrder::Dbid) {
        // IDs of digits alone collate as their bytes do.
        std::sort(fields.begin(), fields.end(),
                  [](const RecordFields& a, const RecordFields& b) { return a.front() < b.front(); });
    }
    return Written(fields);
}

std::string GeneratedText(std::size_t records) {
    return StoreText(GeneratedLines(records));
}

} // namespace trenvik::bench
