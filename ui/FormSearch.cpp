#include "FormSearch.h"
#include "ui_FormSearch.h"

#include "AppMessage.h"
#include "CodePage.h"
#include "DialogFrame.h"
#include "EnterPressesButton.h"
#include "FlatButton.h"
#include "FormMain.h"
#include "JapaneseFonts.h"

using namespace trenvik;

QPointer<TForm_Search> SearchFormRef;

TForm_Search::TForm_Search(QWidget* parent) : QWidget(parent), m_ui(new Ui::TForm_Search) {
    m_ui->setupUi(this);
    SetFixedDialogFrame(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    SetFormFont(this, 16, true);
    move(420, 184);
    SetFlatButtonLook(m_ui->Button_Search);
    SetFlatButtonLook(m_ui->Button_Close);
    connect(m_ui->Button_Search, &QPushButton::clicked, this, &TForm_Search::Button_SearchClick);
    connect(m_ui->Button_Close, &QPushButton::clicked, this, &TForm_Search::Button_CloseClick);
    LetEnterPressFocusedButtons(this);
    SearchFormRef = this;
}

TForm_Search::~TForm_Search() = default;

void TForm_Search::showOnTop() {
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

int TForm_Search::chosenField() const {
    const QRadioButton* radios[] = {m_ui->RadioButton_DBID,   m_ui->RadioButton_Entry,   m_ui->RadioButton_SoftName,
                                    m_ui->RadioButton_UserID, m_ui->RadioButton_Pass,    m_ui->RadioButton_Date,
                                    m_ui->RadioButton_Count,  m_ui->RadioButton_HostName};
    for (int i = 0; i < 8; ++i) {
        if (radios[i]->isChecked()) {
            return i;
        }
    }
    return 0;
}

void TForm_Search::Button_SearchClick() {
    // The list window may have been closed since this window was shown.
    TForm_Main* list = MainFormRef;
    if (!list || list->rowCount() == 0) {
        return;
    }
    const int rows = list->rowCount();
    const int current = list->currentRow();
    if (current == rows - 1) {
        ShowMessage(this, QStringLiteral("検索が終了しました"));
        return;
    }
    // Text the code page cannot hold occurs in no record.
    if (const auto needle = CodePage::toBytes(m_ui->Edit_Search->text())) {
        if (const int row = list->findRow(current + 1, chosenField(), *needle); row >= 0) {
            list->selectOnlyRow(row);
            return;
        }
    }
    ShowMessage(this, QStringLiteral("見つかりませんでした"));
}

void TForm_Search::Button_CloseClick() {
    close();
}
