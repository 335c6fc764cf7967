/*
 * Drives the start window as a user would, through its data edit and password change buttons,
 * against real store files in a temporary folder. Each test queues its answers to the coming
 * dialogs in a ModalScript, clicks, and then compares the messages shown, the windows left open
 * and the bytes or records on disk. Between them the tests cover stores that are new, named on the
 * command line, damaged, hostile or changed meanwhile, and passwords that are wrong, empty,
 * unconfirmed or unusable. The last one runs the event loop to see the program end.
 */
#include "app/FormMemu.h"
#include "app/CommandLine.h"
#include "core/RecordTable.h"
#include "store/SimpleXOR.h"
#include "store/StoreLimits.h"
#include "tests/support/FieldControls.h"
#include "tests/support/InstalledLayout.h"
#include "tests/support/ModalScript.h"
#include "tests/support/OpenListWindow.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/WholeStore.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>

using namespace trenvik;

namespace {

// The second record has a comma inside its password and an empty last field, so splitting the line
// at every comma would not read it back.
const StringList Table = {R"("A001","山田太郎","ソフト","user1","pw1","2025/01/31","3","host1")",
                          R"("B002","鈴木","Tool","u2","p,2","2026/12/01","10","")"};
const QString NoStore = QStringLiteral("データベースファイルがありません。データ編集をクリックして作成してください");

// Each test gets a folder of its own with no store in it until the test writes one. The fixture is
// declared before menu, which is built from its folder and must be destroyed first.
class FormMemuTest : public ::testing::Test {
protected:
    // Modal dialogs run inside the click, so the script that answers them has to be ready before
    // this is called.
    void click(const char* button) { ClickButton(&menu, button); }

