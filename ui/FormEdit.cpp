#include "ui/FormEdit.h"
#include "ui_FormEdit.h"

#include "core/CodePage.h"
#include "core/DateLocale.h"
#include "core/NewRecordCheck.h"
#include "platform/AppMessage.h"
#include "platform/DialogFrame.h"
#include "platform/EnterPressesButton.h"
#include "platform/JapaneseFonts.h"
#include "platform/PasswordBoxAccessibility.h"
#include "platform/PasswordVisibility.h"
#include "ui/WindowPlaces.h"

#include <QKeyEvent>

#include <algorithm>
#include <limits>

using namespace trenvik;

namespace {

bool EndsStoredLine(QChar c) {
    return c == u'\0' || c == u'\r' || c == u'\n';
}

} // namespace

TForm_Edit::TForm_Edit(Mode mode, IdTaken idTaken, QWidget* parent)
    : QDialog(parent), m_ui(new Ui::TForm_Edit), m_mode(mode), m_idTaken(std::move(idTaken)) {
    m_ui->setupUi(this);
    m_boxes = {m_ui->Edit_DBID, m_ui->Edit_Entry, m_ui->Edit_SoftName, m_ui->Edit_UserID,
               m_ui->Edit_Pass, m_ui->Edit_Date,  m_ui->Edit_Count,    m_ui->Edit_HostName};
    SetFixedDialogFrame(this);
    SetFormFont(this, 16, true);
    move(EditDialogPlace);
    // A field of any length is shown whole, so that one read from the store is never cut.
    for (QLineEdit* box : m_boxes) {
        box->setMaxLength(std::numeric_limits<int>::max());
    }
    AddPasswordVisibilityToggle(m_ui->Edit_Pass);
    // Counts and host names are typed half-width, without the input method.
    for (QLineEdit* box : {m_ui->Edit_Count, m_ui->Edit_HostName}) {
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    }
    connect(m_ui->Edit_DBID, &QLineEdit::textChanged, this, &TForm_Edit::Edit_DBIDChange);
    connect(m_ui->Button_OK, &QPushButton::clicked, this, &TForm_Edit::Button_OKClick);
    connect(m_ui->Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    LetEnterPressFocusedButtons(this);
}

TForm_Edit::~TForm_Edit() = default;

QLineEdit* TForm_Edit::box(Field field) const {
    return m_boxes[IndexOf(field)];
}

RecordFields TForm_Edit::record() const {
    RecordFields fields;
    for (const Field field : AllFields) {
        fields.push_back(boxBytes(field).value_or(std::string()));
    }
    return fields;
}

void TForm_Edit::setRecord(const RecordFields& fields) {
    for (const Field field : AllFields) {
        const std::size_t i = IndexOf(field);
        keep(field, i < fields.size() ? fields[i] : std::string());
    }
}

void TForm_Edit::keep(Field field, std::string bytes) {
    const QuietPasswordChange quiet(box(field));
    box(field)->setText(CodePage::ToUnicode(bytes));
    m_original[IndexOf(field)] = std::move(bytes);
}

// A box left as it was filled keeps the row's own bytes, even where they are not
// valid code page 932, so editing one field never damages another.
bool TForm_Edit::untouched(Field field) const {
    return box(field)->text() == CodePage::ToUnicode(m_original[IndexOf(field)]);
}

std::optional<std::string> TForm_Edit::boxBytes(Field field) const {
    if (untouched(field)) {
        return m_original[IndexOf(field)];
    }
    const QString text = box(field)->text();
    if (std::any_of(text.begin(), text.end(), EndsStoredLine)) {
        return std::nullopt;
    }
    return CodePage::ToBytes(text);
}

void TForm_Edit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Neither Enter nor Escape closes this dialog.
void TForm_Edit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm_Edit::FormShow() {
    Edit_DBIDChange();
}

void TForm_Edit::Edit_DBIDChange() {
    m_ui->Button_OK->setEnabled(!m_ui->Edit_DBID->text().isEmpty());
}

void TForm_Edit::refuse(QLineEdit* box, const QString& message) {
    ShowMessage(this, message);
    box->setFocus();
}

void TForm_Edit::Button_OKClick() {
    // Text the code page cannot hold would be stored mangled; a NUL, CR or LF (a paste
    // brings them) would end the stored line inside the record.
    for (const Field field : AllFields) {
        if (!boxBytes(field)) {
            refuse(box(field), QStringLiteral("使用できない文字が含まれています"));
            return;
        }
    }
    RecordFields fields = record();
    NewRecordRules rules{.idTaken = m_mode == Mode::Add ? m_idTaken : IdTaken(), .dateLocale = DateLocale()};
    if (const std::optional<RecordRefusal> refusal = CheckNewRecord(fields, rules)) {
        switch (*refusal) {
        case RecordRefusal::EmptyId: // never asked for here: the dialog lets such an ID through
        case RecordRefusal::IdTaken:
            refuse(m_ui->Edit_DBID, QStringLiteral("指定されたDBIDはすでに存在します"));
            return;
        case RecordRefusal::BadDate:
            refuse(m_ui->Edit_Date, QStringLiteral("有効期限を正しく入力してください"));
            return;
        case RecordRefusal::BadCount:
            refuse(m_ui->Edit_Count, QStringLiteral("有効回数を正しく入力してください"));
            return;
        }
    }
    // Quotes and commas are taken out of what was typed; a field left as it was stays as the
    // store has it.
    const auto typed = [this](Field field) { return !untouched(field); };
    RemoveTypedQuotes(fields, typed);
    for (const Field field : FieldsWithoutQuotes) {
        if (typed(field)) {
            keep(field, std::move(fields[IndexOf(field)]));
        }
    }
    accept();
}
