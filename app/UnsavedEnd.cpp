#include "app/UnsavedEnd.h"

#include "app/EndSignals.h"
#include "app/FormMemu.h"
#include "platform/HandlerGuard.h"
#include "store/StoreError.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QSessionManager>
#include <QThread>

#include <cstdio>

namespace trenvik {

namespace {

// Sealed when there is anything to seal; a failure can only be told on standard error, as no
// one is there to read a box.
void SealEdits(const TForm_Menu& menu) {
    TForm_Main* list = menu.listWindow();
    if (list == nullptr || !list->hasUnsavedEdits()) {
        return;
    }
    try {
        list->sealUnsavedEdits();
    } catch (const StoreError& error) {
        std::fprintf(stderr, "VELDRA_Trenvik: %s\n", error.what());
    }
}

} // namespace

struct UnsavedEnd::Watch final : QObject {
    explicit Watch(TForm_Menu& watched) : menu(watched) {
        connect(&endSignals, &EndSignals::ending, this, [this](int signal) {
            SealEdits(menu);
            // From the program's own loop it ends as it would from its start window; inside a
            // dialog's or a long work's loop, which an exit would only spin, at once.
            if (QThread::currentThread()->loopLevel() <= 1) {
                QCoreApplication::exit(128 + signal);
            } else {
                endSignals.endAsUncaught(signal);
            }
        });
        connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            TForm_Main* list = menu.listWindow();
            if (list == nullptr || !list->hasUnsavedEdits()) {
                return;
            }
            if (!manager.allowsInteraction()) {
                SealEdits(menu);
                return;
            }
            bool settled = false;
            RunGuarded([&] { settled = list->settleUnsavedEdits(); });
            manager.release();
            if (!settled) {
                manager.cancel();
            }
        });
    }

    TForm_Menu& menu;
    EndSignals endSignals;
};

UnsavedEnd::UnsavedEnd(TForm_Menu& menu) : m_watch(std::make_unique<Watch>(menu)) {}

UnsavedEnd::~UnsavedEnd() = default;

} // namespace trenvik