    StoreFixture store;
    TForm_Menu menu{trenvik::StoreLocation(store.folderText())};
};

TEST_F(FormMemuTest, StorePathLiesInTheGivenFolder) {
    EXPECT_EQ(menu.StorePath(), store.folder() / "Activation.db");
}

TEST_F(FormMemuTest, TooltipNamesTheVersionAndTheStore) {
    EXPECT_EQ(menu.toolTip(), QStringLiteral("VELDRA！ Trenvik " TRENVIK_VERSION "\nデータベースファイル: ") +
                                  QString::fromStdString(store.store().string()));
}

// Installed, with a file where the user's data folder should be made.
TEST(FormMemuNoPlace, BothButtonsSayThereIsNoPlaceForAStoreBeforeAnyPassword) {
    QTemporaryDir root;
    const QString bin = MakeInstalledLayout(root.filePath(QStringLiteral("usr")));
    // Opening it for writing creates an empty file, and no folder can be made below a file.
    QFile(root.filePath(QStringLiteral("home"))).open(QIODevice::WriteOnly);
    const StoreLocation nowhere = LocateStore(bin, root.filePath(QStringLiteral("home/.local/share/VELDRA_Trenvik")));
    ASSERT_FALSE(nowhere.found());
    TForm_Menu start{nowhere};
    start.show();
    for (const char* button : {"Button_DataBase", "Button_Password"}) {
        ModalScript script;
        script.then(script.answer());
        ClickButton(&start, button);
        EXPECT_EQ(script.messages(), QStringList{nowhere.reason()}) << button;
        // Together these say that the message was the one dialog shown: a password prompt ahead of
        // it would not fit the script.
        EXPECT_TRUE(script.done() && script.unexpected().isEmpty()) << button;
        EXPECT_TRUE(start.listWindow() == nullptr) << button;
        EXPECT_TRUE(start.isVisible()) << button;
    }
    // Looking for a place must not have created anything beside the two entries made above.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList{QStringLiteral("home"), QStringLiteral("usr")}));
}

// VELDRA_Trenvik other.db: the store of that run, which データ編集 creates where it was named.
TEST(FormMemuNamedStore, DataEditCreatesTheNamedStoreThereAndThePromptAndTooltipNameIt) {
    StoreFixture folder;
    const std::filesystem::path named = folder.folder() / "other.db";
    // StoreOrigin::Named is what adds the file's name to the prompt's caption; without it the
    // caption is the plain one tested further down.
    TForm_Menu start{LocationOfNamedStore(QString::fromStdString(named.string())), TForm_Menu::StoreOrigin::Named};
    start.show();
    EXPECT_EQ(start.StorePath(), named);
    EXPECT_TRUE(
        start.toolTip().endsWith(QStringLiteral("データベースファイル: ") + QString::fromStdString(named.string())))
        << start.toolTip().toStdString();

    QStringList captions;
    ModalScript script;
    // The first step answers the prompt opened by Button_DataBase, the second fills in the dialog
    // opened by Button_Add. Saving brings up no dialog. As the store is new, the password is given
    // twice, once for the confirmation.
    script
        .then([&captions](QWidget* prompt) {
            captions.append(prompt->windowTitle());
            ModalScript::typePassword(QString::fromLatin1(OpenListWindow::Password),
                                      QString::fromLatin1(OpenListWindow::Password))(prompt);
        })
        .then([](QWidget* dialog) {
            const QStringList record = {"N1", "a", "b", "c", "d", "2027/01/31", "1", "h"};
            // The record is listed in the order of AllFields, so one index serves for the box and
            // its value.
            for (std::size_t i = 0; i < FieldCount; ++i) {
                TypeInto(dialog, BoxName(AllFields[i]), record[static_cast<qsizetype>(i)]);
            }
            ClickButton(dialog, "Button_OK");
        });
    ClickButton(&start, "Button_DataBase");
    ASSERT_FALSE(start.listWindow() == nullptr);
    ClickButton(start.listWindow(), "Button_Add");
    ClickButton(start.listWindow(), "Button_Save");
    EXPECT_TRUE(script.done() && script.unexpected().isEmpty()) << script.unexpected().join(u'\n').toStdString();
    EXPECT_EQ(captions, QStringList{QStringLiteral("Trenvik - パスワードの入力 - other.db")});
    // Read back from the file at the named path, so this covers where it was written, its password
    // and its one line.
    EXPECT_EQ(test::LoadStore(named, OpenListWindow::Password).lines,
              StringList{R"("N1","a","b","c","d","2027/01/31","1","h")"});
    EXPECT_FALSE(std::filesystem::exists(folder.store())) << "no Activation.db beside it";
}

TEST_F(FormMemuTest, ThePromptOfTheStoreTheProgramChoseHasItsPlainCaption) {
    menu.show();
    QString caption;
    ModalScript script;
    script.then([&caption](QWidget* prompt) {
        caption = prompt->windowTitle();
        ModalScript::cancel()(prompt);
    });
    click("Button_DataBase");
    EXPECT_EQ(caption, QStringLiteral("Trenvik - パスワードの入力"));
}

TEST_F(FormMemuTest, CancelOrEmptyPasswordDoesNothingInEitherMode) {
    store.write(Table, "secret");
    const std::string before = store.bytes();
    menu.show();
    struct Case {
        const char* button;
        ModalScript::Step answer;
    };
    // Confirming an empty password counts as cancelling: no message follows and the start window
    // stays, for both buttons.
    const Case cases[] = {{"Button_DataBase", ModalScript::cancel()},
                          {"Button_DataBase", ModalScript::typePassword({})},
                          {"Button_Password", ModalScript::cancel()},
                          {"Button_Password", ModalScript::typePassword({})}};
    for (const auto& c : cases) {
        ModalScript script;
        script.then(c.answer);
        click(c.button);
        EXPECT_TRUE(script.messages().isEmpty()) << c.button;
        EXPECT_TRUE(menu.isVisible()) << c.button;
        EXPECT_TRUE(menu.listWindow() == nullptr) << c.button;
    }
    // Compared once after all four cases, as a write by any of them would still show here.
    EXPECT_EQ(store.bytes(), before);
}

TEST_F(FormMemuTest, PasswordChangeWithoutStoreSaysSoWithoutPrompt) {
    ModalScript script;
    // The single answer is for the message. No password step is queued, since without a store
    // there is nothing to open.
    script.then(script.answer());
    click("Button_Password");
    EXPECT_EQ(script.messages(), QStringList{NoStore});
    EXPECT_FALSE(std::filesystem::exists(store.store()));
}

TEST_F(FormMemuTest, WrongPasswordIsRefusedAndLeavesTheFileAlone) {
    store.write(Table, "secret");
    const std::string before = store.bytes();
    menu.show();
    for (const char* button : {"Button_DataBase", "Button_Password"}) {
        // These differ from "secret" in case, by a trailing space and by a missing last letter.
        // Folding case, trimming or comparing only a prefix would let one of them through.
        for (const char* wrong : {"Secret", "secret ", "secre"}) {
            ModalScript script;
            script.then(ModalScript::typePassword(wrong)).then(script.answer());
            click(button);
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("パスワードが違います")}) << button << wrong;
            EXPECT_TRUE(menu.listWindow() == nullptr);
            EXPECT_TRUE(menu.isVisible()) << "back once the password is refused";
        }
    }
    // Six refusals, three for each button, must not have touched the file.
    EXPECT_EQ(store.bytes(), before);
}

