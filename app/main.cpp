#include "FormMemu.h"
#include "JapaneseFonts.h"
#include "TrenvikApplication.h"
#include "WriteLimit.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv) {
    trenvik::TreatWriteLimitAsError();
    trenvik::TrenvikApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("VELDRA_Trenvik"));
    app.setWindowIcon(QIcon(QStringLiteral(":/trenvik.png")));
    trenvik::InstallFontSubstitutions();
    // Qt's own dialogs and context menus speak Japanese too.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslator);
    }

    TForm_Menu menu;
    menu.show();
    return QApplication::exec();
}
