#pragma once

#include "core/StoreLocation.h"
#include "store/OpenStore.h"
#include "store/StoreText.h"
#include "ui/LoadedTable.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class TForm_Main;
class TForm_Search;
namespace Ui {
class TForm_Menu;
}

// The start window and main window: opening the table for editing, and
// changing the store's password. Closing it ends the program.
class TForm_Menu : public QWidget {
    Q_OBJECT
public:
    enum class OpenMode { Edit, Change };
    // Where the store comes from: the program's own choice, or the command line, in which case the
    // password prompts name it.
    enum class StoreOrigin { Chosen, Named };

    // The search window is created with this window and lives as long.
    explicit TForm_Menu(const trenvik::StoreLocation& location, StoreOrigin origin = StoreOrigin::Chosen,
                        QWidget* parent = nullptr);
    ~TForm_Menu() override;

    const std::filesystem::path& StorePath() const { return m_store.path(); }
    // The password typed for the store: empty unless a list window is open on it.
    const std::string& CurrentPassword() const { return m_store.password(); }
    // The open list window; null while none is open.
    TForm_Main* listWindow() const;
    TForm_Search& searchWindow() const { return *m_search; }

    void OpenStore(OpenMode mode);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void Button_DataBaseClick();
    void Button_PasswordClick();
    void Button_ExitClick();

private:
    void FormCreate(const trenvik::StoreLocation& location, StoreOrigin origin);
    // Hands each line of the store to take, then runs thenMeanwhile, both off the GUI thread
    // while it goes on answering; says why when the store could not be read.
    bool readStore(const trenvik::LineSplitter::TakeLine& take, const std::function<void()>& thenMeanwhile = {});
    // unsaved: the rows stand for edits never saved.
    void showListWindow(trenvik::LoadedTable loaded, bool unsaved);
    // The search window works on the list window's rows and reports its matches there.
    void connectSearch(TForm_Main* list);
    void changePassword(const trenvik::StringList& lines);

    std::unique_ptr<Ui::TForm_Menu> m_ui;
    // Why no store can be opened, when no place can hold one.
    QString m_noPlace;
    QString m_promptCaption;
    // StorePath, and CurrentPassword while it is needed: from the prompt until the list window
    // closes or the password change ends.
    trenvik::OpenStore m_store;
    std::unique_ptr<TForm_Search> m_search;
    QPointer<TForm_Main> MainFormRef;
};
