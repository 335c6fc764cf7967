#include "bench/ProcessMemory.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace trenvik::bench {

namespace {

std::size_t StatusFigureBytes(const std::string& process, const std::string& field) {
    std::ifstream status("/proc/" + process + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size(), field) == 0 && line.size() > field.size() && line[field.size()] == ':') {
            return std::stoull(line.substr(field.size() + 1)) * 1024; // given in kB
        }
    }
    throw std::runtime_error("no " + field + " in /proc/self/status");
}

void Check(int result, const char* what) {
    if (result != 0) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(result == -1 ? errno : result));
    }
}

// ptrace takes its integer argument in a pointer.
void* PtraceData(int value) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(value)); // NOLINT(performance-no-int-to-ptr)
}

// A file descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    void close() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = -1;
    }

private:
    int m_fd;
};

} // namespace

std::size_t ResidentBytes() {
    return StatusFigureBytes("self", "VmRSS");
}

std::size_t PeakResidentBytes() {
    return StatusFigureBytes("self", "VmHWM");
}

void ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    if (!clear) {
        throw std::runtime_error("cannot reset the peak through /proc/self/clear_refs");
    }
}

ChildUsage RunChild(const std::vector<std::string>& argv, const std::string& input, bool keepOutput) {
    int pipeEnds[2];
    Check(::pipe2(pipeEnds, O_CLOEXEC), "pipe");
    Descriptor inRead(pipeEnds[0]);
    Descriptor inWrite(pipeEnds[1]);
    // The output goes to a file in memory, not a pipe: a pipe would have to be read
    // while the child runs, and the child is held at its exit until its peak is read.
    Descriptor output(keepOutput ? ::memfd_create("child-output", MFD_CLOEXEC)
                                 : ::open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (output.get() < 0) {
        throw std::runtime_error("no file for the child's output");
    }
    posix_spawn_file_actions_t actions;
    Check(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
    posix_spawn_file_actions_adddup2(&actions, inRead.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.get(), STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const auto started = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Check(spawned, "posix_spawn");
    // The peak is read as the child exits. Its getrusage figure would not do: a child
    // starts in its parent's memory, whose peak it keeps as its own across exec.
    Check(static_cast<int>(::ptrace(PTRACE_SEIZE, pid, nullptr, PtraceData(PTRACE_O_TRACEEXIT))), "ptrace");
    inRead.close();
    // The input is a password line or two: it fits in the pipe before the child reads it.
    if (!input.empty() && ::write(inWrite.get(), input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        throw std::runtime_error("cannot write to the child");
    }
    inWrite.close();

    ChildUsage usage;
    int status = 0;
    rusage resources{};
    for (;;) {
        if (::wait4(pid, &status, 0, &resources) < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("wait4 failed");
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            break;
        }
        int signal = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            usage.peakResidentBytes = StatusFigureBytes(std::to_string(pid), "VmHWM");
        } else if (status >> 16 == 0) {
            signal = WSTOPSIG(status); // a signal for the child, passed on
        }
        ::ptrace(PTRACE_CONT, pid, nullptr, PtraceData(signal));
    }
    usage.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    usage.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usage.cpuSeconds = static_cast<double>(resources.ru_utime.tv_sec + resources.ru_stime.tv_sec) +
                       static_cast<double>(resources.ru_utime.tv_usec + resources.ru_stime.tv_usec) / 1e6;
    if (keepOutput) {
        char buffer[65536];
        ::lseek(output.get(), 0, SEEK_SET);
        for (ssize_t got; (got = ::read(output.get(), buffer, sizeof buffer)) > 0;) {
            usage.output.append(buffer, static_cast<std::size_t>(got));
        }
    }
    return usage;
}

} // namespace trenvik::bench
