#include "platform/PasswordPrompt.h"
#include "core/PasswordStrength.h"
#include "tests/support/ModalScript.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace trenvik;

namespace {

struct PasswordPromptTest : ::testing::Test {
    // Declared before the two pointers, which are initialised from it. The boxes are its children
    // and go when it goes.
    PasswordPrompt prompt{QStringLiteral("caption"), QStringLiteral("prompt"), true};
    QLineEdit* box = prompt.findChild<QLineEdit*>("Edit_Password");
    QLineEdit* confirm = prompt.findChild<QLineEdit*>("Edit_Confirm");
};

TEST_F(PasswordPromptTest, HoldsAtMost255CodePageBytesCountingDoubleByteCharactersTwice) {
    struct Case {
        QString typed;
        int keptCharacters;
    };
    // The limit falls on whole characters: 254 one-byte letters and one あ would make 256 bytes, so
    // the あ is refused outright and 254 characters stay.
    const Case cases[] = {
        {QString(255, 'a'), 255},           {QString(256, 'a'), 255},
        {QString(127, QChar(0x3042)), 127}, // あ: 254 bytes
        {QString(128, QChar(0x3042)), 127}, {QString(254, 'a') + QChar(0x3042), 254},
        {QString(255, QChar(0xFF71)), 255}, // half-width ｱ is one byte
    };
    for (const auto& c : cases) {
        box->clear();
        // One key press per character, as typing (or an input method committing) would.
        for (const QChar ch : c.typed) {
            // No key code stands for the character; the box inserts the event's text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
        EXPECT_EQ(box->text().size(), c.keptCharacters) << c.typed.size();
    }
}

TEST_F(PasswordPromptTest, EachBoxIsMaskedUntilItsToggleShowsIt) {
    box->setText(QStringLiteral("new")); // the confirmation box opens once there is something to confirm
    for (QLineEdit* edit : {box, confirm}) {
        auto* toggle = edit->findChild<QToolButton*>("Button_ShowPassword");
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->accessibleName(), QStringLiteral("パスワードを表示"));
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
        EXPECT_TRUE(edit->testAttribute(Qt::WA_InputMethodEnabled)) << "Japanese can be typed while shown";
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    }
}

// A keyboard user reaches each toggle with Tab right after its box, and Space works it.
TEST_F(PasswordPromptTest, TabReachesEachToggleRightAfterItsBox) {
    prompt.show();
    prompt.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prompt));
    EXPECT_EQ(QApplication::focusWidget(), box);
    // Typing enables the confirmation box. Tab passes over disabled widgets, so without this the
    // order below would miss the confirmation and its toggle.
    QTest::keyClicks(box, "new");
    const std::pair<QWidget*, const char*> order[] = {
        {box->findChild<QToolButton*>("Button_ShowPassword"), "first toggle"},
        {confirm, "confirmation"},
        {confirm->findChild<QToolButton*>("Button_ShowPassword"), "second toggle"},
        {prompt.findChild<QWidget*>("Button_OK"), "OK"},
    };
    for (const auto& [widget, name] : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), widget) << name;
    }
    // Goes back from OK to the second toggle, so Space must show the confirmation and leave the
    // password masked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(confirm->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
}

TEST_F(PasswordPromptTest, RefusesMismatchAndUnusableTextAndStaysOpen) {
    struct Case {
        QString password;
        QString confirmation;
        const char* message;
    };
    // Joined from parts so that the NUL sits inside the string, which is three characters long.
    const QString nul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    // The mismatched texts are usable and the unusable ones are confirmed correctly, so each case
    // has a single reason to be refused.
    const Case cases[] = {
        {QStringLiteral("abc"), QStringLiteral("abd"), "パスワードが一致しません"},
        {QStringLiteral("abc"), QString(), "パスワードが一致しません"},
        {QStringLiteral("a😀"), QStringLiteral("a😀"), "使用できない文字が含まれています"},
        {nul, nul, "使用できない文字が含まれています"},
        {QStringLiteral("a\rb"), QStringLiteral("a\rb"), "使用できない文字が含まれています"},
        {QStringLiteral("a\nb"), QStringLiteral("a\nb"), "使用できない文字が含まれています"},
        {QStringLiteral("\r\n"), QStringLiteral("\r\n"), "使用できない文字が含まれています"},
    };
    prompt.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        TypeInto(&prompt, "Edit_Password", c.password);
        // Makes sure the box itself kept the text, line breaks and NUL included, so that the
        // refusal comes from OK.
        ASSERT_EQ(box->text(), c.password);
        TypeInto(&prompt, "Edit_Confirm", c.confirmation);
        // In place before the click, because the message opens and is answered before ClickButton
        // returns.
        ModalScript script;
        script.then(script.answer());
        ClickButton(&prompt, "Button_OK");
        EXPECT_EQ(script.messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(prompt.isVisible());
        // 0 is also QDialog::Rejected, so it takes the visibility check above to show that the
        // dialog was not closed.
        EXPECT_EQ(prompt.result(), 0);
    }
}

