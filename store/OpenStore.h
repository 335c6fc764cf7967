#pragma once

#include "store/SecretString.h"
#include "store/StoreFile.h"
#include "store/StoreStamp.h"
#include "store/StoreText.h"

#include <filesystem>
#include <string>
#include <utility>

namespace trenvik {

// The store a program has open: where it lies, the password typed last (code-page bytes), and
// what the file was when this program last read or wrote it.
class OpenStore final {
public:
    explicit OpenStore(std::filesystem::path path = {}) : m_path(std::move(path)) {}

    const std::filesystem::path& path() const { return m_path; }
    const std::string& password() const { return m_password.bytes(); }
    // Takes the bytes and overwrites them where they were.
    void setPassword(std::string&& password) { m_password = SecretString(std::move(password)); }
    // Overwrites the password where it was held; the store needs it typed again to be read or saved.
    void forgetPassword() { m_password.wipe(); }
    // What the file was when this program last read or wrote it.
    const StoreStamp& stamp() const { return m_stamp; }

    // What cannot even be looked at (a link to itself, a folder without access) counts as there,
    // so that reading it tells the user why; the system's own words never get out from here.
    bool exists() const;
    // Reads the store under the password, handing the lines to take as they are read (see
    // LoadStore); a wrong password or a stop leaves what the file was known to be. Throws
    // StoreError for the unexpected.
    LoadedStore load(const LineSplitter::TakeLine& take, const LoadProgress& progress);
    // A store not yet written: its first save expects no file there.
    void startNew() { m_stamp = {}; }
    // Saves lines under the password, taking them one by one. A file changed elsewhere is
    // overwritten only when the question says so (see SaveStore), the lines sealed once however
    // often it asks. ChangedElsewhere when the answer was no; throws StoreError with the old
    // file intact.
    SaveResult save(const LineSource& lines, const OverwriteQuestion& overwriteChanged,
                    const SaveProgress& progress = {});

private:
    std::filesystem::path m_path;
    SecretString m_password;
    StoreStamp m_stamp;
};

} // namespace trenvik
