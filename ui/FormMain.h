#pragma once

#include "store/OpenStore.h"
#include "ui/LoadedTable.h"
#include "ui/RecordTableModel.h"

#include <QDate>
#include <QItemSelection>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class TForm_Main;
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
    // The heading the rows are sorted by shows it; none does while they are in DBID order.
    void showSortIndicator();
    int currentRow() const;
    void fitColumns();
    void copyToClipboard();
    bool JvListViewKey(const QKeyEvent* key);
    bool JvListViewMouse(const QMouseEvent* mouse);

    std::unique_ptr<Ui::TForm_Main> m_ui;
    trenvik::RecordTableModel* m_model;
    trenvik::OpenStore& m_store;
    std::function<QDate()> m_today = &QDate::currentDate;
    // What a click below the rows cleared, for the double click it may begin.
    QItemSelection m_selectionBeforeEmptyClick;
};
