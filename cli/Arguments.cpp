#include "Arguments.h"

#include "ExitStatus.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace trenvik::cli {

namespace {

constexpr std::array<std::pair<std::string_view, Command>, 6> Commands{{
    {"check", Command::Check},
    {"export", Command::Export},
    {"import", Command::Import},
    {"passwd", Command::Passwd},
    {"expiring", Command::Expiring},
    {"restore", Command::Restore},
}};

constexpr std::array<std::pair<std::string_view, Format>, 4> Formats{{
    {"csv", Format::Csv},
    {"tsv", Format::Tsv},
    {"json", Format::Json},
    {"lines", Format::Lines},
}};

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

[[noreturn]] void refuse(const QString& message) {
    throw CliError(ExitStatus::Usage, message + QStringLiteral("（使い方: trenvik-cli --help）"));
}

Command commandNamed(std::string_view name) {
    for (const auto& [n, command] : Commands) {
        if (n == name) {
            return command;
        }
    }
    refuse(QStringLiteral("不明なコマンドです: %1").arg(text(name)));
}

Format formatNamed(std::string_view name) {
    for (const auto& [n, format] : Formats) {
        if (n == name) {
            return format;
        }
    }
    refuse(QStringLiteral("不明な形式です: %1（csv、tsv、json、lines のいずれか）").arg(text(name)));
}

bool takesFormat(Command command) {
    return command == Command::Export || command == Command::Import || command == Command::Expiring;
}

int daysNamed(std::string_view value) {
    int days = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), days);
    if (value.empty() || value.front() == '-' || error != std::errc() || end != value.data() + value.size()) {
        refuse(QStringLiteral("--days には0以上の整数を指定してください: %1").arg(text(value)));
    }
    return days;
}

QDate dateNamed(std::string_view value) {
    const bool shaped =
        value.size() == 10 && value[4] == '-' && value[7] == '-' &&
        std::all_of(value.begin(), value.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
    const QDate date = shaped ? QDate::fromString(text(value), QStringLiteral("yyyy-MM-dd")) : QDate();
    if (!date.isValid()) {
        refuse(QStringLiteral("--today には YYYY-MM-DD の形の日付を指定してください: %1").arg(text(value)));
    }
    return date;
}

// Walks the arguments after the command name, accepting "--name value" and "--name=value".
class CommandParser {
public:
    CommandParser(Invocation& invocation, std::span<const std::string_view> args, bool positionalOnly)
        : m_inv(invocation), m_args(args), m_positionalOnly(positionalOnly) {}

    void parse() {
        while (m_next < m_args.size()) {
            const std::string_view arg = m_args[m_next++];
            if (m_positionalOnly || arg == "-" || !arg.starts_with('-')) {
                positional(arg);
            } else if (arg == "--") {
                m_positionalOnly = true;
            } else if (arg == "-h" || arg == "--help") {
                m_inv.action = Invocation::Action::Help;
                return;
            } else {
                option(arg);
            }
        }
        if (!m_haveStore) {
            refuse(QStringLiteral("データベースファイルを指定してください"));
        }
    }

private:
    void positional(std::string_view arg) {
        if (m_haveStore) {
            refuse(QStringLiteral("余分な引数があります: %1").arg(text(arg)));
        }
        m_inv.store = std::filesystem::path(arg);
        m_haveStore = true;
    }

    void option(std::string_view arg) {
        const std::size_t eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        const Command command = *m_inv.command;
        if (name == "--password-stdin" && eq == std::string_view::npos) {
            m_inv.passwordSource = PasswordSource::Stdin;
        } else if (name == "--format" && takesFormat(command)) {
            m_inv.format = formatNamed(value(arg, eq));
        } else if (name == "--from" && command == Command::Import) {
            m_inv.from = std::filesystem::path(value(arg, eq));
        } else if (name == "--days" && command == Command::Expiring) {
            m_inv.days = daysNamed(value(arg, eq));
        } else if (name == "--today" && command == Command::Expiring) {
            m_inv.today = dateNamed(value(arg, eq));
        } else if (name == "--yes" && eq == std::string_view::npos && command == Command::Restore) {
            m_inv.yes = true;
        } else {
            refuse(QStringLiteral("このコマンドにないオプションです: %1").arg(text(arg)));
        }
    }

    std::string_view value(std::string_view arg, std::size_t eq) {
        if (eq != std::string_view::npos) {
            return arg.substr(eq + 1);
        }
        if (m_next == m_args.size()) {
            refuse(QStringLiteral("%1 には値が必要です").arg(text(arg)));
        }
        return m_args[m_next++];
    }

    Invocation& m_inv;
    std::span<const std::string_view> m_args;
    bool m_positionalOnly; // after "--"
    std::size_t m_next = 0;
    bool m_haveStore = false;
};

} // namespace

Invocation parseArguments(std::span<const std::string_view> args) {
    Invocation inv;
    // "--" ends the options wherever it stands, before the command too.
    const bool optionsEnded = !args.empty() && args.front() == "--";
    if (optionsEnded) {
        args = args.subspan(1);
    }
    if (args.empty()) {
        refuse(QStringLiteral("コマンドを指定してください"));
    }
    const std::string_view first = args.front();
    if (!optionsEnded && (first == "-h" || first == "--help")) {
        inv.action = Invocation::Action::Help;
        return inv;
    }
    if (!optionsEnded && first == "--version") {
        inv.action = Invocation::Action::Version;
        return inv;
    }
    inv.command = commandNamed(first);
    CommandParser(inv, args.subspan(1), optionsEnded).parse();
    return inv;
}

} // namespace trenvik::cli
