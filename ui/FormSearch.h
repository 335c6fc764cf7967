#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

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

    // Shows the window above every ordinary window of the desktop, active, at the search text.
    void showOnTop();

private slots:
    void Button_SearchClick();
    void Button_CloseClick();

private:
    // 0 for the DBID, 1 to 7 for the sub-fields.
    int chosenField() const;

    std::unique_ptr<Ui::TForm_Search> m_ui;
};

extern QPointer<TForm_Search> SearchFormRef;
