#include "cli/Arguments.h"

#include "cli/CommandTable.h"
#include "cli/OptionTable.h"
#include "cli/PathText.h"

#include <algorithm>
#include <vector>

namespace trenvik::cli {

namespace {

// A heading line and code page 932 are for spreadsheets (csv, tsv); a byte-order mark for UTF-8.
void RefuseChoicesTheFormatLacks(const Invocation& inv) {
    // The format is csv unless given, so --header alone passes.
    const bool spreadsheet = inv.format == Format::Csv || inv.format == Format::Tsv;
    if (inv.header && !spreadsheet) {
        RefuseUsage(QStringLiteral("--header は csv と tsv のためのものです"));
    }
    if (inv.encoding == Encoding::Cp932 && !spreadsheet) {
        RefuseUsage(QStringLiteral("--encoding cp932 は csv と tsv のためのものです"));
    }
    // A byte-order mark passes with json, and with csv or tsv left in UTF-8.
    if (inv.bom && (inv.format == Format::Lines || inv.encoding == Encoding::Cp932)) {
        RefuseUsage(QStringLiteral("--bom は UTF-8 で書き出すときのためのものです"));
    }
}

// Walks the arguments after the command name, accepting "--name value" and "--name=value".
class CommandParser {
public:
    // Keeps references to its arguments, so it must not outlive them; ParseArguments uses it
    // within one statement.
    CommandParser(Invocation& invocation, const CommandRow& row, std::span<const std::string_view> args,
                  bool positionalOnly, const DefaultStore& defaultStore)
        : m_inv(invocation), m_row(row), m_args(args), m_positionalOnly(positionalOnly), m_defaultStore(defaultStore) {}

    void parse() {
        while (m_next < m_args.size()) {
            const std::string_view arg = m_args[m_next++];
            // An empty argument does not start with '-', so it counts as positional and can be the
            // text to find.
            if (m_positionalOnly || arg == "-" || !arg.starts_with('-')) {
                positional(arg);
            } else if (arg == "--") {
                m_positionalOnly = true;
            } else if (arg == "-h" || arg == "--help") {
                // Help skips the checks below, so no store or operand is needed. An unknown option
                // standing before it has already been refused.
                m_inv.action = Invocation::Action::Help;
                return;
            } else {
                option(arg == "-q" ? "--quiet" : arg);
            }
        }
        RefuseChoicesTheFormatLacks(m_inv);
        // Only an explicit "--from -" clashes; with --from left out, from is empty and this
        // passes.
        if (m_inv.from == "-" && m_inv.passwordSource == PasswordSource::Stdin) {
            RefuseUsage(QStringLiteral("--from - と --password-stdin は一緒に指定できません（標準入力は一つです）"));
        }
        placePositionals();
    }

private:
    void positional(std::string_view arg) {
        // The store takes one place beyond maxOperands. With a maximum of 1, a store and one
        // operand fit and the third argument is refused. Comparing with > avoids adding 1 to
        // SIZE_MAX, which would wrap to 0.
        if (m_positionals.size() > m_row.maxOperands) {
            RefuseUsage(QStringLiteral("余分な引数があります: %1").arg(ArgumentText(arg)));
        }
        m_positionals.push_back(arg);
    }

    // A command without operands may leave the store out, for the program's own. One with them
    // names it first, so that a word left out is never taken for another.
    void placePositionals() {
        std::span<const std::string_view> operands = m_positionals;
        if (operands.empty() && m_row.minOperands == 0) {
            m_inv.store = m_defaultStore(MakesStore(m_row.command));
        } else if (operands.empty()) {
            RefuseUsage(QStringLiteral("データベースファイルを指定してください"));
        } else {
            m_inv.store = PathOf(operands.front());
            operands = operands.subspan(1);
        }
        // The words given were the operands alone, the first taken for the store.
        if (operands.size() < m_row.minOperands) {
            RefuseUsage(QStringLiteral("%1 を指定してください。%2 ではデータベースファイルを省けないため、"
                                       "%3 をデータベースファイルとして読みました（使い方: trenvik-cli %2 "
                                       "データベースファイル %1）")
                            .arg(QString::fromUtf8(m_row.operands), ArgumentText(m_row.name),
                                 ArgumentText(m_positionals.front())));
        }
        m_inv.operands.assign(operands.begin(), operands.end());
    }

