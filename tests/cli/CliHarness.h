#pragma once

#include "store/StoreText.h"

#include <QTemporaryDir>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace trenvik::cli::test {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Code page bytes of UTF-8 text; fails the test when the code page cannot hold it.
std::string Cp932(std::string_view utf8);

// A temporary folder with one store in it, where the built trenvik-cli runs without a terminal.
class CliHarness {
public:
    std::filesystem::path folder() const { return m_dir.path().toStdString(); }
    std::filesystem::path store() const { return folder() / "Activation.db"; }
    std::string storeArg() const { return store().string(); }

    // trenvik-cli with args and input as its standard input, in a session of its own, in folder().
    CliRun run(const std::vector<std::string>& args, std::string_view input = {}) const;
    // The command args[0] on store() with the rest of args and --password-stdin, password on the
    // first line of standard input and input after it.
    CliRun runOnStore(std::vector<std::string> args, std::string_view password, std::string_view input = {}) const;
    // The same, standard input read from a file (or device) as it is.
    CliRun runReading(const std::vector<std::string>& args, const std::filesystem::path& input) const;

    // As run, without waiting for it to end; runs told apart by name may go on at the same time.
    struct Started {
        std::intptr_t process = -1; // its process id; on Windows, its handle
        std::string name;
    };
    Started start(const std::vector<std::string>& args, std::string_view input = {},
                  const std::string& name = "run") const;
    CliRun finish(const Started& started) const;
    // As start, standard input opened from input (a file, device or FIFO) in the new process.
    Started startReading(const std::vector<std::string>& args, const std::filesystem::path& input,
                         const std::string& name = "run") const;

    // Passwords are UTF-8, as the tool takes them.
    void writeStore(const StringList& lines, std::string_view password) const;
    // The store image of exactly this text, whatever its line ends.
    void writeStoreText(std::string_view text, std::string_view password) const;
    // A store whose trailer matches the password but whose compressed part is these bytes.
    void writeStoreWithPayload(std::string_view payload, std::string_view password) const;
    StringList storeLines(std::string_view password) const;
    bool opensWith(std::string_view password) const;

    std::string bytes(const std::filesystem::path& path) const;
    void writeFile(const std::filesystem::path& path, std::string_view bytes) const;

private:
    QTemporaryDir m_dir;
};

} // namespace trenvik::cli::test
