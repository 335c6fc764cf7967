#include "Arguments.h"
#include "Commands.h"
#include "Console.h"
#include "ExitStatus.h"
#include "StoreError.h"
#include "UsageText.h"

#include <string_view>
#include <vector>

using namespace trenvik;
using namespace trenvik::cli;

namespace {

void run(const Invocation& invocation) {
    switch (invocation.action) {
    case Invocation::Action::Help:
        writeData((invocation.command ? commandUsage(*invocation.command) : toolUsage()).toStdString());
        return;
    case Invocation::Action::Version:
        writeData(versionText().toStdString());
        return;
    case Invocation::Action::Run:
        break;
    }
    switch (*invocation.command) {
    case Command::Check:
        return runCheck(invocation);
    case Command::Export:
        return runExport(invocation);
    case Command::Import:
        return runImport(invocation);
    case Command::Passwd:
        return runPasswd(invocation);
    }
}

QString storeErrorMessage(const StoreError& error) {
    const QString reason = QString::fromUtf8(error.what());
    if (error.kind() == StoreError::Kind::File) {
        return reason;
    }
    return QStringLiteral("データベースファイルが壊れています: %1").arg(reason);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        run(parseArguments(args));
        return static_cast<int>(ExitStatus::Success);
    } catch (const CliError& error) {
        printMessage(QString::fromUtf8(error.what()));
        return static_cast<int>(error.status());
    } catch (const StoreError& error) {
        printMessage(storeErrorMessage(error));
        return static_cast<int>(ExitStatus::StoreFailure);
    }
}
