#include "app/FormMemu.h"
#include "ui_FormMemu.h"

#include "app/RecordLock.h"
#include "platform/AppMessage.h"
#include "platform/DialogFrame.h"
#include "platform/EnterPressesButton.h"
#include "platform/HandlerGuard.h"
#include "platform/JapaneseFonts.h"
#include "platform/OverwriteCheck.h"
#include "platform/PasswordPrompt.h"
#include "platform/WorkProgress.h"
#include "store/FileError.h"
#include "store/StoreFile.h"
#include "store/UnsavedTable.h"
#include "ui/FormMain.h"
#include "ui/FormSearch.h"
#include "ui/UnsavedRecovery.h"
#include "ui/WindowPlaces.h"

#include <QCloseEvent>
#include <QDir>
#include <QPointer>
#include <QScopeGuard>

#include <filesystem>
#include <memory>

using namespace trenvik;

namespace {

const QString PromptCaption = QStringLiteral("Trenvik - パスワードの入力");
const QString NoStoreMessage =
    QStringLiteral("データベースファイルがありません。データ編集をクリックして作成してください");

} // namespace

TForm_Menu::TForm_Menu(const StoreLocation& location, StoreOrigin origin, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::TForm_Menu), m_search(std::make_unique<TForm_Search>()) {
    m_ui->setupUi(this);
    SetFixedDialogFrame(this);
    SetFormFont(this, 16, true);
    move(StartWindowPlace);
    connect(m_ui->Button_DataBase, &QPushButton::clicked, this, Guarded(this, &TForm_Menu::Button_DataBaseClick));
    connect(m_ui->Button_Password, &QPushButton::clicked, this, Guarded(this, &TForm_Menu::Button_PasswordClick));
    connect(m_ui->Button_Exit, &QPushButton::clicked, this, Guarded(this, &TForm_Menu::Button_ExitClick));
    LetEnterPressFocusedButtons(this);
    FormCreate(location, origin);
}

// A list window still open goes with this one.
TForm_Menu::~TForm_Menu() {
    // Runs before the members are destroyed, so the list window goes while m_store and m_search
    // still exist. The pointer is null if the list has already deleted itself, and deleting null
    // does nothing.
    delete MainFormRef.data();
}

TForm_Main* TForm_Menu::listWindow() const {
    return MainFormRef;
}

void TForm_Menu::FormCreate(const StoreLocation& location, StoreOrigin origin) {
    m_store = trenvik::OpenStore(location.store());
    m_noPlace = location.reason();
    m_promptCaption = PromptCaption;
    if (origin == StoreOrigin::Named && location.found()) {
        m_promptCaption +=
            QStringLiteral(" - %1").arg(QString::fromStdU16String(m_store.path().filename().u16string()));
    }
    // Which version this is, and where its store is, when the user asks.
    QString about = QStringLiteral("%1 %2").arg(ApplicationTitle, QStringLiteral(TRENVIK_VERSION));
    if (location.found()) {
        about += QStringLiteral("\nデータベースファイル: %1")
                     .arg(QDir::toNativeSeparators(QString::fromStdU16String(m_store.path().u16string())));
    }
    setToolTip(about);
}

void TForm_Menu::Button_DataBaseClick() {
    OpenStore(OpenMode::Edit);
}

void TForm_Menu::Button_PasswordClick() {
    OpenStore(OpenMode::Change);
}

void TForm_Menu::Button_ExitClick() {
    // Goes through closeEvent, so this button ends the program the same way as closing the window
    // does.
    close();
}

// The search window may still exist; the program ends with this window all the same.
void TForm_Menu::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    QCoreApplication::quit();
}

