#include "core/DbidOrder.h"
#include "store/RecordRow.h"

#include <QCollator>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace trenvik;

namespace {

// The order the rows had when every ID went through the collator.
std::vector<int> CollatedOrder(const DbidOrder& order, const std::vector<std::string>& ids) {
    std::vector<int> permutation(ids.size());
    std::iota(permutation.begin(), permutation.end(), 0);
    std::stable_sort(permutation.begin(), permutation.end(), [&](int x, int y) { return order.less(ids[x], ids[y]); });
    return permutation;
}

std::string RandomDigits(std::mt19937& random) {
    std::string id(std::uniform_int_distribution<std::size_t>(0, 6)(random), '0');
    for (char& c : id) {
        c = static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(random) / 3 * 3);
    }
    return id;
}

struct OrderCase {
    const char* name;
    // Appended to the random digit IDs: what must take the collator's way.
    std::vector<std::string> others;
};

// count random digit IDs and the case's others, shuffled.
std::vector<std::string> ShuffledIds(int count, const OrderCase& c, std::mt19937& random) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) {
        ids.push_back(RandomDigits(random));
    }
    ids.insert(ids.end(), c.others.begin(), c.others.end());
    std::shuffle(ids.begin(), ids.end(), random);
    return ids;
}

std::vector<RecordRow> RowsOf(const std::vector<std::string>& ids, ByteArena& bytes) {
    std::vector<RecordRow> rows;
    for (const std::string& id : ids) {
        rows.emplace_back(RecordFields{id, "x"}, bytes);
    }
    return rows;
}

// IDs of digits alone in every arrangement (shuffled, already in order, reversed, with
// duplicates, empty, leading zeros, prefixes of each other), alone and with one ID that
// only looks like digits.
TEST(DbidOrderTest, SortsExactlyAsTheCollatorWhateverTheIds) {
    const OrderCase cases[] = {
        {"digits_only", {}},
        {"full_width_digit", {"\x82\x4f\x82\x50"}}, // ０１
        {"letter_after_digits", {"12a"}},
        {"sign_and_point", {"-1", "1.5"}},
        {"space_inside", {"1 2"}},
        {"kana", {"\x83\x41"}},
    };
    const DbidOrder order;
    std::mt19937 random(14);
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> ids = ShuffledIds(400, c, random);
        std::vector<std::string> sorted(ids);
        std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) { return order.less(a, b); });
        std::vector<std::string> reversed(sorted.rbegin(), sorted.rend());
        for (const std::vector<std::string>* arrangement : {&ids, &sorted, &reversed}) {
            ByteArena bytes;
            EXPECT_EQ(order.sortedPermutation(RowsOf(*arrangement, bytes)), CollatedOrder(order, *arrangement));
        }
    }
}

// Enough rows to be sorted in pieces on several threads and merged: the same order, identical IDs
// in their places.
TEST(DbidOrderTest, ALargeTableSortsAsTheCollatorToo) {
    const OrderCase cases[] = {{"digits_only", {}}, {"kana", {"\x83\x41", "\x83\x41"}}};
    const DbidOrder order;
    std::mt19937 random(41);
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> ids = ShuffledIds(40000, c, random);
        ByteArena bytes;
        EXPECT_EQ(order.sortedPermutation(RowsOf(ids, bytes)), CollatedOrder(order, ids));
    }
}

// What the digits' shortcut rests on, in locales whose collations reorder or contract letters.
TEST(DbidOrderTest, CollationsOrderAsciiDigitsAsTheirBytes) {
    std::mt19937 random(14);
    std::vector<std::string> ids;
    for (int i = 0; i < 300; ++i) {
        ids.push_back(RandomDigits(random));
    }
    std::sort(ids.begin(), ids.end());
    for (const char* name : {"ja_JP", "en_US", "de_DE", "cs_CZ", "da_DK", "th_TH", "ar_EG", "zh_CN"}) {
        QCollator collator{QLocale(QString::fromLatin1(name))};
        collator.setCaseSensitivity(Qt::CaseSensitive);
        for (std::size_t i = 1; i < ids.size(); ++i) {
            EXPECT_LE(collator.compare(QString::fromStdString(ids[i - 1]), QString::fromStdString(ids[i])), 0)
                << name << ": " << ids[i - 1] << " before " << ids[i];
        }
    }
}

// IDs of megabytes are ordered by their beginning, then by their bytes, in both ways of
// ordering alike; whatever lies past the beginning is never decoded.
TEST(DbidOrderTest, HugeIdsAreOrderedByTheirBeginningThenTheirBytes) {
    const std::string beginning(5000, 'b');
    const std::vector<std::string> ids = {beginning + "a" + std::string(1 << 20, 'z'), beginning + "B", "a",
                                          "c" + std::string(1 << 20, 'a'), beginning + "A"};
    const DbidOrder order;
    ByteArena bytes;
    std::vector<RecordRow> rows;
    for (const std::string& id : ids) {
        rows.emplace_back(RecordFields{id}, bytes);
    }
    const std::vector<int> expected = {2, 4, 1, 0, 3}; // "b…A" < "b…B" < "b…a" by bytes once collation ties
    EXPECT_EQ(order.sortedPermutation(rows), expected);
    EXPECT_EQ(CollatedOrder(order, ids), expected);
}

} // namespace
