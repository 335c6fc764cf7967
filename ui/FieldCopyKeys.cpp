/*
 * Gives the list one action for the password and one for the user ID, each serving as both a
 * shortcut and a context menu entry. The field's text is read from the table when the action is
 * triggered, so later edits are seen.
 */
#include "ui/FieldCopyKeys.h"

#include "core/CodePage.h"
#include "core/RecordTable.h"
#include "platform/SecretClipboard.h"
#include "store/Field.h"
#include "ui/SelectedRows.h"

#include <QAbstractItemView>
#include <QAction>

namespace trenvik {
namespace {

void AddFieldCopy(QAbstractItemView* list, const RecordTable& table, Field field, const QString& caption,
                  const QKeySequence& key) {
    auto* action = new QAction(caption, list);
    action->setShortcut(key);
    // Anywhere in the list window, as the other keys of the window.
    action->setShortcutContext(Qt::WindowShortcut);
    // Holds the table by reference, so the table must live as long as the list can trigger the
    // action.
    QObject::connect(action, &QAction::triggered, list, [list, &table, field] {
        const int row = FirstSelectedRow(*list->selectionModel());
        if (row < 0) {
            return;
        }
        const RecordFields fields = table.rowFields(row);
        // A record with too few fields yields an empty text instead of a read past its end.
        const std::size_t i = IndexOf(field);
        CopySecretText(CodePage::ToUnicode(i < fields.size() ? fields[i] : std::string()));
    });
    list->addAction(action);
}

} // namespace

void AddFieldCopyKeys(QAbstractItemView* list, const RecordTable& table) {
    AddFieldCopy(list, table, Field::Pass, QStringLiteral("パスワードをコピー"), Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    AddFieldCopy(list, table, Field::UserID, QStringLiteral("ユーザーIDをコピー"), Qt::CTRL | Qt::SHIFT | Qt::Key_U);
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
}

} // namespace trenvik
