/*
 * Tests how a store image is built, layer by layer. The text becomes a bzip2 stream, the
 * password's digest in hex follows as a trailer, and a keystream drawn from the password is XORed
 * over both. The digest and the keystream are checked alone against reference values, then sealing
 * and unsealing as a whole. CompressedPart and ImageOf take an image apart and put it together
 * again, so that tests can place any bytes in front of a valid trailer and see how unsealing
 * answers.
 */
#include "store/SimpleXOR.h"

#include "store/StoreError.h"
#include "tests/store/ThrownError.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace trenvik {
namespace {

using test::Described;
using test::ThrownError;

using namespace std::string_literals;

// All four bytes are above 0x7F, so they are negative where char is signed, and a key built
// without converting to unsigned would come out wrong.
const std::string Himitsu = "\x94\xe9\x96\xa7"; // 秘密 in code page 932

std::string SampleText() {
    std::string text;
    for (int n = 0; n < 300; ++n) {
        // The last field varies without randomness: for n = 4 it is 124 % 97 = 27, giving
        // "soft27". The text is thus the same on each call, as the comparisons need.
        text += "\"" + std::to_string(n) + "\",\"\x8e\x52\x93\x63\",\"soft" + std::to_string(n * 31 % 97) + "\"\r\n";
    }
    return text;
}

// The bzip2 stream SealStore made of text, without its trailer and keystream.
std::string CompressedPart(const std::string& text, std::string_view password) {
    std::string image = text;
    test::SealStore(image, password);
    // XORing with the same keystream again undoes it. This must come before the cut, which then
    // removes the 128 hex digits of the trailer.
    XorKeystream(image, password);
    image.resize(image.size() - 128);
    return image;
}

// A file image holding exactly the given bytes in front of the trailer.
std::string ImageOf(std::string compressed, std::string_view password) {
    // The trailer goes on before the XOR because one keystream runs over the stream and straight
    // on into the trailer.
    compressed += DigestHex(password);
    XorKeystream(compressed, password);
    return compressed;
}

std::string Unsealed(std::string image, std::string_view password) {
    EXPECT_TRUE(test::UnsealStore(image, password));
    return image;
}

// The case of the digits is part of the file format, since these characters are stored as the
// trailer.
TEST(DigestHex, IsUpperCaseHexOfSha512) {
    EXPECT_EQ(DigestHex("abc"), "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A"
                                "2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F");
    EXPECT_EQ(DigestHex(Himitsu), "0DFFC0FA65337865AE745CC452809EAF76989AAC576FB4B22BEC734119314ED4"
                                  "153BBCD5AE9F80451953DC50A5AAC80C6EB893FD484DA685D0034E445E282583");
}

struct KeystreamCase {
    const char* name;
    std::string password;
    std::vector<std::uint32_t> key;
    // Where the last byte is zero the literal needs the s suffix, or the string would end one byte
    // early.
    std::string firstBytes; // keystream bytes 0..7
    // The generator gives one keystream byte per output and 624 outputs per state, so byte 699 is
    // number 75, counted from 0, of the second state.
    unsigned char byte699;  // past the first regeneration of the generator's state
};

void PrintTo(const KeystreamCase& row, std::ostream* out) {
    *out << row.name;
}

// Keystream bytes from the reference mt19937ar.c (init_by_array, genrand_int32) compiled
// separately, and from the Python generator in fixtures/make_golden_store.py.
const KeystreamCase KeystreamCases[] = {
    {"one_byte", "a", {0x61}, "\x65\x35\xFE\x5F\x6F\x64\xBF\x00"s, 0x09},
    {"three_bytes", "abc", {0x00636261}, "\xCF\x3D\xE4\x7F\x1E\xEC\x95\xEF", 0x1C},
    {"four_bytes", "abcd", {0x64636261}, "\x23\xAC\x35\x67\x72\xB5\x7E\x40", 0x30},
    {"five_bytes", "abcde", {0x64636261, 0x65}, "\xE6\xF3\x18\xD7\x9A\xD4\x9F\xAC", 0x76},
    {"high_bytes_unsigned", Himitsu, {0xA796E994}, "\xBD\x4C\x9F\x05\x09\xFA\x3F\x9B", 0x4F},
    {"eleven_bytes",
     "Trenvik" + Himitsu,
     {0x6E657254, 0x946B6976, 0x00A796E9},
     "\x89\x4E\x40\xAE\xE5\x8C\xF9\xB8",
     0x0D},
};

class KeystreamOf : public testing::TestWithParam<KeystreamCase> {};

TEST_P(KeystreamOf, KeyHasOneWordPerFourBytes) {
    // Bytes fill each word from the lowest end and a short last word is padded with zeros: "abcde"
    // gives 0x64636261 for "abcd" and 0x65 for "e".
    EXPECT_EQ(KeystreamKey(GetParam().password), GetParam().key);
}

TEST_P(KeystreamOf, XorOfZerosGivesReferenceBytes) {
    std::string stream(700, '\0');
    // XOR with zero bytes leaves the keystream itself in the string.
    XorKeystream(stream, GetParam().password);
    EXPECT_EQ(stream.substr(0, 8), GetParam().firstBytes);
    EXPECT_EQ(static_cast<unsigned char>(stream[699]), GetParam().byte699);
}

TEST_P(KeystreamOf, SecondPassRestoresTheBytes) {
    const std::string original = SampleText();
    std::string stream = original;
    XorKeystream(stream, GetParam().password);
    // Without this check a keystream that did nothing would pass the test.
    EXPECT_NE(stream, original);
    XorKeystream(stream, GetParam().password);
    EXPECT_EQ(stream, original);
}

// Pieces around the generator's 624 outputs per state, and empty ones, go on where the last
// piece ended.
TEST_P(KeystreamOf, GoesOnFromPieceToPiece) {
    std::string whole(5000, 'x');
    XorKeystream(whole, GetParam().password);
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{623}, std::size_t{624}, std::size_t{625}, std::size_t{2000}}) {
        // A new keystream for each piece size, because apply moves its position on.
        Keystream keystream(GetParam().password);
        std::string joined;
        for (std::size_t at = 0; at < whole.size(); at += size) {
            // The last piece may be shorter: with 624, eight pieces cover 4992 bytes and the ninth
            // has 8.
            std::string piece(std::min(size, whole.size() - at), 'x');
            std::string empty;
            keystream.apply(piece);
            keystream.apply(empty);
            joined += piece;
        }
        EXPECT_EQ(joined, whole) << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Passwords, KeystreamOf, testing::ValuesIn(KeystreamCases),
                         [](const testing::TestParamInfo<KeystreamCase>& row) { return std::string(row.param.name); });

