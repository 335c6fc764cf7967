#include "ui/FormMain.h"
#include "ui_FormMain.h"

#include "platform/AppMessage.h"
#include "platform/EnterPressesButton.h"
#include "platform/HandlerGuard.h"
#include "platform/JapaneseFonts.h"
#include "platform/SecretClipboard.h"
#include "store/FileError.h"
#include "ui/CutTextTips.h"
#include "ui/ExpiryItemDelegate.h"
#include "ui/FieldCopyKeys.h"
#include "ui/FormEdit.h"
#include "ui/OverwriteCheck.h"
#include "ui/RecordTableModel.h"
#include "ui/SelectedRows.h"
#include "ui/WindowPlaces.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>

using namespace trenvik;

namespace {

// A key that clicks a button does exactly what the button does.
void BindKeys(QWidget* scope, Qt::ShortcutContext context, const QList<QKeySequence>& keys, QAbstractButton* button) {
    auto* shortcut = new QShortcut(scope);
    shortcut->setKeys(keys);
    shortcut->setContext(context);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
}

// The edit dialog's duplicate-ID check, over the rows of this list.
TForm_Edit::IdTaken IdTakenIn(const RecordTable& rows) {
    return [&rows](std::string_view id) { return rows.containsDBID(id); };
}

} // namespace

TForm_Main::TForm_Main(OpenStore& store, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::TForm_Main), m_model(new RecordTableModel(this)), m_store(store) {
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormFont(this, 15, true);
    QFont listFont = font();
    listFont.setBold(false);
    m_ui->JvListView->setFont(listFont);
    m_ui->JvListView->setModel(m_model);
    m_ui->JvListView->setItemDelegate(new ExpiryItemDelegate(m_ui->JvListView));

    QHeaderView* header = m_ui->JvListView->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, &TForm_Main::JvListViewColumnClick);
    m_ui->JvListView->viewport()->installEventFilter(this);
    m_ui->JvListView->installEventFilter(this);
    header->viewport()->installEventFilter(this);
    // No row has the focus mark until the user moves it, so the first Down lands on the first row.
    m_ui->JvListView->setCurrentIndex({});
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_ui->JvListView->setCurrentIndex({}); });

    connect(m_ui->Button_Add, &QPushButton::clicked, this, Guarded(this, &TForm_Main::Button_AddClick));
    connect(m_ui->Button_Edit, &QPushButton::clicked, this, Guarded(this, &TForm_Main::Button_EditClick));
    connect(m_ui->Button_Delete, &QPushButton::clicked, this, Guarded(this, &TForm_Main::Button_DeleteClick));
    connect(m_ui->Button_Search, &QPushButton::clicked, this, Guarded(this, &TForm_Main::Button_SearchClick));
    connect(m_ui->Button_Save, &QPushButton::clicked, this, Guarded(this, &TForm_Main::Button_SaveClick));
    connect(m_ui->Button_Exit, &QPushButton::clicked, this, Guarded(this, &TForm_Main::Button_ExitClick));
    LetEnterPressFocusedButtons(this);
    // The keys on a row act where the list has the focus; the others anywhere in the window.
    BindKeys(m_ui->JvListView, Qt::WidgetShortcut, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_F2}, m_ui->Button_Edit);
    BindKeys(m_ui->JvListView, Qt::WidgetShortcut, {Qt::Key_Delete}, m_ui->Button_Delete);
    BindKeys(this, Qt::WindowShortcut, {Qt::Key_Insert}, m_ui->Button_Add);
    BindKeys(this, Qt::WindowShortcut, {Qt::CTRL | Qt::Key_F}, m_ui->Button_Search);
    BindKeys(this, Qt::WindowShortcut, {Qt::CTRL | Qt::Key_S}, m_ui->Button_Save);
    AddFieldCopyKeys(m_ui->JvListView, m_model->table());

    move(ListWindowPlace);
}

TForm_Main::~TForm_Main() = default;

void TForm_Main::fill(LoadedTable loaded) {
    m_model->fill(std::move(loaded));
    m_model->setToday(m_today());
}

int TForm_Main::currentRow() const {
    return FirstSelectedRow(*m_ui->JvListView->selectionModel());
}

void TForm_Main::showFoundRow(int row) {
    const QItemSelection selection(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    m_ui->JvListView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    activateWindow();
    m_ui->JvListView->setFocus();
}

void TForm_Main::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_ui->JvListView->setGeometry(0, 0, width(), m_ui->JvListView->height());
}

// A window left open past midnight shows the new day's marks once the user comes back to it.
void TForm_Main::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_model->setToday(m_today());
    }
}

