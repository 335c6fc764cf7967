#include "app/FormMemu.h"
#include "core/StoreLocation.h"
#include "tests/support/ModalScript.h"
#include "tests/support/StoreFixture.h"
#include "ui/FormMain.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace trenvik;

namespace {

const StringList Table = {R"("A001","山田太郎","ソフト","user1","pw1","2025/01/31","3","host1")"};
// One held inside the string object, one on the heap.
const std::string Passwords[] = {"short-secret", "a secret longer than a short string keeps inside itself"};

// Types password at a prompt, confirming it where asked, and keeps a share of the box's text.
ModalScript::Step TypeKeepingTheBoxText(const std::string& password, QString& boxText) {
    return [password, &boxText](QWidget* prompt) {
        const QString typed = QString::fromStdString(password);
        TypeInto(prompt, "Edit_Password", typed);
        if (prompt->findChild<QLineEdit*>(QStringLiteral("Edit_Confirm"))) {
            TypeInto(prompt, "Edit_Confirm", typed);
        }
        boxText = prompt->findChild<QLineEdit*>(QStringLiteral("Edit_Password"))->text();
        ClickButton(prompt, "Button_OK");
    };
}

// What the box held, still shared with the test, now holds nothing of what was typed.
bool Overwritten(const QString& boxText) {
    return !boxText.isEmpty() && std::all_of(boxText.begin(), boxText.end(), [](QChar c) { return c.isNull(); });
}

class PasswordLifetimeTest : public ::testing::Test {
protected:
    StoreFixture store;
    TForm_Menu menu{trenvik::StoreLocation(store.folderText())};
};

TEST_F(PasswordLifetimeTest, ClosingTheListWindowOverwritesThePasswordAndThePromptsText) {
    for (const std::string& password : Passwords) {
        store.write(Table, password);
        QString boxText;
        ModalScript script;
        script.then(TypeKeepingTheBoxText(password, boxText));
        ClickButton(&menu, "Button_DataBase");
        ASSERT_NE(menu.listWindow(), nullptr) << password;
        EXPECT_TRUE(Overwritten(boxText)) << password << " while the list is open";
        ASSERT_EQ(menu.CurrentPassword(), password) << "the list window saves with it";
        const char* held = menu.CurrentPassword().data();

        menu.listWindow()->close();
        EXPECT_TRUE(menu.CurrentPassword().empty()) << password;
        EXPECT_TRUE(std::all_of(held, held + password.size(), [](char c) { return c == '\0'; })) << password;
    }
}

// Whatever becomes of a password typed at the start window without a list window opening,
// the start window keeps nothing of it.
TEST_F(PasswordLifetimeTest, NoPasswordStaysAfterAChangeOrARefusal) {
    const std::string password = Passwords[1];
    struct Case {
        const char* name;
        const char* button;
        std::string typed;
        ModalScript::Step next;
        bool answered; // a message ends it
    };
    const Case cases[] = {
        {"password change", "Button_Password", password, ModalScript::typePassword("another password Kv7#pQ2!zM9wXt4"), true},
        {"new password cancelled", "Button_Password", password, ModalScript::cancel(), false},
        {"wrong password", "Button_DataBase", "not the password", {}, true},
    };
    for (const Case& c : cases) {
        store.write(Table, password);
        QString boxText;
        ModalScript script;
        script.then(TypeKeepingTheBoxText(c.typed, boxText));
        if (c.next) {
            script.then(c.next);
        }
        if (c.answered) {
            script.then(script.answer());
        }
        ClickButton(&menu, c.button);
        EXPECT_TRUE(script.done()) << c.name;
        EXPECT_TRUE(menu.CurrentPassword().empty()) << c.name;
        EXPECT_TRUE(Overwritten(boxText)) << c.name;
    }
}

} // namespace
