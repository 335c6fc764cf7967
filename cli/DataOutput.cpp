#include "DataOutput.h"

#include "Console.h"
#include "ExitStatus.h"
#include "TemporaryFile.h"

#include <system_error>

namespace trenvik::cli {

namespace {

constexpr std::size_t FullBytes = std::size_t{64} << 10;

// A copy of the records must be no easier to read than the file that was asked for.
void RefuseUnlessPrivate(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) {
        return;
    }
    using std::filesystem::perms;
    if ((status.permissions() & (perms::group_all | perms::others_all)) != perms::none) {
        throw CliError(ExitStatus::StoreFailure,
                       QStringLiteral("\"%1\" はグループか他のユーザーが読み書きできるため、書き出しません。"
                                      "chmod 600 にするか、別のファイルを指定してください")
                           .arg(QString::fromStdString(file.string())));
    }
}

} // namespace

DataOutput::DataOutput(const std::optional<std::filesystem::path>& file) : m_file(file) {
    if (m_file) {
        RefuseUnlessPrivate(*m_file);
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
    m_text.clear();
}

void DataOutput::finish() {
    pass();
    if (m_file) {
        TemporaryFile temporary(*m_file);
        temporary.write(m_pieces);
        temporary.replaceStore();
    }
}

void WriteOutput(const std::optional<std::filesystem::path>& file, std::string_view bytes) {
    DataOutput out(file);
    out.text() = bytes;
    out.finish();
}

} // namespace trenvik::cli
