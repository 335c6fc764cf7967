#include "ui/FormSearch.h"
#include "ui_FormSearch.h"

#include "core/CodePage.h"
#include "platform/AppMessage.h"
#include "platform/DialogFrame.h"
#include "platform/EnterPressesButton.h"
#include "platform/FlatButton.h"
#include "platform/JapaneseFonts.h"
#include "ui/RecordTableModel.h"
#include "ui/SelectedRows.h"
#include "ui/ShownRows.h"
#include "ui/ShownRowsSearch.h"
#include "ui/WindowPlaces.h"

#include <QItemSelectionModel>

#include <array>

using namespace trenvik;

TForm_Search::TForm_Search(QWidget* parent) : QWidget(parent), m_ui(new Ui::TForm_Search) {
    m_ui->setupUi(this);
    SetFixedDialogFrame(this);
    // An open search window alone does not keep the application running.
    setAttribute(Qt::WA_QuitOnClose, false);
    SetFormFont(this, 16, true);
    move(SearchWindowPlace);
    SetFlatButtonLook(m_ui->Button_Search);
    SetFlatButtonLook(m_ui->Button_Close);
    connect(m_ui->Button_Search, &QPushButton::clicked, this, &TForm_Search::Button_SearchClick);
    connect(m_ui->Button_Close, &QPushButton::clicked, this, &TForm_Search::Button_CloseClick);
    LetEnterPressFocusedButtons(this);
}

TForm_Search::~TForm_Search() = default;

void TForm_Search::searchIn(const RecordTableModel* rows, QItemSelectionModel* selection) {
    m_rows = rows;
    m_selection = selection;
}

void TForm_Search::showFor(const RecordTableModel* rows, QItemSelectionModel* selection) {
    searchIn(rows, selection);
    show();
    if (!windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        show(); // changing the flags hides a window
    }
    // Shown already, it may have handed the keyboard to the list window with a match.
    raise();
    activateWindow();
    m_ui->Edit_Search->setFocus();
}

// The buttons must stand in Field order, because chosenField picks them by IndexOf.
std::array<QRadioButton*, FieldCount> TForm_Search::radios() const {
    return {m_ui->RadioButton_DBID, m_ui->RadioButton_Entry, m_ui->RadioButton_SoftName, m_ui->RadioButton_UserID,
            m_ui->RadioButton_Pass, m_ui->RadioButton_Date,  m_ui->RadioButton_Count,    m_ui->RadioButton_HostName};
}

Field TForm_Search::chosenField() const {
    for (const Field field : AllFields) {
        if (radios()[IndexOf(field)]->isChecked()) {
            return field;
        }
    }
    return Field::DBID;
}

void TForm_Search::Button_SearchClick() {
    // The list window may have been closed since this window was shown.
    if (!m_rows || !m_selection || m_selection->model() == nullptr || m_selection->model()->rowCount() == 0) {
        return;
    }
    // The rows the list shows, in its order: the expiry view's only, while it is on.
    const ShownRows shown(m_rows->table(), *m_selection->model());
    const int rows = shown.count();
    const int current = FirstSelectedRow(*m_selection);
    if (current == rows - 1) {
        ShowMessage(this, QStringLiteral("検索が終了しました"));
        return;
    }
    // Text the code page cannot hold occurs in no record.
    if (const auto needle = CodePage::ToBytes(m_ui->Edit_Search->text())) {
        if (const int row = FindShownRecord(shown, current + 1, chosenField(), *needle); row >= 0) {
            emit rowFound(row);
            return;
        }
    }
    ShowMessage(this, QStringLiteral("見つかりませんでした"));
}

void TForm_Search::Button_CloseClick() {
    close();
}