TEST_F(FormMemuTest, PasswordChangeReEnciphersUnderTheNewPasswordOnly) {
    store.write(Table, "old");
    ModalScript script;
    // Three dialogs in order: the current password, the new one, and the message that the change
    // is complete.
    script.then(ModalScript::typePassword("old"))
        .then(ModalScript::typePassword("new-Kv7#pQ2!zM9wXt4"))
        .then(script.answer());
    click("Button_Password");
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("パスワードの変更が完了しました")});
    // Both checks are needed: the old password must stop working, and the new one must give back
    // the same lines.
    EXPECT_FALSE(store.opensWith("old"));
    EXPECT_EQ(store.read("new-Kv7#pQ2!zM9wXt4"), Table);
}

TEST_F(FormMemuTest, KeepingTheOldPasswordRewritesTheSameBytesWithoutAConfirmation) {
    store.write(Table, "same");
    const std::string before = store.bytes();
    QString prefilled;
    // Starts as true, so the check below fails if the second prompt never appears.
    bool confirmationAsked = true;
    ModalScript script;
    script.then(ModalScript::typePassword("same"))
        .then([&](QWidget* prompt) {
            // A copy of its own: the prompt overwrites the text it held when it closes.
            prefilled = prompt->findChild<QLineEdit*>("Edit_Password")->text();
            prefilled.detach();
            confirmationAsked = prompt->findChild<QLineEdit*>("Edit_Confirm")->isEnabled();
            ClickButton(prompt, "Button_OK");
        })
        .then(script.answer());
    click("Button_Password");
    EXPECT_EQ(prefilled, "same");
    EXPECT_FALSE(confirmationAsked);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("パスワードの変更が完了しました")});
    // The whole file is compared, so neither the lines nor their enciphering may come out
    // differently for an unchanged password.
    EXPECT_EQ(store.bytes(), before);
}

TEST_F(FormMemuTest, AChangedPasswordStillNeedsItsConfirmation) {
    store.write(Table, "old");
    const std::string before = store.bytes();
    ModalScript script;
    // Four dialogs in order: the old password, the new one, the mismatch message, and the prompt
    // once more, which comes back after the refusal and has to be cancelled.
    script.then(ModalScript::typePassword("old"))
        .then([&](QWidget* prompt) {
            // Only the first box is typed in, so the confirmation does not match.
            TypeInto(prompt, "Edit_Password", "new-Kv7#pQ2!zM9wXt4");
            ClickButton(prompt, "Button_OK");
        })
        .then(script.answer())
        .then(ModalScript::cancel());
    click("Button_Password");
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("パスワードが一致しません")});
    EXPECT_EQ(store.bytes(), before);
}

// Where a password is being set, what would end a line or a C string is refused.
TEST_F(FormMemuTest, ASetPasswordRefusesNulCrAndLf) {
    const QString unusable = QStringLiteral("使用できない文字が含まれています");
    for (const QString& typed : {QStringLiteral("a\rb"), QStringLiteral("a\nb"), QStringLiteral("a") + QChar(u'\0')}) {
        // Written anew on each pass, because the second half of the pass removes the store.
        store.write(Table, "old");
        const std::string before = store.bytes();
        {
            ModalScript change;
            // The refused prompt comes back after its message, which is why a cancel is queued
            // last.
            change.then(ModalScript::typePassword("old")).then(ModalScript::typePassword(typed)).then(change.answer());
            change.then(ModalScript::cancel());
            click("Button_Password");
            EXPECT_EQ(change.messages(), QStringList{unusable});
            EXPECT_EQ(store.bytes(), before);
        }
        // With no store there, Button_DataBase sets the password of a new one, so the same refusal
        // is checked on that path too.
        std::filesystem::remove(store.store());
        {
            ModalScript first;
            first.then(ModalScript::typePassword(typed)).then(first.answer()).then(ModalScript::cancel());
            click("Button_DataBase");
            EXPECT_EQ(first.messages(), QStringList{unusable});
            EXPECT_TRUE(menu.listWindow() == nullptr);
        }
    }
}

