// The program as it runs, with one unsaved edit, waiting to be ended: its start window over the
// store in the folder named on the command line, data edit opened with the tests' password, the
// first row deleted with the delete button. Says "ready" on standard output, then runs its
// event loop until something ends it; with "modal" after the folder, from inside a message box.

#include "app/FormMemu.h"
#include "app/UnsavedEnd.h"
#include "platform/TrenvikApplication.h"
#include "tests/support/ListClicks.h"
#include "tests/support/ModalScript.h"
#include "tests/support/OpenListWindow.h"
#include "ui/FormMain.h"

#include <QMessageBox>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        return 64;
    }
    const bool modal = argc == 3 && std::strcmp(argv[2], "modal") == 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    trenvik::TrenvikApplication app(argc, argv);
    TForm_Menu menu(trenvik::StoreLocation(QString::fromLocal8Bit(argv[1])));
    const trenvik::UnsavedEnd keepEdits(menu);
    menu.show();
    {
        ModalScript script;
        script.then(ModalScript::typePassword(QString::fromLatin1(OpenListWindow::Password)));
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
    const auto sayReady = [] {
        std::puts("ready");
        std::fflush(stdout);
    };
    if (!modal) {
        sayReady();
        return QApplication::exec();
    }
    QTimer::singleShot(0, list, [&] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("probe"), QStringLiteral("open"), QMessageBox::Ok,
                        list);
        QTimer::singleShot(0, &box, sayReady);
        box.exec();
    });
    return QApplication::exec();
}
