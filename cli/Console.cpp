/*
 * Writes the tool's data to standard output and its messages to standard error. Both first offer
 * their bytes to WriteToConsole and fall back to the C stream when it answers NotAConsole. Failed
 * data output throws, while a message that cannot be written is dropped.
 */
#include "cli/Console.h"

#include "cli/ConsoleWrite.h"
#include "cli/ExitStatus.h"
#include "core/ShownText.h"
#include "store/SystemReason.h"

#include <cerrno>
#include <cstdio>

namespace trenvik::cli {

void WriteData(std::string_view bytes) {
    const ConsoleWrite console = WriteToConsole(stdout, bytes);
    // The flush belongs to the test: bytes still in the stream's buffer would otherwise fail only
    // later, after success was reported.
    if (console == ConsoleWrite::Failed ||
        (console == ConsoleWrite::NotAConsole &&
         (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0))) {
        throw CliError(
            ExitStatus::StoreFailure,
            QStringLiteral("標準出力に書き込めません: %1").arg(QString::fromStdString(SystemReason(errno))));
    }
}

void PrintMessage(const QString& message) {
    // Whatever a message names (a path, a DBID, a field) is shown, never let act on the terminal.
    const QByteArray line = QStringLiteral("trenvik-cli: %1\n").arg(ShownText(message, LineBreaks::Kept)).toUtf8();
    // Failed is ignored too, as there is no other place to report it.
    if (WriteToConsole(stderr, std::string_view(line.constData(), static_cast<std::size_t>(line.size()))) ==
        ConsoleWrite::NotAConsole) {
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    }
}

void PrintSuccess(bool quiet, const QString& message) {
    if (!quiet) {
        PrintMessage(message);
    }
}

void PrintWarning(const QString& message) {
    PrintMessage(QStringLiteral("警告: %1").arg(message));
}

} // namespace trenvik::cli