TEST_F(PasswordPromptTest, GivesCodePageBytesOnOk) {
    prompt.show();
    // Long enough that no estimate of its strength questions it.
    box->setText(QStringLiteral("パス〜Kv7#pQ2!zM9w"));
    confirm->setText(QStringLiteral("パス〜Kv7#pQ2!zM9w"));
    ClickButton(&prompt, "Button_OK");
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.password(), "\x83\x70\x83\x58\x81\x60Kv7#pQ2!zM9w");
}

// A password change starts with the password that opened the store.
TEST_F(PasswordPromptTest, KeepingTheStartingPasswordNeedsNoConfirmationAndChangingItDoes) {
    const auto* label = prompt.findChild<QLabel*>("Label_Confirm");
    ASSERT_NE(label, nullptr);
    prompt.setPassword("\x83\x70\x83\x58"); // パス
    prompt.show();
    EXPECT_EQ(box->text(), QStringLiteral("パス"));
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_EQ(label->text(), QStringLiteral("同じパスワードのままなら、確認の入力は不要です"));

    TypeInto(&prompt, "Edit_Password", QStringLiteral("パスX"));
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_EQ(label->text(), QStringLiteral("確認のため、もう一度入力してください"));
    {
        // The script's life ends with this block; the next OK is expected to go through without a
        // message.
        ModalScript script;
        script.then(script.answer());
        ClickButton(&prompt, "Button_OK");
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("パスワードが一致しません")});
        EXPECT_EQ(prompt.result(), 0);
    }

    // What counts is the text, not whether the box was edited: typing the starting password again
    // drops the need to confirm.
    TypeInto(&prompt, "Edit_Password", QStringLiteral("パス"));
    EXPECT_FALSE(confirm->isEnabled());
    ClickButton(&prompt, "Button_OK");
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.password(), "\x83\x70\x83\x58");
}

// A new store's password starts empty, so whatever is typed must be confirmed.
TEST_F(PasswordPromptTest, ANewPasswordIsConfirmedOnceTyped) {
    prompt.show();
    EXPECT_FALSE(confirm->isEnabled()) << "nothing to confirm yet";
    TypeInto(&prompt, "Edit_Password", QStringLiteral("new"));
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_EQ(prompt.findChild<QLabel*>("Label_Confirm")->text(),
              QStringLiteral("確認のため、もう一度入力してください"));
}

// Below a year the user is asked once, No by default; a strong password or the kept one asks nothing.
TEST_F(PasswordPromptTest, AWeakNewPasswordIsQuestionedAndAStrongOneIsNot) {
    const auto* note = prompt.findChild<QLabel*>("Label_Strength");
    ASSERT_NE(note, nullptr);
    prompt.show();
    const QString weak = QStringLiteral("password");
    TypeInto(&prompt, "Edit_Password", weak);
    const QString told = StrengthText(SecondsToFind(weak));
    EXPECT_EQ(note->text(), told);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description), told);
    TypeInto(&prompt, "Edit_Confirm", weak);
    struct Answer {
        QMessageBox::StandardButton button;
        int result;
    };
    for (const Answer& a : {Answer{QMessageBox::No, 0}, Answer{QMessageBox::Yes, QDialog::Accepted}}) {
        ModalScript script;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        script.then([&](QWidget* question) {
            auto* message = static_cast<QMessageBox*>(question);
            defaultButton = message->standardButton(message->defaultButton());
            script.answer(a.button)(question);
        });
        ClickButton(&prompt, "Button_OK");
        EXPECT_EQ(script.messages(), QStringList{WeakPasswordQuestion(SecondsToFind(weak))});
        EXPECT_EQ(defaultButton, QMessageBox::No);
        EXPECT_EQ(prompt.result(), a.result);
    }

    const ModalScript none; // a question would be unexpected there
    PasswordPrompt strong{QStringLiteral("caption"), QStringLiteral("prompt"), true};
    strong.show();
    TypeInto(&strong, "Edit_Password", QStringLiteral("Kv7#pQ2!zM9wXt4"));
    TypeInto(&strong, "Edit_Confirm", QStringLiteral("Kv7#pQ2!zM9wXt4"));
    ClickButton(&strong, "Button_OK");
    EXPECT_EQ(strong.result(), QDialog::Accepted);

    PasswordPrompt kept{QStringLiteral("caption"), QStringLiteral("prompt"), true};
    kept.setPassword("abc");
    kept.show();
    EXPECT_EQ(kept.findChild<QLabel*>("Label_Strength")->text(), QString());
    ClickButton(&kept, "Button_OK");
    EXPECT_EQ(kept.result(), QDialog::Accepted);
}

TEST(PasswordPromptAsk, EscapeCancels) {
    ModalScript script;
    // Queued before ask(), which does not return until the dialog has closed.
    script.then([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // Cancelling gives no value, not the prefilled password.
    EXPECT_FALSE(PasswordPrompt::ask(nullptr, "c", "p", "prefill").has_value());
}

} // namespace
