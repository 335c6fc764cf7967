#include "platform/HandlerGuard.h"
#include "platform/AppMessage.h"
#include "store/StoreError.h"
#include "tests/support/ModalScript.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace trenvik;

namespace {

TEST(HandlerGuardTest, AnErrorEscapingAHandlerIsShownAndTheProgramCarriesOn) {
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        // The guard sits inside the slot, so the exception is stopped before it can unwind into
        // Qt's signal delivery, which does not support that.
        RunGuarded([&] {
            ++clicks;
            throw std::runtime_error("BZ_DATA_ERROR");
        });
    });
    button.show();
    QString title;
    ModalScript script;
    // Three steps serve two boxes: the first box takes the title step and an answer, the second
    // takes the last answer.
    script.then([&](QWidget* box) { title = box->windowTitle(); }).then(script.answer()).then(script.answer());
    // The first step only looks; the box is still open for the second.
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(title, ApplicationTitle);
    EXPECT_EQ(script.messages(), (QStringList{"BZ_DATA_ERROR", "BZ_DATA_ERROR"}));
}

TEST(HandlerGuardTest, TheErrorKeepsItsTextAndSaysBelowWhatItMeans) {
    const QString damaged = QStringLiteral("データベースファイルが壊れています。ファイルは変更されていません。");
    struct Case {
        std::function<void()> fail;
        const char* text;
        QString meaning;
    };
    const Case cases[] = {
        {[] { throw StoreError(StoreError::Kind::Compression, "BZ_DATA_ERROR_MAGIC"); }, "BZ_DATA_ERROR_MAGIC",
         damaged},
        {[] { throw StoreError(StoreError::Kind::ShortFile, "ストリームからの読み込みエラー"); },
         "ストリームからの読み込みエラー", damaged},
        {[] {
             StoreError error(StoreError::Kind::Compression, "BZ_DATA_ERROR");
             // With an earlier store set, the meaning gains a second sentence that names that
             // path; the error's own text stays BZ_DATA_ERROR.
             error.setEarlierStore("/x/Activation.db.bak");
             throw error;
         },
         "BZ_DATA_ERROR",
         damaged + QStringLiteral("直前の保存の前の状態が \"/x/Activation.db.bak\" に残っています"
                                  "（trenvik-cli restore で元に戻せます）。")},
        {[] {
             throw StoreError(StoreError::Kind::File,
                              "\"/x/Activation.db\" を読み込めません: アクセスが拒否されました");
         },
         "\"/x/Activation.db\" を読み込めません: アクセスが拒否されました",
         QStringLiteral("このファイルを読み書きできなかったため、何も変更されていません。")},
        {[] {
             throw StoreError(StoreError::Kind::TooLarge,
                              "\"/x/Activation.db\" を読み込めません: 行数が上限の 4,000,000 行を超えています");
         },
         "\"/x/Activation.db\" を読み込めません: 行数が上限の 4,000,000 行を超えています",
         QStringLiteral("データベースファイルとして扱える大きさを超えているため、何も変更されていません。")},
        {[] {
             throw StoreError(StoreError::Kind::OutOfMemory,
                              "\"/x/Activation.db\" を書き込めません: メモリが不足しています");
         },
         "\"/x/Activation.db\" を書き込めません: メモリが不足しています",
         QStringLiteral("メモリが足りなかったため、何も変更されていません。")},
        {[] { throw std::length_error("vector"); }, "vector", QStringLiteral("この操作は中止されました。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString meaning;
        ModalScript script;
        script.then([&](QWidget* modal) {
            meaning = qobject_cast<QMessageBox*>(modal)->informativeText();
            // The informative text is read first, while the box is open; the answer is then given
            // within this same step.
            script.answer()(modal);
        });
        RunGuarded(c.fail);
        EXPECT_EQ(script.messages(), QStringList{QString::fromUtf8(c.text)});
        EXPECT_EQ(meaning, c.meaning);
    }
}

} // namespace