TEST(SealStore, UnsealGivesBackTheText) {
    std::string image = SampleText();
    test::SealStore(image, Himitsu);
    EXPECT_EQ(Unsealed(image, Himitsu), SampleText());
}

TEST(SealStore, ImageIsBzip2StreamThenTrailerUnderKeystream) {
    const std::string compressed = CompressedPart(SampleText(), "pw");
    // The bzip2 signature with block size digit 9. Another digit would still unpack but would
    // change the bytes of each saved store.
    EXPECT_EQ(compressed.substr(0, 4), "BZh9");
    std::string image = SampleText();
    test::SealStore(image, "pw");
    EXPECT_EQ(image, ImageOf(compressed, "pw"));
}

// Empty text gives no bzip2 stream at all, not a stream that holds nothing.
TEST(SealStore, EmptyTextGivesTrailerOnly) {
    std::string image;
    test::SealStore(image, "pw");
    EXPECT_EQ(image, ImageOf("", "pw"));
}

TEST(SealStore, SameTextAndPasswordGiveSameImage) {
    std::string first = SampleText();
    std::string second = SampleText();
    test::SealStore(first, "pw");
    test::SealStore(second, "pw");
    EXPECT_EQ(first, second);
}

TEST(UnsealStore, TrailerOnlyIsEmptyText) {
    EXPECT_EQ(Unsealed(ImageOf("", Himitsu), Himitsu), "");
}

