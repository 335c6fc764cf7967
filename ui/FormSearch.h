#pragma once

#include "store/Field.h"
#include "ui/RecordTableModel.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QItemSelectionModel;
class QRadioButton;
namespace Ui {
class TForm_Search;
}

// Finds the next record below the list's current row whose chosen field holds
// a text, or is empty. Lives for the whole run; closing only hides it.
class TForm_Search : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Search(QWidget* parent = nullptr);
    ~TForm_Search() override;

    // Searches the rows of selection's model from now on (the table's, or the view over them that
    // the list shows), below the selection's current row, and shows the window
    // above every ordinary window of the desktop, active, at the search text.
    void showFor(const trenvik::RecordTableModel* rows, QItemSelectionModel* selection);
    // Searches the rows of selection's model from now on, as the list shows them, without showing
    // this window.
    void searchIn(const trenvik::RecordTableModel* rows, QItemSelectionModel* selection);

signals:
    // A match: the list window makes it its only selected row.
    void rowFound(int row);

private slots:
    void Button_SearchClick();
    void Button_CloseClick();

private:
    std::array<QRadioButton*, trenvik::FieldCount> radios() const;
    trenvik::Field chosenField() const;

    std::unique_ptr<Ui::TForm_Search> m_ui;
    // Null once the list window that showed this window is gone.
    QPointer<const trenvik::RecordTableModel> m_rows;
    QPointer<QItemSelectionModel> m_selection;
};