bool TForm_Main::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->JvListView->viewport()) {
        if (event->type() == QEvent::Resize) {
            fitColumns();
        } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            return JvListViewMouse(static_cast<QMouseEvent*>(event));
        }
    } else if (watched == m_ui->JvListView->header()->viewport() && event->type() == QEvent::ToolTip) {
        // The columns keep their equal widths; a heading they cut is read whole from its tooltip.
        TipCutHeading(*m_ui->JvListView->header(), *static_cast<QHelpEvent*>(event));
        return true;
    } else if (watched == m_ui->JvListView &&
               (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        return JvListViewKey(static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm_Main::JvListViewKey(const QKeyEvent* key) {
    QTreeView* view = m_ui->JvListView;
    if (key->type() == QEvent::KeyRelease) {
        // With Shift it is the password's own copy.
        if (key->key() == Qt::Key_C && key->modifiers().testFlag(Qt::ControlModifier) &&
            !key->modifiers().testFlag(Qt::ShiftModifier)) {
            copyToClipboard();
        }
        return false;
    }
    // The view's own copy on the press would put the current cell there as shown, a masked password as dots.
    if (key->matches(QKeySequence::Copy)) {
        return true;
    }
    if (view->currentIndex().isValid() || m_model->rowCount() == 0) {
        return false;
    }
    // As Down does, Space takes the first row while no row has the focus mark; Page Up goes as far
    // up as there is, to the same row.
    if ((key->key() == Qt::Key_Space || key->key() == Qt::Key_PageUp) && key->modifiers() == Qt::NoModifier) {
        view->selectionModel()->setCurrentIndex(m_model->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return true;
    }
    // The view would take the first row for any key; these go on from a mark on the first row
    // instead, so that End reaches the last row and Page Down a page down, as with a row marked.
    if (key->key() == Qt::Key_End || key->key() == Qt::Key_PageDown) {
        view->selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::NoUpdate);
    }
    return false;
}

// A double click anywhere on the list edits the current row, below the last row too. The
// first click of a double click there has already cleared the selection, so it is restored.
bool TForm_Main::JvListViewMouse(const QMouseEvent* mouse) {
    if (mouse->button() != Qt::LeftButton) {
        return false;
    }
    QItemSelectionModel* selection = m_ui->JvListView->selectionModel();
    const bool onRow = m_ui->JvListView->indexAt(mouse->position().toPoint()).isValid();
    if (mouse->type() == QEvent::MouseButtonPress) {
        m_selectionBeforeEmptyClick = onRow ? QItemSelection() : selection->selection();
        return false;
    }
    if (!onRow && selection->selection().isEmpty()) {
        selection->select(m_selectionBeforeEmptyClick, QItemSelectionModel::ClearAndSelect);
    }
    m_selectionBeforeEmptyClick = {};
    RunGuarded([this] { JvListViewDblClick(); });
    return true;
}

// The columns share the list's width equally, whatever they hold.
void TForm_Main::fitColumns() {
    const int columns = m_model->columnCount();
    const int width = m_ui->JvListView->viewport()->width();
    QHeaderView* header = m_ui->JvListView->header();
    for (int c = 0; c < columns; ++c) {
        header->resizeSection(c, width / columns + (c == 0 ? width % columns : 0));
    }
}

void TForm_Main::copyToClipboard() {
    CopySecretText(m_model->table().clipboardText(SelectedRows(*m_ui->JvListView->selectionModel())));
}

void TForm_Main::JvListViewColumnClick(int column) {
    m_model->table().sortByHeading(column);
    showSortIndicator();
}

void TForm_Main::showSortIndicator() {
    const RecordTable& table = m_model->table();
    QHeaderView* header = m_ui->JvListView->header();
    header->setSortIndicatorShown(table.sortColumn() >= 0);
    if (table.sortColumn() >= 0) {
        header->setSortIndicator(table.sortColumn(), table.sortOrder());
    }
}

void TForm_Main::Button_AddClick() {
    TForm_Edit dialog(TForm_Edit::Mode::Add, IdTakenIn(m_model->table()), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    m_model->table().add(dialog.record());
    showSortIndicator();
}

void TForm_Main::Button_EditClick() {
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    RecordTable& table = m_model->table();
    TForm_Edit dialog(TForm_Edit::Mode::Edit, IdTakenIn(table), this);
    dialog.setRecord(table.rowFields(row));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    table.edit(row, dialog.record());
    showSortIndicator();
}

void TForm_Main::JvListViewDblClick() {
    Button_EditClick();
}

void TForm_Main::Button_DeleteClick() {
    QItemSelectionModel* selection = m_ui->JvListView->selectionModel();
    const std::vector<int> rows = SelectedRows(*selection);
    // At once: the list would repaint what each run of removed rows leaves unselected, run by run.
    selection->clearSelection();
    m_model->table().remove(rows);
}

void TForm_Main::Button_SearchClick() {
    if (m_model->rowCount() > 0) {
        emit searchRequested(m_model, m_ui->JvListView->selectionModel());
    }
}

void TForm_Main::Button_SaveClick() {
    save();
}

bool TForm_Main::save() {
    RecordTable& table = m_model->table();
    if (table.rowCount() == 0) {
        ShowMessage(this, QStringLiteral("レコードが1件もないため保存しませんでした"));
        return false;
    }
    if (SaveConfirmingOverwrite(this, m_store, table.storeLines()) != SaveResult::Saved) {
        return false;
    }
    table.markSaved();
    return true;
}

void TForm_Main::Button_ExitClick() {
    close();
}

void TForm_Main::closeEvent(QCloseEvent* event) {
    // Refused until everything below succeeds, so a failed save keeps the window open.
    event->ignore();
    RunGuarded([&] {
        if (m_model->table().isModified()) {
            const auto answer = Ask(this, QStringLiteral("変更が保存されていません。保存しますか？"),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
            if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !save())) {
                return;
            }
        }
        event->accept();
    });
    if (event->isAccepted()) {
        emit closed();
    }
}
