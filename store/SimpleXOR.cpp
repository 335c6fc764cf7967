#include "SimpleXOR.h"

#include "Bzip2.h"
#include "DiskFile.h"
#include "FileError.h"
#include "MtRandom.h"
#include "SaveLock.h"
#include "Sha512.h"
#include "StoreError.h"
#include "StoreLimits.h"
#include "TemporaryFile.h"

#include <array>

namespace trenvik {

namespace {

constexpr std::size_t TrailerSize = 2 * Sha512::DigestSize;

// Unseals, naming the file in an error of size: the user needs to know which file is at fault.
bool UnsealFile(const std::filesystem::path& path, std::string& image, std::string_view password) {
    try {
        if (!UnsealStore(image, password))
            return false;
    } catch (const StoreError& error) {
        if (error.kind() != StoreError::Kind::TooLarge)
            throw;
        ThrowFileError(FileAction::Read, path, error.what(), StoreError::Kind::TooLarge);
    }
    if (CountLines(image) > MaxLines)
        ThrowFileError(FileAction::Read, path, FileReason::TooManyLines, StoreError::Kind::TooLarge);
    return true;
}

[[noreturn]] void RefuseTable(const std::filesystem::path& path) {
    ThrowFileError(FileAction::Write, path, FileReason::TableTooLarge, StoreError::Kind::TooLarge);
}

// The file image of lines, refused when the store could not be read back.
std::string SealedImage(const std::filesystem::path& path, const StringList& lines, std::string_view password) {
    if (lines.size() > MaxLines)
        RefuseTable(path);
    std::string image = StoreText(lines);
    if (image.size() > MaxTextBytes)
        RefuseTable(path);
    SealStore(image, password);
    return image;
}

// Puts image in the place of the store at path, unless the file there is no longer what
// expected describes (a null expected takes whatever is there); stamp tells what it left.
SaveResult ReplaceStore(const std::filesystem::path& path, std::string_view image, const StoreStamp* expected,
                        StoreStamp& stamp) {
    const std::filesystem::path store = DiskFile::followLinks(path);
    const SaveLock lock(store);
    if (expected) {
        const StoreStamp found = StampOfFile(store);
        if (found != *expected) {
            stamp = found;
            return SaveResult::ChangedElsewhere;
        }
    }
    TemporaryFile::removeLeftovers(store);
    TemporaryFile temporary(store);
    temporary.write(image);
    temporary.replaceStore();
    stamp = StampOfBytes(image);
    return SaveResult::Saved;
}

SaveResult Save(const std::filesystem::path& path, const StringList& lines, std::string_view password,
                const StoreStamp* expected, StoreStamp& stamp) {
    if (lines.empty())
        return SaveResult::EmptyTable;
    return NamingMemoryFailure(FileAction::Write, path, [&] {
        // Sealed before the lock is taken: it is the slow part and needs nothing from the file.
        const std::string image = SealedImage(path, lines, password);
        return ReplaceStore(path, image, expected, stamp);
    });
}

} // namespace

std::string DigestHex(std::string_view text) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    const Sha512::Digest digest = Sha512::digest(text);
    std::string hex(TrailerSize, '\0');
    for (std::size_t i = 0; i < digest.size(); ++i) {
        hex[2 * i] = Digits[digest[i] >> 4];
        hex[2 * i + 1] = Digits[digest[i] & 0x0F];
    }
    return hex;
}

std::vector<std::uint32_t> KeystreamKey(std::string_view password) {
    std::vector<std::uint32_t> key((password.size() + 3) / 4, 0);
    for (std::size_t i = 0; i < password.size(); ++i)
        key[i / 4] |= static_cast<std::uint32_t>(static_cast<unsigned char>(password[i])) << (8 * (i % 4));
    return key;
}

void XorKeystream(std::string& stream, std::string_view password) {
    TMTRnd generator(KeystreamKey(password));
    // Whole blocks of outputs with a fixed count, so the compiler can vectorise the loop;
    // outputs drawn past the end of the stream are simply not used.
    std::array<std::uint32_t, TMTRnd::StateSize> outputs;
    auto* bytes = reinterpret_cast<unsigned char*>(stream.data());
    std::size_t left = stream.size();
    for (; left >= outputs.size(); left -= outputs.size(), bytes += outputs.size()) {
        generator.fill(outputs);
        for (std::size_t i = 0; i < outputs.size(); ++i)
            bytes[i] = static_cast<unsigned char>(bytes[i] ^ outputs[i]);
    }
    if (left > 0) {
        generator.fill(outputs);
        for (std::size_t i = 0; i < left; ++i)
            bytes[i] = static_cast<unsigned char>(bytes[i] ^ outputs[i]);
    }
}

void SealStore(std::string& stream, std::string_view password) {
    std::string image = Bzip2::compress(stream);
    image += DigestHex(password);
    XorKeystream(image, password);
    stream = std::move(image);
}

bool UnsealStore(std::string& stream, std::string_view password) {
    if (stream.size() < TrailerSize)
        throw StoreError(StoreError::Kind::ShortFile, "ストリームからの読み込みエラー");
    XorKeystream(stream, password);
    const std::size_t compressedSize = stream.size() - TrailerSize;
    if (std::string_view(stream).substr(compressedSize) != DigestHex(password))
        return false;
    std::optional<std::string> text =
        Bzip2::decompress(std::string_view(stream).substr(0, compressedSize), MaxTextBytes);
    if (!text)
        throw StoreError(StoreError::Kind::TooLarge, std::string(FileReason::TextTooLarge));
    stream = std::move(*text);
    return true;
}

LoadResult LoadStore(const std::filesystem::path& path, StringList& lines, std::string_view password) {
    StoreStamp unused;
    return LoadStore(path, lines, password, unused);
}

LoadResult LoadStore(const std::filesystem::path& path, StringList& lines, std::string_view password,
                     StoreStamp& stamp) {
    return NamingMemoryFailure(FileAction::Read, path, [&] {
        std::optional<std::string> image = DiskFile::read(path, MaxImageBytes);
        if (!image) {
            stamp = {};
            return LoadResult::NoFile;
        }
        const StoreStamp read = StampOfBytes(*image);
        if (!UnsealFile(path, *image, password))
            return LoadResult::WrongPassword;
        lines = SplitLines(*image);
        stamp = read;
        return LoadResult::Loaded;
    });
}

SaveResult SaveStore(const std::filesystem::path& path, const StringList& lines, std::string_view password,
                     StoreStamp& stamp) {
    const StoreStamp expected = stamp;
    return Save(path, lines, password, &expected, stamp);
}

bool SaveStore(const std::filesystem::path& path, const StringList& lines, std::string_view password) {
    StoreStamp unused;
    return Save(path, lines, password, nullptr, unused) == SaveResult::Saved;
}

} // namespace trenvik