TEST(UnsealStore, BytesAfterTheBzip2StreamAreIgnored) {
    const std::string compressed = CompressedPart(SampleText(), "pw");
    EXPECT_EQ(Unsealed(ImageOf(compressed + "trailing junk", "pw"), "pw"), SampleText());
    // Only the first stream is unpacked; a second valid one is not joined to it.
    EXPECT_EQ(Unsealed(ImageOf(compressed + CompressedPart("second stream", "pw"), "pw"), "pw"), SampleText());
}

TEST(UnsealStore, WrongPasswordIsRefused) {
    std::string image = SampleText();
    test::SealStore(image, "Secret1");
    for (const std::string wrong : {"secret1", "SECRET1", "Secret1 ", "Secret1\x81", "Secret", "Secret2", ""}) {
        // Unsealing works in place, so each attempt gets its own copy of the image.
        std::string attempt = image;
        EXPECT_FALSE(test::UnsealStore(attempt, wrong)) << wrong;
    }
}

TEST(UnsealStore, FileShorterThanTrailerIsAReadError) {
    // 127 is one byte short of the trailer. From 128 on, an image is long enough for its password
    // to be checked.
    for (std::size_t size : {0, 1, 64, 127}) {
        std::string image(size, 'x');
        EXPECT_EQ(Described(ThrownError([&] { test::UnsealStore(image, "pw"); })),
                  Described(StoreError::Kind::ShortFile, "ストリームからの読み込みエラー"))
            << size;
    }
}

struct DamageCase {
    const char* name;
    // Applied before the trailer and keystream are put on, so the password is still accepted and
    // the failure comes from unpacking.
    std::function<void(std::string&)> damage; // applied to the bzip2 stream
    const char* status;
};

void PrintTo(const DamageCase& row, std::ostream* out) {
    *out << row.name;
}

// The first four bytes are the signature and a block size digit from 1 to 9, so damage there is a
// bad magic. Bytes 4 to 9 mark the block and 10 to 13 hold its checksum, which is why byte 12 is
// the one changed. The cut streams end before the closing checksum is complete, so they count as
// an unexpected end and not as bad data.
const DamageCase DamageCases[] = {
    {"not_bzip2_at_all", [](std::string& s) { s = "plain text, not compressed"; }, "BZ_DATA_ERROR_MAGIC"},
    {"first_byte_changed", [](std::string& s) { s[0] = 'C'; }, "BZ_DATA_ERROR_MAGIC"},
    {"block_size_digit_zero", [](std::string& s) { s[3] = '0'; }, "BZ_DATA_ERROR_MAGIC"},
    {"byte_in_block_changed", [](std::string& s) { s[s.size() / 2] ^= 0x55; }, "BZ_DATA_ERROR"},
    {"block_checksum_changed", [](std::string& s) { s[12] ^= 0x01; }, "BZ_DATA_ERROR"},
    {"last_bytes_cut", [](std::string& s) { s.resize(s.size() - 5); }, "BZ_UNEXPECTED_EOF"},
    {"cut_in_the_middle", [](std::string& s) { s.resize(s.size() / 2); }, "BZ_UNEXPECTED_EOF"},
    {"header_only", [](std::string& s) { s.resize(4); }, "BZ_UNEXPECTED_EOF"},
};

class DamagedData : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedData, IsACompressionErrorNamingTheStatus) {
    std::string compressed = CompressedPart(SampleText(), "pw");
    GetParam().damage(compressed);
    std::string image = ImageOf(compressed, "pw");
    EXPECT_EQ(Described(ThrownError([&] { test::UnsealStore(image, "pw"); })),
              Described(StoreError::Kind::Compression, GetParam().status));
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedData, testing::ValuesIn(DamageCases),
                         [](const testing::TestParamInfo<DamageCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace trenvik
