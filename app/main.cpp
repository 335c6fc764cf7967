#include "app/CommandLine.h"
#include "app/FormMemu.h"
#include "app/ProgramOutput.h"
#include "app/UnsavedEnd.h"
#include "core/Settings.h"
#include "core/StoreLocation.h"
#include "platform/JapaneseFonts.h"
#include "platform/ProcessEnd.h"
#include "platform/TrenvikApplication.h"
#include "store/MemoryDumps.h"
#include "store/WriteLimit.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <optional>

namespace {

// What sysexits.h calls a usage error, as trenvik-cli ends on one.
constexpr int UsageStatus = 64;

// The help and the version need no window, nor a display to show one on.
std::optional<int> AnswerWithoutWindow(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        args.append(QString::fromLocal8Bit(argv[i]));
    }
    switch (ParseCommandLine(args).action) {
    case CommandLine::Action::Help:
        TellUser(ProgramHelp(), false);
        return 0;
    case CommandLine::Action::Version:
        TellUser(ProgramVersion(), false);
        return 0;
    case CommandLine::Action::Run:
    case CommandLine::Action::Refused: // once Qt has taken its own options out
        break;
    }
    return std::nullopt;
}

int RunProgram(int argc, char** argv) {
    trenvik::ForbidMemoryDumps();
    trenvik::TreatWriteLimitAsError();
    if (const std::optional<int> status = AnswerWithoutWindow(argc, argv)) {
        return *status;
    }
    trenvik::TrenvikApplication app(argc, argv);
    const CommandLine line = ParseCommandLine(QCoreApplication::arguments().mid(1));
    if (line.action == CommandLine::Action::Refused) {
        TellUser(line.refusal + QStringLiteral("（使い方: VELDRA_Trenvik --help）\n"), true);
        return UsageStatus;
    }
    app.setApplicationName(QStringLiteral("VELDRA_Trenvik"));
    app.setApplicationVersion(QStringLiteral(TRENVIK_VERSION));
    app.setDesktopFileName(QStringLiteral(TRENVIK_APP_ID));
    app.setWindowIcon(QIcon(QStringLiteral(":/trenvik.png")));
    trenvik::InstallFontSubstitutions();
    // Qt's own dialogs and context menus speak Japanese too.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslator);
    }

    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString userData = trenvik::UserDataFolder();
    trenvik::SetProgramSettings(
        trenvik::ReadSettings(trenvik::SettingsFile(trenvik::PlaceOfStore(programFolder, userData), programFolder)));
    TForm_Menu menu(line.store ? LocationOfNamedStore(*line.store) : trenvik::LocateStore(programFolder, userData),
                    line.store ? TForm_Menu::StoreOrigin::Named : TForm_Menu::StoreOrigin::Chosen);
    const trenvik::UnsavedEnd keepEdits(menu);
    menu.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    // RunProgram has returned by now, so the window and the application are already destroyed.
    return trenvik::EndProcess(RunProgram(argc, argv));
}
