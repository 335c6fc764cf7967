// The program as it runs, with one unsaved edit, waiting to be ended: its start window over the
// store in the folder named on the command line, data edit opened with the password "pw", the
// first row deleted with the delete button. Says "ready" on standard output, then runs its
// event loop until something ends it.

#include "app/FormMemu.h"
#include "app/UnsavedEnd.h"
#include "platform/TrenvikApplication.h"
#include "tests/support/ListClicks.h"
#include "tests/support/ModalScript.h"
#include "ui/FormMain.h"

#include <QTreeView>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 64;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    trenvik::TrenvikApplication app(argc, argv);
    TForm_Menu menu(trenvik::StoreLocation(QString::fromLocal8Bit(argv[1])));
    const trenvik::UnsavedEnd keepEdits(menu);
    menu.show();
    {
        ModalScript script;
        script.then(ModalScript::typePassword(QStringLiteral("pw")));
        ClickButton(&menu, "Button_DataBase");
    }
    TForm_Main* list = menu.listWindow();
    if (list == nullptr) {
        return 2;
    }
    ClickListRow(list->findChild<QTreeView*>(QStringLiteral("JvListView")), 0);
    ClickButton(list, "Button_Delete");
    if (!list->hasUnsavedEdits()) {
        return 3;
    }
    std::puts("ready");
    std::fflush(stdout);
    return QApplication::exec();
}
