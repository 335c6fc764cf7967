// Memory running out while a store is opened for the list: once the password is typed, the
// first allocation past a ceiling fails, as on a machine whose memory ran out. The rows are read
// and made ready off the GUI thread, and the failure comes back to it as the open's error.

#include "app/FormMemu.h"
#include "store/FileError.h"
#include "tests/store/AllocationCeiling.h"
#include "tests/support/ModalScript.h"
#include "tests/support/StoreFixture.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace trenvik;

constexpr std::size_t Ceiling = 2 << 20;
// Enough rows that the list's table of them needs more than the ceiling.
constexpr std::size_t Rows = 200000;

// Arms the ceiling as the password prompt goes, before the store is read.
class ArmWhenThePromptGoes final : public QObject {
public:
    ArmWhenThePromptGoes() { qApp->installEventFilter(this); }
    ~ArmWhenThePromptGoes() override { test::AllowEveryAllocation(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_armed && event->type() == QEvent::Hide && qobject_cast<QDialog*>(watched)) {
            m_armed = true;
            test::RefuseAllocationsOver(Ceiling, true);
        }
        return false;
    }

private:
    bool m_armed = false;
};

TEST(ListFillFailureTest, TheWindowIsFreedAndTheStartWindowShowsTheError) {
    StoreFixture store;
    StringList lines;
    for (std::size_t i = 0; i < Rows; ++i) {
        lines.push_back("\"" + std::to_string(i) + "\",\"\",\"\",\"\",\"\",\"2025/1/1\",\"1\",\"\"");
    }
    store.write(lines, "pw");
    TForm_Menu menu{trenvik::StoreLocation(store.folderText())};
    menu.show();
    ModalScript script;
    script.then(ModalScript::typePassword("pw")).then(script.answer());
    {
        ArmWhenThePromptGoes arm;
        ClickButton(&menu, "Button_DataBase");
    }
    EXPECT_GE(test::LastRefusedAllocation(), Ceiling) << "nothing failed";
    ASSERT_EQ(script.messages().size(), 1);
    const QString message = script.messages()[0];
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(QString::fromStdString(store.store().string()))) &&
                message.contains(QString::fromUtf8(FileReason::OutOfMemory.data())))
        << message.toStdString();
    EXPECT_EQ(menu.listWindow(), nullptr);
    EXPECT_TRUE(menu.isVisible());
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<TForm_Main*>(window), nullptr) << "a list window was left behind";
    }
}

} // namespace
