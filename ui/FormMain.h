#pragma once

#include "store/OpenStore.h"
#include "ui/LoadedTable.h"
#include "ui/RecordTableModel.h"
#include "ui/ShownRows.h"

#include <QDate>
#include <QItemSelection>
#include <QTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TForm_Main;
}
namespace trenvik {
class ExpiryView;
}

// The list window: the whole record table, where records are added, edited,
// deleted, searched and saved. Destroyed when closed.
class TForm_Main : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Main(trenvik::OpenStore& store, QWidget* parent = nullptr);
    ~TForm_Main() override;

    void fill(trenvik::LoadedTable loaded);
    // The rows filled stand for edits never saved (a table brought back after the program ended).
    void markUnsaved();

    // For an ending the user is not at: whether there are edits since the last save; asks the
    // unsaved-changes question as closing does (false: cancelled, or the save failed); seals the
    // edits beside the store for the next data edit to offer back (throws StoreError).
    bool hasUnsavedEdits() const;
    bool settleUnsavedEdits();
    void sealUnsavedEdits() const;
    // Where the window reads today's date, on every fill and activation: the system's clock by default.
    void setClock(std::function<QDate()> today) { m_today = std::move(today); }

public slots:
    // A match of the search window: the only selected row, with the keyboard focus on the list
    // and without scrolling.
    void showFoundRow(int row);

signals:
    // Search was clicked with rows to search: the search window is to search these.
    void searchRequested(const trenvik::RecordTableModel* rows, QItemSelectionModel* selection);
    // The list shows other rows (the expiry view went on or off): a search goes on over these.
    void shownRowsChanged(const trenvik::RecordTableModel* rows, QItemSelectionModel* selection);
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Button_AddClick();
    void Button_EditClick();
    void JvListViewDblClick();
    void Button_DeleteClick();
    void Button_SearchClick();
    void Button_SaveClick();
    void Button_ExitClick();
    void JvListViewColumnClick(int column);

private:
    bool save();
    // Ctrl+E: only the rows that have expired or soon will, oldest first, or every row again.
    void toggleExpiryView();
    trenvik::ShownRows shownRows() const;
    // Tells the status line what the table holds now.
    void showStatus();
    // The heading the rows are sorted by shows it; none does while they are in DBID order.
    void showSortIndicator();
    int currentRow() const;
    void fitColumns();
    void copyToClipboard();

    std::unique_ptr<Ui::TForm_Main> m_ui;
    trenvik::RecordTableModel* m_model;
    // While the expiry view is on.
    std::unique_ptr<trenvik::ExpiryView> m_expiryView;
    trenvik::OpenStore& m_store;
    std::function<QDate()> m_today = &QDate::currentDate;
    // When the table was last saved, while nothing has changed since.
    std::optional<QTime> m_savedAt;
};
