#include "app/FormMemu.h"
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

namespace {

int RunProgram(int argc, char** argv) {
    trenvik::ForbidMemoryDumps();
    trenvik::TreatWriteLimitAsError();
    trenvik::TrenvikApplication app(argc, argv);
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
    TForm_Menu menu(trenvik::LocateStore(programFolder, userData));
    const trenvik::UnsavedEnd keepEdits(menu);
    menu.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    return trenvik::EndProcess(RunProgram(argc, argv));
}
