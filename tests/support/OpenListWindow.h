#pragma once

#include "app/FormMemu.h"
#include "tests/support/StoreFixture.h"
#include "ui/LoadedTable.h"

#include <functional>

class QTreeView;
class TForm_Main;
namespace trenvik {
class RecordTable;
}

// The program over a temporary store as data edit leaves it: the start window hidden, its list
// window open on the store's records, its search window ready to be shown. The one way the
// tests open a list window.
class OpenListWindow {
public:
    static constexpr const char* Password = "pw-Kv7#pQ2!zM9wXt4";

    // Writes lines as the store under Password, then opens it; no lines leave no store file,
    // and the list opens empty, as for a new store.
    explicit OpenListWindow(const trenvik::StringList& lines);
    // Opens the store as prepare leaves it (a link, a store written elsewhere).
    explicit OpenListWindow(const std::function<void(const StoreFixture&)>& prepare);

    TForm_Main& window() const;
    bool isOpen() const { return m_menu.listWindow() != nullptr; }
    TForm_Menu& menu() { return m_menu; }
    TForm_Search& search() const { return m_menu.searchWindow(); }
    const StoreFixture& store() const { return m_store; }

    QTreeView& list() const;
    // What the list holds, in list order, as bytes.
    const trenvik::RecordTable& rows() const;
    // The list's current row (its first selected row), or -1.
    int currentRow() const;

    // A left click on the row, as a user selects it.
    void clickRow(int row) const;
    // Closes the window as the user would and lets Qt destroy it.
    void close();
    // Clicks Save and returns the lines the store then holds.
    trenvik::StringList saveAndRead() const;

private:
    StoreFixture m_store;
    TForm_Menu m_menu{trenvik::StoreLocation(m_store.folderText())};
};

// What a list window holds and its current row, read from the list as it shows them.
const trenvik::RecordTable& RowsOf(const TForm_Main& window);
int CurrentRowOf(const TForm_Main& window);

// Lines made ready for a list window as a store's are, today's date as the system has it.
trenvik::LoadedTable LoadedFrom(const trenvik::StringList& lines);
