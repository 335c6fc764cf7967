/*
 * Starts the program, reads its settings, parses the arguments and carries out the one action they
 * ask for. Failures in parsing and running arrive in main as exceptions, which it turns into a
 * message and an exit status.
 */
#include "cli/Arguments.h"
#include "cli/CommandTable.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/InputSource.h"
#include "cli/PathText.h"
#include "cli/ProgramStart.h"
#include "cli/UsageText.h"
#include "core/Settings.h"
#include "core/StoreLocation.h"
#include "store/MemoryDumps.h"
#include "store/StoreError.h"
#include "store/WriteLimit.h"

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace trenvik;
using namespace trenvik::cli;

namespace {

void Run(const Invocation& invocation) {
    switch (invocation.action) {
    case Invocation::Action::Help:
        WriteData((invocation.command ? CommandUsage(*invocation.command) : ToolUsage()).toStdString());
        return;
    case Invocation::Action::Version:
        WriteData(VersionText().toStdString());
        return;
    case Invocation::Action::Run:
        break;
    }
    RefuseStoreAsInput(invocation.from, invocation.store);
    // Only Action::Run gets this far, and it must come with a command: the optional is read
    // without a test, unlike for Help, where a missing command means the general help.
    RowOf(*invocation.command).run(invocation);
}

// Where to go back from a damaged store, when there is an earlier one.
QString EarlierStoreNote(const StoreError& error) {
    if (error.earlierStore().empty()) {
        // An empty string, so that the caller can append it without a test.
        return {};
    }
    return QStringLiteral("\n直前の保存の前の状態が \"%1\" に残っています。trenvik-cli restore で元に戻せます")
        .arg(QString::fromStdString(error.earlierStore()));
}

QString StoreErrorMessage(const StoreError& error) {
    QString reason = QString::fromUtf8(error.what());
    switch (error.kind()) {
    case StoreError::Kind::ShortFile:
    case StoreError::Kind::Compression:
        // Only these two kinds get the heading that says the file is damaged and the note about
        // restoring; the others return the reason alone.
        return QStringLiteral("データベースファイルが壊れています: %1").arg(reason) + EarlierStoreNote(error);
    case StoreError::Kind::File:
    case StoreError::Kind::TooLarge:
    case StoreError::Kind::OutOfMemory:
        break;
    }
    return reason; // names the file already
}

} // namespace

int main(int argc, char** argv) {
    ForbidMemoryDumps();
    TreatWriteLimitAsError();
    const std::vector<std::string> given = StartProgram(argc, argv);
    const QString programFolder = ProgramFolder();
    SetProgramSettings(ReadSettings(SettingsFile(PlaceOfStore(programFolder, UserDataFolder()), programFolder)));
    // These are views into given, which must therefore outlive them. The first entry is skipped;
    // an empty list stays empty instead of stepping past its end.
    const std::vector<std::string_view> args(given.empty() ? given.end() : given.begin() + 1, given.end());
    // Declared outside the try so that the last handler can name the store; it is still empty when
    // memory ran out during parsing.
    std::optional<Invocation> invocation;
    try {
        invocation = ParseArguments(args);
        Run(*invocation);
        return static_cast<int>(ExitStatus::Success);
    } catch (const CliError& error) {
        PrintMessage(QString::fromUtf8(error.what()));
        return static_cast<int>(error.status());
    } catch (const StoreError& error) {
        PrintMessage(StoreErrorMessage(error));
        return static_cast<int>(ExitStatus::StoreFailure);
    } catch (const std::bad_alloc&) {
        // Out of memory outside the store's own reading and writing, which name the file themselves;
        // what held the memory is gone by now.
        PrintMessage(
            invocation
                ? QStringLiteral("\"%1\" を処理するためのメモリが不足しています").arg(PathText(invocation->store))
                : QStringLiteral("メモリが不足しています"));
        return static_cast<int>(ExitStatus::StoreFailure);
    }
}
