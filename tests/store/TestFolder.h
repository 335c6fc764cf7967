/*
 * Gives a test a scratch folder that lives as long as its object, with helpers to list, read and
 * write files by path.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace trenvik::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TestFolder final {
public:
    TestFolder() {
        static int counter = 0;
        // The process id keeps test programs running at once apart, the counter the folders within
        // one: process 812 gets names ending in 812-0, then 812-1.
        m_path = std::filesystem::temp_directory_path() /
                 ("trenvik-store-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // An ended run with the same process id may have left this folder behind.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TestFolder() {
        std::error_code ignored;
        // The error_code overload does not throw on a failed removal; an exception leaving a
        // destructor would end the test program.
        std::filesystem::remove_all(m_path, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Whether a save left a temporary file in folder or below it.
inline bool HoldsTemporaryFile(const std::filesystem::path& folder) {
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp") {
            return true;
        }
    }
    return false;
}

// The names in folder, sorted.
inline std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives names in no specified order, so sorting makes comparisons
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// Binary mode keeps line ends untranslated; a file that cannot be opened reads as an empty string.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace trenvik::test
