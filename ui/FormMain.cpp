/*
 * Runs the list window: buttons, keys and list events end in handlers that change the table held
 * by m_model and then refresh the status. The list shows either that model or, while m_expiryView
 * is set, a proxy over it, so a row number from the selection goes through shownRows before it is
 * used on the table by the edit, delete and copy handlers. Saving writes the table's lines to
 * m_store, and closing goes through settleUnsavedEdits first, which may refuse.
 */
#include "ui/FormMain.h"
#include "ui_FormMain.h"

#include "platform/AppMessage.h"
#include "platform/EnterPressesButton.h"
#include "platform/HandlerGuard.h"
#include "platform/JapaneseFonts.h"
#include "platform/OverwriteCheck.h"
#include "platform/SecretClipboard.h"
#include "store/FileError.h"
#include "store/UnsavedTable.h"
#include "ui/CutTextTips.h"
#include "ui/ExpiryItemDelegate.h"
#include "ui/ExpiryView.h"
#include "ui/FieldCopyKeys.h"
#include "ui/FormEdit.h"
#include "ui/ListControlKeys.h"
#include "ui/ListSpeech.h"
#include "ui/ListStatus.h"
#include "ui/RecordTableModel.h"
#include "ui/SelectedRows.h"
#include "ui/WindowPlaces.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QShortcut>

#include <numeric>

using namespace trenvik;

namespace {

// A key that clicks a button does exactly what the button does.
void BindKeys(QWidget* scope, Qt::ShortcutContext context, const QList<QKeySequence>& keys, QAbstractButton* button) {
    // The shortcut belongs to scope and goes with it. As it uses click(), a disabled button
    // ignores its keys too.
    auto* shortcut = new QShortcut(scope);
    shortcut->setKeys(keys);
    shortcut->setContext(context);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
}

// The edit dialog's duplicate-ID check, over the rows of this list.
TForm_Edit::IdTaken IdTakenIn(const RecordTable& rows) {
    // Refers to the list's own rows, so the result must not outlive the table; the dialogs that
    // get it are locals of the handlers below.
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
    // The view does not take ownership of a delegate, so the list is made its parent.
    m_ui->JvListView->setItemDelegate(new ExpiryItemDelegate(m_ui->JvListView));

    QHeaderView* header = m_ui->JvListView->header();
    // The widths are left to fitColumns; a stretched last section would work against its equal
    // shares.
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, &TForm_Main::JvListViewColumnClick);
    // Both viewports report to eventFilter: the list's for its resizing, the header's for its
    // tooltips.
    m_ui->JvListView->viewport()->installEventFilter(this);
    header->viewport()->installEventFilter(this);
    new ListControlKeys(
        *m_ui->JvListView, [this] { copyToClipboard(); }, [this] { RunGuarded([this] { JvListViewDblClick(); }); });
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
    auto* expiryKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    connect(expiryKey, &QShortcut::activated, this, Guarded(this, &TForm_Main::toggleExpiryView));
    AddFieldCopyKeys(m_ui->JvListView, m_model->table());

    move(ListWindowPlace);
}

TForm_Main::~TForm_Main() = default;

void TForm_Main::fill(LoadedTable loaded) {
    m_model->fill(std::move(loaded));
    m_model->setToday(m_today());
    m_savedAt.reset();
    showStatus();
}

// The row is counted in the model now shown, so in the expiry view it is not the table's row;
// negative when nothing is selected.
int TForm_Main::currentRow() const {
    return FirstSelectedRow(*m_ui->JvListView->selectionModel());
}

ShownRows TForm_Main::shownRows() const {
    return ShownRows(m_model->table(), *m_ui->JvListView->model());
}

// Here row is a row of the shown model, as the index is made from that. The selection runs from
// the first column to the last, and the focus goes to the list so that its row keys act at once.
void TForm_Main::showFoundRow(int row) {
    const QAbstractItemModel* shown = m_ui->JvListView->model();
    const QItemSelection selection(shown->index(row, 0), shown->index(row, shown->columnCount() - 1));
    m_ui->JvListView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    activateWindow();
    m_ui->JvListView->setFocus();
}

