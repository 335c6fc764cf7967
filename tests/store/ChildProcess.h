#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace trenvik::test {

// A forked copy of the test that runs work and ends with _Exit(0); what it writes to its
// report reaches the test through report(). Ended by SIGKILL if still running when destroyed.
class ChildProcess final {
public:
    static constexpr unsigned TimeLimitSeconds = 60; // a child that waits for good fails the test instead

    explicit ChildProcess(const std::function<void(int report)>& work) {
        int channel[2];
        if (::pipe(channel) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(channel[0]);
            ::alarm(TimeLimitSeconds);
            work(channel[1]);
            std::_Exit(0);
        }
        ::close(channel[1]);
        m_report = channel[0];
        if (m_pid < 0) {
            ADD_FAILURE() << "fork: " << std::strerror(errno);
        }
    }
    ~ChildProcess() {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_report >= 0) {
            ::close(m_report);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Everything the child wrote to its report until it closed it (by ending).
    std::string report() {
        std::string text;
        char buffer[4096];
        for (ssize_t got; (got = ::read(m_report, buffer, sizeof buffer)) != 0;) {
            if (got > 0) {
                text.append(buffer, static_cast<std::size_t>(got));
            } else if (errno != EINTR) {
                break;
            }
        }
        return text;
    }
    // One byte of the report, waiting for it; 0 once the child closed it.
    char nextByte() {
        char byte = 0;
        while (::read(m_report, &byte, 1) < 0 && errno == EINTR) {
        }
        return byte;
    }

    // Returns once the child has stopped itself (raise(SIGSTOP)), or ended first.
    void awaitStop() { awaitChange(WUNTRACED); }
    // Signals a child that has not ended.
    void signal(int number) {
        if (!m_ended) {
            ::kill(m_pid, number);
        }
    }

    // The status waitpid gives.
    int wait() {
        if (!m_ended) {
            awaitChange(0);
        }
        return m_status;
    }

private:
    void awaitChange(int options) {
        int status = 0;
        while (::waitpid(m_pid, &status, options) < 0 && errno == EINTR) {
        }
        if (!WIFSTOPPED(status)) {
            m_ended = true;
            m_status = status;
        }
    }

    pid_t m_pid = -1;
    int m_report = -1;
    bool m_ended = false;
    int m_status = 0;
};

inline void Report(int report, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t put = ::write(report, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return;
        }
        done += static_cast<std::size_t>(put);
    }
}

inline bool ExitedCleanly(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace trenvik::test
