#include "platform/HandlerGuard.h"

#include "platform/AppMessage.h"
#include "store/StoreError.h"

#include <QApplication>

namespace trenvik {
namespace {

// Where to go back from a damaged store, when there is an earlier one.
QString EarlierStoreNote(const StoreError& error) {
    if (error.earlierStore().empty()) {
        return {};
    }
    return QStringLiteral("直前の保存の前の状態が \"%1\" に残っています（trenvik-cli restore で元に戻せます）。")
        .arg(QString::fromStdString(error.earlierStore()));
}

// What an error means for the user, in one line below its own text.
QString Meaning(const std::exception& error) {
    QString stopped = QStringLiteral("この操作は中止されました。");
    const auto* storeError = dynamic_cast<const StoreError*>(&error);
    if (!storeError) {
        return stopped;
    }
    switch (storeError->kind()) {
    case StoreError::Kind::ShortFile:
    case StoreError::Kind::Compression:
        return QStringLiteral("データベースファイルが壊れています。ファイルは変更されていません。") +
               EarlierStoreNote(*storeError);
    case StoreError::Kind::File:
        return QStringLiteral("このファイルを読み書きできなかったため、何も変更されていません。");
    case StoreError::Kind::TooLarge:
        return QStringLiteral("データベースファイルとして扱える大きさを超えているため、何も変更されていません。");
    case StoreError::Kind::OutOfMemory:
        return QStringLiteral("メモリが足りなかったため、何も変更されていません。");
    }
    return stopped;
}

} // namespace

void ShowEscapedError(const std::exception& error) {
    ShowError(QApplication::activeWindow(), QString::fromUtf8(error.what()), Meaning(error));
}

} // namespace trenvik