void TForm_Main::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the width follows the window. The new size reaches the list's viewport, where
    // eventFilter fits the columns to it. The label keeps the same margin on both sides: at x 8 in
    // a window 600 wide it gets 584.
    m_ui->JvListView->setGeometry(0, 0, width(), m_ui->JvListView->height());
    QLabel* status = m_ui->Label_Status;
    status->setGeometry(status->x(), status->y(), width() - 2 * status->x(), status->height());
}

// A window left open past midnight shows the new day's marks once the user comes back to it.
void TForm_Main::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The event comes both when the window gains activation and when it loses it, so
    // isActiveWindow picks the first. The order matters: setToday changes the day and must run
    // only after the other tests pass.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_model->setToday(m_today())) {
        showStatus();
    }
}

bool TForm_Main::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->JvListView->viewport()) {
        if (event->type() == QEvent::Resize) {
            // The event is still passed on below, as the columns only follow the resize and do not
            // replace it.
            fitColumns();
        }
    } else if (watched == m_ui->JvListView->header()->viewport() && event->type() == QEvent::ToolTip) {
        // The columns keep their equal widths; a heading they cut is read whole from its tooltip.
        TipCutHeading(*m_ui->JvListView->header(), *static_cast<QHelpEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The columns share the list's width equally, whatever they hold.
void TForm_Main::fitColumns() {
    const int columns = m_model->columnCount();
    const int width = m_ui->JvListView->viewport()->width();
    QHeaderView* header = m_ui->JvListView->header();
    for (int c = 0; c < columns; ++c) {
        // The first column takes the pixels the division leaves over, so the sum is exact: 803
        // pixels over 8 columns give 103 and seven times 100.
        header->resizeSection(c, width / columns + (c == 0 ? width % columns : 0));
    }
}

// The rows selected, or with none the rows shown: in the expiry view only those, in its order.
void TForm_Main::copyToClipboard() {
    const ShownRows shown = shownRows();
    std::vector<int> rows = SelectedRows(*m_ui->JvListView->selectionModel());
    // With nothing selected in a view that hides rows, the shown ones are listed by number, 0, 1
    // and 2 for three. An empty view returns early, because an empty list is what the whole list
    // passes on when nothing is selected.
    if (rows.empty() && !shown.showsEveryRow()) {
        if (shown.count() == 0) {
            return;
        }
        rows.resize(static_cast<std::size_t>(shown.count()));
        std::iota(rows.begin(), rows.end(), 0);
    }
    CopySecretText(m_model->table().clipboardText(shown.tableRows(rows)));
}

void TForm_Main::JvListViewColumnClick(int column) {
    // Sorts the table itself, even while the expiry view is shown; there the table's order decides
    // only between rows with the same day.
    m_model->table().sortByHeading(column);
    showSortIndicator();
}

void TForm_Main::showSortIndicator() {
    const RecordTable& table = m_model->table();
    QHeaderView* header = m_ui->JvListView->header();
    // The expiry view keeps its own order, whatever the whole list is sorted by.
    header->setSortIndicatorShown(table.sortColumn() >= 0 && !m_expiryView);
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
    showStatus();
}

void TForm_Main::Button_EditClick() {
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    RecordTable& table = m_model->table();
    // The table is addressed by its own rows: the first row of the expiry view may be row 57 of
    // the table. The one number serves both for filling the dialog and for storing its result.
    const int tableRow = shownRows().tableRow(row);
    TForm_Edit dialog(TForm_Edit::Mode::Edit, IdTakenIn(table), this);
    dialog.setRecord(table.rowFields(tableRow));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    table.edit(tableRow, dialog.record());
    showSortIndicator();
    showStatus();
}

void TForm_Main::JvListViewDblClick() {
    Button_EditClick();
}

void TForm_Main::Button_DeleteClick() {
    QItemSelectionModel* selection = m_ui->JvListView->selectionModel();
    // The rows must be taken before the selection is cleared, and as table rows, which is what
    // remove works on.
    const std::vector<int> rows = shownRows().tableRows(SelectedRows(*selection));
    // At once: the list would repaint what each run of removed rows leaves unselected, run by run.
    selection->clearSelection();
    m_model->table().remove(rows);
    showStatus();
}

void TForm_Main::Button_SearchClick() {
    // Asks the model on show, so an expiry view without rows starts no search even when the table
    // has some.
    if (m_ui->JvListView->model()->rowCount() > 0) {
        emit searchRequested(m_model, m_ui->JvListView->selectionModel());
    }
}

void TForm_Main::Button_SaveClick() {
    save();
}

// Returns true only when the store was written. An empty table, or an overwrite or write that did
// not go through, leaves the edits marked as unsaved.
bool TForm_Main::save() {
    RecordTable& table = m_model->table();
    if (table.rowCount() == 0) {
        ShowMessage(this, QStringLiteral("レコードが1件もないため保存しませんでした"));
        return false;
    }
    if (SaveConfirmingOverwrite(this, m_store, table.storeLines()) != SaveResult::Saved) {
        return false;
    }
    // Must come before showStatus, which drops the saved time while the table counts as modified.
    table.markSaved();
    m_savedAt = QTime::currentTime();
    showStatus();
    // Saved, the edits an ending once kept are no longer wanted.
    UnsavedTable::Remove(m_store.path());
    return true;
}

void TForm_Main::showStatus() {
    // Any edit since the last save makes its time out of date, so every handler that changes the
    // table can just call this.
    if (m_model->table().isModified()) {
        m_savedAt.reset();
    }
    ListStatus status = CountStatus(m_model->table(), m_model->expiry());
    status.expiryView = m_expiryView != nullptr;
    status.savedAt = m_savedAt;
    SetSpokenText(*m_ui->Label_Status, status.text());
    DescribeList(*m_ui->JvListView, status.text());
}

void TForm_Main::toggleExpiryView() {
    QTreeView* view = m_ui->JvListView;
    // The view makes a selection of its own for each model and leaves the old one to its owner.
    const std::unique_ptr<QItemSelectionModel> old(view->selectionModel());
    if (m_expiryView) {
        // The view is moved back to the full model before the proxy is destroyed, so it never
        // points to a deleted model.
        view->setModel(m_model);
        m_expiryView.reset();
    } else {
        m_expiryView = std::make_unique<ExpiryView>(*m_model);
        view->setModel(m_expiryView.get());
    }
    view->setCurrentIndex({});
    // Changing the model need not resize the viewport, so eventFilter cannot be relied on to fit
    // the columns.
    fitColumns();
    showSortIndicator();
    emit shownRowsChanged(m_model, view->selectionModel());
    showStatus();
}

void TForm_Main::Button_ExitClick() {
    close();
}

bool TForm_Main::hasUnsavedEdits() const {
    return m_model->table().isModified();
}

void TForm_Main::markUnsaved() {
    m_model->table().markModified();
}

// Returns whether the window may close. No gives up the edits, Cancel keeps the window, and Yes
// depends on save: with an empty table save refuses, so the window stays open.
bool TForm_Main::settleUnsavedEdits() {
    if (!hasUnsavedEdits()) {
        return true;
    }
    const auto answer = Ask(this, QStringLiteral("変更が保存されていません。保存しますか？"),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    return answer == QMessageBox::No || (answer == QMessageBox::Yes && save());
}

// Filed under the store's path, the same key with which save removes the kept edits once they are
// written.
void TForm_Main::sealUnsavedEdits() const {
    UnsavedTable::Seal(m_store.path(), m_model->table().storeLines(), m_store.password());
}

void TForm_Main::closeEvent(QCloseEvent* event) {
    // Refused until everything below succeeds, so a failed save keeps the window open.
    event->ignore();
    RunGuarded([&] {
        if (settleUnsavedEdits()) {
            event->accept();
        }
    });
    // closed is emitted only for a close that was accepted, after the question and any save are
    // over.
    if (event->isAccepted()) {
        emit closed();
    }
}
