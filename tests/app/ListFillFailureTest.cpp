// Memory running out while a new list window is filled: once the list window is being built
// (the store is read by then), the first allocation past a ceiling fails, as on a machine whose
// memory ran out.

#include "AllocationCeiling.h"
#include "FileError.h"
#include "FormMain.h"
#include "FormMemu.h"
#include "ModalScript.h"
#include "StoreFixture.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace trenvik;

constexpr std::size_t Ceiling = 1 << 20;
// Enough rows that the list's table of them needs more than the ceiling.
constexpr std::size_t Rows = 200000;

// Arms the ceiling as the first list window gets its controls, after the store was read.
class ArmWhenTheListIsBuilt final : public QObject {
public:
    ArmWhenTheListIsBuilt() { qApp->installEventFilter(this); }
    ~ArmWhenTheListIsBuilt() override { test::AllowEveryAllocation(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_armed && event->type() == QEvent::ChildAdded && qobject_cast<TForm_Main*>(watched)) {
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
        ArmWhenTheListIsBuilt arm;
        ClickButton(&menu, "Button_DataBase");
    }
    EXPECT_GE(test::LastRefusedAllocation(), Rows) << "what failed was not the table of rows";
    ASSERT_EQ(script.messages().size(), 1);
    const QString message = script.messages()[0];
    EXPECT_TRUE(message.contains(QString::fromStdString(store.store().string())) &&
                message.contains(QString::fromUtf8(FileReason::OutOfMemory.data())))
        << message.toStdString();
    EXPECT_EQ(menu.listWindow(), nullptr);
    EXPECT_TRUE(menu.isVisible());
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<TForm_Main*>(window), nullptr) << "a list window was left behind";
    }
}

} // namespace
