#include "cli/TerminalInput.h"

#include "cli/ExitStatus.h"

#include <array>
#include <csignal>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace trenvik::cli {

namespace {

constexpr std::array<int, 4> InterruptSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The signal handler needs these to give the terminal its echo back before the process dies.
int g_ttyFd = -1;
termios g_savedMode{};

void RestoreAndRaise(int signal) {
    tcsetattr(g_ttyFd, TCSAFLUSH, &g_savedMode);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

int OpenTerminal() {
    return open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

class Terminal final {
public:
    explicit Terminal(const QString& missing) : m_fd(OpenTerminal()) {
        if (m_fd < 0) {
            throw CliError(ExitStatus::Usage, missing);
        }
    }
    ~Terminal() { close(m_fd); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    int fd() const { return m_fd; }

    void write(std::string_view text) const {
        while (!text.empty()) {
            const ssize_t n = ::write(m_fd, text.data(), text.size());
            if (n <= 0) {
                return;
            }
            text.remove_prefix(static_cast<std::size_t>(n));
        }
    }

private:
    int m_fd;
};

// Echo off for its lifetime, the line end still shown; restored on every way out, signals included.
class EchoOff final {
public:
    explicit EchoOff(int fd) : m_active(tcgetattr(fd, &g_savedMode) == 0) {
        if (!m_active) {
            return;
        }
        g_ttyFd = fd;
        struct sigaction action {};
        action.sa_handler = RestoreAndRaise;
        for (std::size_t i = 0; i < InterruptSignals.size(); ++i) {
            sigaction(InterruptSignals[i], &action, &m_previous[i]);
        }
        termios quiet = g_savedMode;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    ~EchoOff() {
        if (!m_active) {
            return;
        }
        tcsetattr(g_ttyFd, TCSAFLUSH, &g_savedMode);
        for (std::size_t i = 0; i < InterruptSignals.size(); ++i) {
            sigaction(InterruptSignals[i], &m_previous[i], nullptr);
        }
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    bool m_active;
    std::array<struct sigaction, InterruptSignals.size()> m_previous{};
};

// One line typed after prompt, without its line end; empty at end of input.
std::optional<std::string> ReadLine(const Terminal& tty, std::string_view prompt) {
    tty.write(prompt);
    std::string line;
    char c = 0;
    ssize_t n = 0;
    while ((n = read(tty.fd(), &c, 1)) == 1 && c != '\n') {
        line.push_back(c);
    }
    if (n != 1) {
        // End of input leaves the cursor on the prompt line; the next message starts below it.
        tty.write("\n");
        if (line.empty()) {
            return std::nullopt;
        }
    }
    if (line.ends_with('\r')) {
        line.pop_back();
    }
    return line;
}

} // namespace

bool HasTerminal() {
    const int fd = OpenTerminal();
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

std::optional<std::string> ReadHiddenLine(std::string_view prompt) {
    const Terminal tty(QStringLiteral("端末がないためパスワードを入力できません。--password-stdin を使ってください"));
    // Echo goes off before the prompt shows, so nothing typed after it is flushed or shown.
    const EchoOff echoOff(tty.fd());
    return ReadLine(tty, prompt);
}

std::optional<std::string> ReadShownLine(std::string_view prompt) {
    return ReadLine(Terminal(QStringLiteral("端末がないため確認できません")), prompt);
}

} // namespace trenvik::cli
