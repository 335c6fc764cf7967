/*
 * Gathers a command's output and passes it on in pieces, straight to standard output or, for a
 * file, into a list kept in memory until finish writes it all. The caller appends to text(), calls
 * writeWhenFull between records and must end with finish, or the remainder is lost.
 */
#include "cli/DataOutput.h"

#include "cli/Console.h"
#include "cli/OutputFile.h"
#include "store/TemporaryFile.h"

namespace trenvik::cli {

namespace {

// A threshold, not a limit: the text is tested after it has grown.
constexpr std::size_t FullBytes = std::size_t{64} << 10;

} // namespace

DataOutput::DataOutput(const std::optional<std::filesystem::path>& file, const std::filesystem::path& store)
    : m_file(file && *file != "-" ? file : std::nullopt), m_store(store) {
    if (m_file) {
        RefuseUnsafeOutput(*m_file, m_store);
    }
}

void DataOutput::writeWhenFull() {
    if (m_text.size() >= FullBytes) {
        pass();
    }
}

void DataOutput::pass() {
    if (m_file) {
        m_pieces.push_back(std::move(m_text));
    } else {
        WriteData(m_text);
    }
    // A moved-from string has unspecified contents, so it is emptied explicitly.
    m_text.clear();
}

void DataOutput::finish() {
    pass();
    if (m_file) {
        // Again, now that the records are ready: what lies there may have changed meanwhile.
        RefuseUnsafeOutput(*m_file, m_store);
        TemporaryFile::removeOwnLeftovers(*m_file);
        TemporaryFile temporary(*m_file);
        temporary.write(m_pieces);
        temporary.replaceStore();
    }
}

void WriteOutput(const std::optional<std::filesystem::path>& file, const std::filesystem::path& store,
                 std::string_view bytes) {
    DataOutput out(file, store);
    out.text() = bytes;
    out.finish();
}

} // namespace trenvik::cli