void TForm_Menu::OpenStore(OpenMode mode) {
    if (!m_noPlace.isEmpty()) {
        ShowMessage(this, m_noPlace);
        return;
    }
    // Only an open list window saves with the password again; it forgets it when it closes.
    const auto forget = qScopeGuard([this] {
        if (!MainFormRef) {
            m_store.forgetPassword();
        }
    });
    const bool storeExists = m_store.exists();
    if (mode == OpenMode::Change && !storeExists) {
        ShowMessage(this, NoStoreMessage);
        return;
    }
    // A new store's password is being set, so it is typed twice.
    const bool newStore = mode == OpenMode::Edit && !storeExists;
    auto typed =
        PasswordPrompt::ask(this, m_promptCaption, QStringLiteral("パスワードを入力してください"), {}, newStore);
    if (!typed || typed->empty()) {
        return;
    }
    m_store.setPassword(std::move(*typed));
    if (newStore) {
        m_store.startNew();
        LoadedTable loaded(QDate::currentDate());
        loaded.makeReady();
        const bool unsaved = OfferUnsavedEdits(this, m_store, loaded);
        showListWindow(std::move(loaded), unsaved);
        return;
    }
    if (mode == OpenMode::Edit) {
        // Gone while the store opens, so that nothing announces it again as the prompt closes: it
        // comes back only when no list window follows.
        hide();
        const auto back = qScopeGuard([this] {
            if (!MainFormRef) {
                show();
            }
        });
        LoadedTable loaded(QDate::currentDate());
        if (readStore([&loaded](std::string_view line) { loaded.takeLine(line); }, [&loaded] { loaded.makeReady(); })) {
            const bool unsaved = OfferUnsavedEdits(this, m_store, loaded);
            showListWindow(std::move(loaded), unsaved);
        }
    } else {
        StringList lines;
        if (readStore([&lines](std::string_view line) { lines.emplace_back(line); })) {
            changePassword(lines);
        }
    }
}

bool TForm_Menu::readStore(const LineSplitter::TakeLine& take, const std::function<void()>& thenMeanwhile) {
    // The inner function ends the progress display before the switch, so no message box appears
    // while it is still up.
    const LoadResult result = [&] {
        LoadResult read{};
        WorkProgress progress(this, QStringLiteral("読み込み中…"), WorkProgress::CanCancel);
        progress.run([&] {
            read = m_store.load(take, [&progress](double done) { return progress.report(done); }).result;
            // Follows a complete load only, while the progress is still showing. A password change
            // passes no such step, and the empty function is skipped.
            if (read == LoadResult::Loaded && thenMeanwhile) {
                NamingMemoryFailure(FileAction::Read, m_store.path(), thenMeanwhile);
            }
        });
        return read;
    }();
    switch (result) {
    case LoadResult::WrongPassword:
        ShowMessage(this, QStringLiteral("パスワードが違います"));
        return false;
    case LoadResult::NoFile:
        // Removed by other hands since the check above.
        ShowMessage(this, NoStoreMessage);
        return false;
    case LoadResult::Stopped:
        // Cancelled by the user: nothing changes.
        return false;
    case LoadResult::Loaded:
        break;
    }
    return true;
}

void TForm_Menu::showListWindow(LoadedTable loaded, bool unsaved) {
    auto list = std::make_unique<TForm_Main>(m_store);
    list->fill(std::move(loaded));
    if (unsaved) {
        list->markUnsaved();
    }
    connectSearch(list.get());
    // A window manager may activate this window while hidden, once the prompt is gone, which
    // moves its focus on to the next button; shown again, it has the focus where it was.
    connect(list.get(), &TForm_Main::closed, this, [this, focused = QPointer<QWidget>(focusWidget())] {
        m_store.forgetPassword();
        show();
        if (focused) {
            focused->setFocus();
        }
    });
    hide();
    MainFormRef = list.release();
    new RecordLock(MainFormRef, m_store); // goes with the list window
    MainFormRef->show();                  // deletes itself once closed
}

void TForm_Menu::connectSearch(TForm_Main* list) {
    connect(list, &TForm_Main::searchRequested, m_search.get(), &TForm_Search::showFor);
    connect(list, &TForm_Main::shownRowsChanged, m_search.get(), &TForm_Search::searchIn);
    connect(m_search.get(), &TForm_Search::rowFound, list, &TForm_Main::showFoundRow);
    connect(list, &TForm_Main::closed, m_search.get(), &QWidget::hide);
}

void TForm_Menu::changePassword(const StringList& lines) {
    auto typed = PasswordPrompt::ask(this, m_promptCaption, QStringLiteral("新しいパスワードを入力してください"),
                                     m_store.password(), true);
    if (!typed || typed->empty()) {
        return;
    }
    trenvik::OpenStore changed = m_store;
    changed.setPassword(std::move(*typed));
    switch (SaveConfirmingOverwrite(this, changed, LinesOf(lines))) {
    case SaveResult::Saved:
        m_store = changed;
        // Sealed under the old password, edits an ending kept go as the .bak does.
        UnsavedTable::Remove(m_store.path());
        ShowMessage(this, QStringLiteral("パスワードの変更が完了しました"));
        break;
    case SaveResult::EmptyTable:
        ShowMessage(this, QStringLiteral("パスワードの変更が失敗しました"));
        break;
    case SaveResult::ChangedElsewhere:
        break;
    }
}
