/*
 * Checks SHA-512 by three routes that must agree: the one-shot digest, a context fed in pieces,
 * and a context started again after finishing. A table of known answers drives the first two, and
 * the later tests cut one long input at awkward points or reuse the "abc" row. Digests are
 * compared as lower-case hex.
 */
#include "store/Sha512.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace trenvik {
namespace {

// Two digits per byte with the leading zero kept, so 0x0a becomes "0a" and 64 bytes give 128
// characters. The third char of the buffer holds the terminator.
std::string Hex(const Sha512::Digest& digest) {
    std::string out;
    for (std::uint8_t byte : digest) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", byte);
        out += two;
    }
    return out;
}

// The byte values 0..255 four times, then a code page 932 character: every byte value, signed or not.
std::string AllByteValues() {
    // The result is 4 * 256 + 2 = 1026 bytes: eight full blocks of 128 and two bytes over.
    std::string s;
    for (int round = 0; round < 4; ++round) {
        // An int, because an eight-bit counter would wrap before it reached 256 and the loop would
        // not end.
        for (int b = 0; b < 256; ++b) {
            s += static_cast<char>(b);
        }
    }
    s += "\x81\x40";
    return s;
}

// 112 bytes long. It must stand above KnownAnswers, which copies it during start-up in order of
// definition.
const std::string FipsTwoBlock =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";

// The lengths sit around the padding limits. A block has 128 bytes, and padding needs one marker
// byte and a 16-byte length, so 111 bytes still fit one block (111 + 1 + 16 = 128) while 112 need
// a second. The name becomes part of the test name, so it must be unique and use only letters,
// digits and underscores.
struct KnownAnswer {
    const char* name;
    std::string input;
    const char* digest;
};

// Expected values computed with sha512sum and Python's hashlib; "abc" and the 112-byte
// message are the examples published with FIPS 180-2.
const KnownAnswer KnownAnswers[] = {
    {"empty", "",
     "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a"
     "538327af927da3e"},
    {"abc", "abc",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2"
     "a9ac94fa54ca49f"},
    {"a_x111", std::string(111, 'a'),
     "fa9121c7b32b9e01733d034cfc78cbf67f926c7ed83e82200ef86818196921760b4beff48404df811b953828274461673c68d04e297b0eb7b"
     "2b4d60fc6b566a2"},
    {"a_x112", std::string(112, 'a'),
     "c01d080efd492776a1c43bd23dd99d0a2e626d481e16782e75d54c2503b5dc32bd05f0f1ba33e568b88fd2d970929b719ecbb152f58f130a4"
     "07c8830604b70ca"},
    {"fips_two_block_112", FipsTwoBlock,
     "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545"
     "e96e55b874be909"},
    {"a_x127", std::string(127, 'a'),
     "828613968b501dc00a97e08c73b118aa8876c26b8aac93df128502ab360f91bab50a51e088769a5c1eff4782ace147dce3642554199876374"
     "291f5d921629502"},
    {"a_x128", std::string(128, 'a'),
     "b73d1929aa615934e61a871596b3f3b33359f42b8175602e89f7e06e5f658a243667807ed300314b95cacdd579f3e33abdfbe351909519a84"
     "6d465c59582f321"},
    {"a_x129", std::string(129, 'a'),
     "4f681e0bd53cda4b5a2041cc8a06f2eabde44fb16c951fbd5b87702f07aeab611565b19c47fde30587177ebb852e3971bbd8d3fd30da18d71"
     "037dfbd98420429"},
    {"all_byte_values_1026", AllByteValues(),
     "6c00bd5811c3b3f526b33fd75f8a9cf175a080af47fd87d091d53e3077b64bb9534aa33e0f822721bd5202949f2044b71a57553a3dd169914"
     "21f520c0e288a5b"},
};

// GoogleTest finds this by argument type and prints the row's name in place of the raw bytes of
// the struct.
void PrintTo(const KnownAnswer& row, std::ostream* out) {
    *out << row.name;
}

class Sha512KnownAnswer : public testing::TestWithParam<KnownAnswer> {};

TEST_P(Sha512KnownAnswer, DigestEqualsPublishedValue) {
    EXPECT_EQ(Hex(Sha512::digest(GetParam().input)), GetParam().digest);
}

TEST_P(Sha512KnownAnswer, ByteAtATimeGivesSameDigest) {
    Sha512 context;
    for (char c : GetParam().input) {
        // The view points at the loop variable, so update must have taken the byte in before it
        // returns. Blocks can fill only through the context's own buffer here.
        context.update(std::string_view(&c, 1));
    }
    EXPECT_EQ(Hex(context.finish()), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(Vectors, Sha512KnownAnswer, testing::ValuesIn(KnownAnswers),
                         [](const testing::TestParamInfo<KnownAnswer>& row) { return std::string(row.param.name); });

// 7812 full blocks and 64 bytes over, a long run through the block loop.
TEST(Sha512, OneMillionLetterAEqualsPublishedValue) {
    EXPECT_EQ(Hex(Sha512::digest(std::string(1000000, 'a'))),
              "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973eb"
              "de0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b");
}

TEST(Sha512, SplitOverUpdatesAtAnyPointsGivesSameDigest) {
    const std::string input = AllByteValues();
    const std::string expected = Hex(Sha512::digest(input));
    // Cut points chosen to land inside, at and across block boundaries, with empty updates between.
    const std::size_t pieces[][6] = {
        {0, 1, 126, 1, 0, 128},   {111, 1, 16, 0, 129, 255}, {127, 0, 2, 127, 128, 1},
        {128, 128, 128, 0, 3, 5}, {1, 1, 1, 1, 1, 1},        {300, 0, 0, 500, 7, 64},
    };
    // The first row reaches 127 bytes, completes the block with one more, adds nothing, then gives
    // a whole block at once. No row may add up to more than the 1026 bytes of input, or substr
    // would throw; the longest takes 871.
    for (const auto& lengths : pieces) {
        Sha512 context;
        std::size_t at = 0;
        for (std::size_t length : lengths) {
            context.update(std::string_view(input).substr(at, length));
            at += length;
        }
        // Feeds whatever the row left over, so each row digests the same whole input.
        context.update(std::string_view(input).substr(at));
        EXPECT_EQ(Hex(context.finish()), expected) << "first piece " << lengths[0];
    }
}

TEST(Sha512, ZeroLengthUpdateChangesNothing) {
    Sha512 context;
    // With length 0 the pointer must not be read. The default string_view below is a null pointer
    // with length 0 too.
    context.update(nullptr, 0);
    context.update("abc");
    context.update(std::string_view());
    // Row 1 is "abc", here and in the next test, so the order of KnownAnswers matters.
    EXPECT_EQ(Hex(context.finish()), KnownAnswers[1].digest);
}

TEST(Sha512, InitAfterFinishStartsAFreshDigest) {
    Sha512 context;
    context.update("some earlier text");
    context.finish();
    // Must clear the byte count and any buffered bytes as well as the hash state, since the length
    // goes into the padding and a leftover count would change the digest.
    context.init();
    context.update("abc");
    EXPECT_EQ(Hex(context.finish()), KnownAnswers[1].digest);
}

} // namespace
} // namespace trenvik