TEST_F(FormMemuTest, PasswordChangeAsksBeforeOverwritingAStoreChangedMeanwhile) {
    const StringList elsewhere = {R"("X","changed elsewhere")"};
    // The store is written afresh for each answer, as both passes end with it holding something
    // else.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        store.write(Table, "old");
        ModalScript script;
        script.then(ModalScript::typePassword("old"))
            .then([&](QWidget* prompt) {
                // Written while the prompt for the new password is open: after the store was read
                // with the old password, and before the change is saved.
                store.write(elsewhere, "other");
                ModalScript::typePassword("new-Kv7#pQ2!zM9wXt4")(prompt);
            })
            .then(script.answer(answer));
        // Only an overwrite that goes ahead is followed by a second message, the one that the
        // change is complete.
        if (answer == QMessageBox::Yes) {
            script.then(script.answer());
        }
        click("Button_Password");
        ASSERT_FALSE(script.messages().isEmpty());
        EXPECT_EQ(script.messages()[0], QStringLiteral("データベースファイルが他で変更されています。上書きしますか？"));
        if (answer == QMessageBox::No) {
            // After No, the other writer's lines are still there under the other password.
            EXPECT_EQ(store.read("other"), elsewhere);
        } else {
            EXPECT_EQ(script.messages().last(), QStringLiteral("パスワードの変更が完了しました"));
            // After Yes, the lines read at the start replace those written meanwhile.
            EXPECT_EQ(store.read("new-Kv7#pQ2!zM9wXt4"), Table);
        }
    }
}

TEST_F(FormMemuTest, CancellingTheNewPasswordChangesNothing) {
    store.write(Table, "old");
    const std::string before = store.bytes();
    ModalScript script;
    // The current password is accepted and the prompt for the new one is cancelled, so the change
    // stops before anything is written.
    script.then(ModalScript::typePassword("old")).then(ModalScript::cancel());
    click("Button_Password");
    EXPECT_EQ(store.bytes(), before);
}

TEST_F(FormMemuTest, PasswordChangeOfAStoreWithoutLinesFailsAndKeepsTheOldPassword) {
    // SealStore turns the text in image into a store's bytes in place. Here the text is empty,
    // which makes a file that opens with its password but has no lines.
    std::string image;
    test::SealStore(image, "old");
    std::ofstream(store.store(), std::ios::binary) << image;
    ModalScript script;
    script.then(ModalScript::typePassword("old"))
        .then(ModalScript::typePassword("new-Kv7#pQ2!zM9wXt4"))
        .then(script.answer());
    click("Button_Password");
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("パスワードの変更が失敗しました")});
    EXPECT_TRUE(store.opensWith("old"));
    // The failed change must leave the very bytes it found, not merely a file that the old
    // password still opens.
    EXPECT_EQ(store.bytes(), image);
}

TEST_F(FormMemuTest, DamagedStoreShowsTheErrorAndTheProgramCarriesOn) {
    store.write(Table, "pw");
    std::string image = store.bytes();
    // Deciphered, corrupted in the middle of the compressed data, enciphered again.
    XorKeystream(image, "pw");
    // XOR with a nonzero value is bound to change the byte. In an image of 300 bytes it would be
    // the one at index 100.
    image[image.size() / 3] ^= 0x5A;
    XorKeystream(image, "pw");
    std::ofstream(store.store(), std::ios::binary | std::ios::trunc) << image;
    menu.show();
    {
        ModalScript script;
        script.then(ModalScript::typePassword("pw")).then(script.answer());
        click("Button_DataBase");
        ASSERT_EQ(script.messages().size(), 1);
        // BZ_ begins the names of bzip2's error codes, so the password was accepted and the
        // failure came from decompression.
        EXPECT_TRUE(script.messages()[0].startsWith("BZ_")) << script.messages()[0].toStdString();
        EXPECT_TRUE(menu.listWindow() == nullptr);
        EXPECT_TRUE(menu.isVisible());
    }
    // Opening the prompt again and cancelling it shows that the start window still responds after
    // the error.
    ModalScript again;
    again.then(ModalScript::cancel());
    click("Button_DataBase");
}

// Files at the store's name that would hang the program or fill its memory: each is refused
// with a message naming it, and the program carries on.
struct HostileCase {
    const char* name;
    // Puts the file, pipe or link at the store's path, which must still be free at that moment.
    std::function<void(const StoreFixture&)> make;
    // Only a part of the expected message, which also has to contain the store's path.
    const char* reason;
};

