#pragma once

#include <filesystem>

namespace trenvik {

// While one lives, a signal that would end the process (SIGHUP, SIGINT or SIGTERM) first
// removes the file at path, then ends the process as it would have. A write past the file size
// limit is an error instead (WriteLimit.h). Signals the program handles or ignores itself are left alone.
// One at a time per process; a second one, or a path too long to keep, does nothing, and
// the next save removes what is left. On Windows, where nothing of this kind reaches a
// program, it does nothing.
class RemoveOnSignal final {
public:
    explicit RemoveOnSignal(const std::filesystem::path& path);
    ~RemoveOnSignal();
    RemoveOnSignal(const RemoveOnSignal&) = delete;
    RemoveOnSignal& operator=(const RemoveOnSignal&) = delete;

private:
    [[maybe_unused]] bool m_armed = false; // unused on Windows
};

} // namespace trenvik
