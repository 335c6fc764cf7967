#include "SimpleXOR.h"

#include "Bzip2.h"
#include "DiskFile.h"
#include "MtRandom.h"
#include "Sha512.h"
#include "StoreError.h"

#include <array>

namespace trenvik {

namespace {

constexpr std::size_t TrailerSize = 2 * Sha512::DigestSize;

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    return temporary;
}

// Removes the temporary file of a save unless the save got as far as putting it in place.
class TemporaryFile final {
public:
    explicit TemporaryFile(std::filesystem::path path) : m_path(std::move(path)) {}
    ~TemporaryFile() {
        if (!m_placed) {
            std::error_code ignored; // the save is failing already; that error is the one to report
            std::filesystem::remove(m_path, ignored);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void placed() { m_placed = true; }

private:
    std::filesystem::path m_path;
    bool m_placed = false;
};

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
    stream = Bzip2::decompress(std::string_view(stream).substr(0, compressedSize));
    return true;
}

LoadResult LoadStore(const std::filesystem::path& path, StringList& lines, std::string_view password) {
    StoreStamp unused;
    return LoadStore(path, lines, password, unused);
}

LoadResult LoadStore(const std::filesystem::path& path, StringList& lines, std::string_view password,
                     StoreStamp& stamp) {
    std::optional<std::string> image = DiskFile::read(path);
    if (!image) {
        stamp = {};
        return LoadResult::NoFile;
    }
    const StoreStamp read = StampOfBytes(*image);
    if (!UnsealStore(*image, password))
        return LoadResult::WrongPassword;
    lines = SplitLines(*image);
    stamp = read;
    return LoadResult::Loaded;
}

bool SaveStore(const std::filesystem::path& path, const StringList& lines, std::string_view password) {
    StoreStamp unused;
    return SaveStore(path, lines, password, unused);
}

bool SaveStore(const std::filesystem::path& path, const StringList& lines, std::string_view password,
               StoreStamp& stamp) {
    if (lines.empty())
        return false;
    std::string image = StoreText(lines);
    SealStore(image, password);

    const std::filesystem::path temporaryPath = TemporaryPathFor(path);
    DiskFile::writeFlushed(temporaryPath, image);
    TemporaryFile temporary(temporaryPath);
    DiskFile::replace(temporaryPath, path);
    temporary.placed();
    stamp = StampOfBytes(image);
    return true;
}

} // namespace trenvik