    // "--format=json" splits into the name "--format" and its value; without '=' the name is the
    // whole argument. An option that exists but is not in this command's row is refused like an
    // unknown one, and so is "--quiet=1", which takes no value.
    void option(std::string_view arg) {
        const std::size_t eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        const OptionRow* row = OptionNamed(name);
        const bool taken = row && std::find(m_row.options.begin(), m_row.options.end(), name) != m_row.options.end();
        if (!taken || (!row->value && eq != std::string_view::npos)) {
            RefuseUsage(QStringLiteral("このコマンドにないオプションです: %1").arg(ArgumentText(arg)));
        }
        row->apply(m_inv, row->value ? value(name, arg, eq) : std::string_view());
    }

    // A value that looks like another option is taken for a value left out; "--name=-x" passes one.
    // A negative number is a value, for the option to say what it takes.
    std::string_view value(std::string_view name, std::string_view arg, std::size_t eq) {
        if (eq != std::string_view::npos) {
            return arg.substr(eq + 1);
        }
        const auto negativeNumber = [](std::string_view a) { return a.size() > 1 && a[1] >= '0' && a[1] <= '9'; };
        if (m_next == m_args.size() ||
            (m_args[m_next].starts_with('-') && m_args[m_next] != "-" && !negativeNumber(m_args[m_next]))) {
            RefuseUsage(QStringLiteral("%1 には値が必要です").arg(ArgumentText(name)));
        }
        return m_args[m_next++];
    }

    Invocation& m_inv;
    const CommandRow& m_row;
    std::span<const std::string_view> m_args;
    bool m_positionalOnly; // after "--"
    const DefaultStore& m_defaultStore;
    std::size_t m_next = 0;
    std::vector<std::string_view> m_positionals;
};

// "help" alone, or "help COMMAND"; "help help" is the tool's help, which says what help does.
Invocation HelpFor(std::span<const std::string_view> args) {
    Invocation inv;
    inv.action = Invocation::Action::Help;
    if (args.size() > 1) {
        RefuseUsage(
            QStringLiteral("余分な引数があります: %1（help の後にはコマンドを一つだけ）").arg(ArgumentText(args[1])));
    }
    if (!args.empty() && args.front() != "help") {
        const CommandRow* row = CommandNamed(args.front());
        if (!row) {
            RefuseUsage(QStringLiteral("不明なコマンドです: %1").arg(ArgumentText(args.front())));
        }
        inv.command = row->command;
    }
    return inv;
}

} // namespace

Invocation ParseArguments(std::span<const std::string_view> args, const DefaultStore& defaultStore) {
    Invocation inv;
    // "--" ends the options wherever it stands, before the command too.
    const bool optionsEnded = !args.empty() && args.front() == "--";
    // From here a word such as "-h" is looked up as a command's name, and CommandParser is told to
    // take all that follows as positional.
    if (optionsEnded) {
        args = args.subspan(1);
    }
    if (args.empty()) {
        RefuseUsage(QStringLiteral("コマンドを指定してください"));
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
    if (!optionsEnded && first == "help") {
        return HelpFor(args.subspan(1));
    }
    const CommandRow* row = CommandNamed(first);
    if (!row) {
        RefuseUsage(QStringLiteral("不明なコマンドです: %1").arg(ArgumentText(first)));
    }
    inv.command = row->command;
    CommandParser(inv, *row, args.subspan(1), optionsEnded, defaultStore).parse();
    return inv;
}

} // namespace trenvik::cli