// Opening a pipe waits for a writer, /dev/zero never ends, and the link to Activation.db leads
// back to its own name. The last case is an ordinary file that only becomes too large once
// decompressed.
const HostileCase HostileCases[] = {
    {"Pipe", [](const StoreFixture& s) { ASSERT_EQ(::mkfifo(s.store().c_str(), 0600), 0); },
     "通常のファイルではありません"},
    {"LinkToADevice", [](const StoreFixture& s) { std::filesystem::create_symlink("/dev/zero", s.store()); },
     "通常のファイルではありません"},
    {"LinkToItself", [](const StoreFixture& s) { std::filesystem::create_symlink("Activation.db", s.store()); },
     "シンボリックリンクの階層が深すぎます"},
    {"TextPastTheCeiling",
     [](const StoreFixture& s) {
         // One byte past the limit, the shortest text that must be refused. With the limit at 512
         // MiB this string briefly takes 536,870,913 bytes of memory.
         std::string image(MaxTextBytes + 1, 'a'); // a file of a few hundred bytes
         test::SealStore(image, "pw");
         std::ofstream(s.store(), std::ios::binary) << image;
     },
     "展開したテキストが上限の 512 MiB を超えています"},
};

TEST_F(FormMemuTest, HostileStoreFilesAreRefusedNamingThem) {
    for (const HostileCase& c : HostileCases) {
        // A folder for each case, because all of them create their entry under the same name and
        // the previous one would be in the way.
        StoreFixture hostile;
        TForm_Menu start{trenvik::StoreLocation(hostile.folderText())};
        c.make(hostile);
        start.show();
        ModalScript script;
        // The password is asked for even here, and the refusal follows once it is given.
        script.then(ModalScript::typePassword("pw")).then(script.answer());
        ClickButton(&start, "Button_DataBase");
        // Stops here if there is no message, since the next line reads the first one.
        ASSERT_EQ(script.messages().size(), 1) << c.name;
        const QString message = script.messages()[0];
        EXPECT_TRUE(message.contains(QString::fromStdString(hostile.store().string())) &&
                    message.contains(QString::fromUtf8(c.reason)))
            << c.name << ": " << message.toStdString();
        EXPECT_TRUE(start.listWindow() == nullptr) << c.name;
        EXPECT_TRUE(start.isVisible()) << c.name;
    }
}

TEST_F(FormMemuTest, DataEditOpensTheListWithTheStoresRecords) {
    store.write(Table, "pw");
    menu.show();
    ModalScript script;
    script.then(ModalScript::typePassword("pw"));
    click("Button_DataBase");
    ASSERT_FALSE(menu.listWindow() == nullptr);
    EXPECT_TRUE(menu.listWindow()->isVisible());
    EXPECT_FALSE(menu.isVisible());
    const RecordTable& rows = RowsOf(*menu.listWindow());
    ASSERT_EQ(rows.rowCount(), 2);
    // The records come in the order of the table here, with A001 first.
    EXPECT_EQ(rows.field(0, Field::DBID), "A001");
    // The comma inside the quotes belongs to the password and does not start a new field.
    EXPECT_EQ(rows.field(1, Field::Pass), "p,2");

    menu.listWindow()->close();
    EXPECT_TRUE(menu.isVisible());
    // The closed list window is deleted by a deferred event. No event loop is running here to
    // deliver it, so it is sent by hand before listWindow() is expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.listWindow() == nullptr);
}

TEST_F(FormMemuTest, NewStorePasswordMustBeTypedTwiceAlike) {
    menu.show();
    ModalScript script;
    // The second text has two letters swapped, so the first attempt ends in the mismatch message
    // and the prompt is answered again.
    script.then(ModalScript::typePassword("first-Kv7#pQ2!zM9wXt4", "frist-Kv7#pQ2!zM9wXt4"))
        .then(script.answer())
        .then(ModalScript::typePasswordKeepingText("first-Kv7#pQ2!zM9wXt4"));
    click("Button_DataBase");
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("パスワードが一致しません")});
    ASSERT_FALSE(menu.listWindow() == nullptr);
    EXPECT_EQ(RowsOf(*menu.listWindow()).rowCount(), 0);
    // Opening the list on a new store writes nothing; the file comes with the first save.
    EXPECT_FALSE(std::filesystem::exists(store.store()));
}

TEST_F(FormMemuTest, ClosingTheStartWindowEndsTheProgramWhileTheSearchWindowExists) {
    menu.show();
    // Queued with a delay of 0, so the click happens once exec() below is running and there is a
    // loop for it to end.
    QTimer::singleShot(0, &menu, [this] { click("Button_Exit"); });
    // If closing the window does not end the loop, this does after five seconds with exit code 1,
    // so the test fails on both checks instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
}

} // namespace
