#pragma once

#include "StoreSession.h"
#include "StoreText.h"

#include <QDate>
#include <QItemSelection>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Ui {
class TForm_Main;
}
namespace trenvik {
class RecordTableModel;
}

// The list window: the whole record table, where records are added, edited,
// deleted, searched and saved. Destroyed when closed.
class TForm_Main : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Main(trenvik::StoreSession& session, QWidget* parent = nullptr);
    ~TForm_Main() override;

    void fillFromLines(const trenvik::StringList& lines);
    // Where the window reads today's date, on every fill and activation: the system's clock by default.
    void setClock(std::function<QDate()> today) { m_today = std::move(today); }

    int rowCount() const;
    // The first selected row in list order, or -1.
    int currentRow() const;
    // Column 0 is the DBID; a sub-field the row lacks reads as empty.
    std::string_view field(int row, int column) const;
    bool hasDBID(std::string_view id) const;
    // The first row from `first` on whose field holds needle (or is empty when needle is); -1 if none.
    int findRow(int first, int column, std::string_view needle) const;
    // Makes row the only selected row and gives the list the focus, without scrolling.
    void selectOnlyRow(int row);

signals:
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
    // Once rows are back in DBID order, the next heading click starts ascending again.
    void forgetHeadingSort();
    std::vector<int> selectedRows() const;
    void fitColumns();
    void copyToClipboard();
    bool JvListViewKey(const QKeyEvent* key);
    bool JvListViewMouse(const QMouseEvent* mouse);

    std::unique_ptr<Ui::TForm_Main> m_ui;
    trenvik::RecordTableModel* m_model;
    trenvik::StoreSession& m_session;
    std::function<QDate()> m_today = &QDate::currentDate;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // What a click below the rows cleared, for the double click it may begin.
    QItemSelection m_selectionBeforeEmptyClick;
};

// The open list window; null once it has been closed.
extern QPointer<TForm_Main> MainFormRef;
