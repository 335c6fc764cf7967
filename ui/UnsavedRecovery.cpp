#include "ui/UnsavedRecovery.h"

#include "platform/AppMessage.h"
#include "store/StoreError.h"
#include "store/StoreFile.h"
#include "store/UnsavedTable.h"

#include <system_error>

namespace trenvik {

bool OfferUnsavedEdits(QWidget* parent, const OpenStore& store, LoadedTable& loaded) {
    const std::filesystem::path kept = UnsavedTable::PathOf(store.path());
    std::error_code error;
    if (!std::filesystem::is_regular_file(kept, error)) {
        return false;
    }
    LoadedTable unsaved(QDate::currentDate());
    try {
        if (LoadStore(kept, store.password(), [&unsaved](std::string_view line) { unsaved.takeLine(line); }, {})
                .result != LoadResult::Loaded) {
            return false;
        }
    } catch (const StoreError&) {
        return false; // what cannot be read back is no edit to offer
    }
    const auto answer = Ask(parent,
                            QStringLiteral("前回、保存されていない変更を残したままプログラムが終了しました。"
                                           "その変更を戻しますか？\n"
                                           "「はい」で変更を戻した一覧を開きます（保存するまでデータベースファイルは"
                                           "変わりません）。「いいえ」で残した変更を削除します。"),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes) {
        UnsavedTable::Remove(store.path());
        return false;
    }
    unsaved.makeReady();
    loaded = std::move(unsaved);
    return true;
}

} // namespace trenvik
