// Opening and saving a store large enough to take a while: the progress window, a cancelled
// open, a save that cannot be cancelled, and one that waits for another. The window's delay is set
// to nothing and each work is held back until the test has seen its progress window, so however
// fast the machine, the window shows.

#include "app/FormMemu.h"
#include "core/RecordTable.h"
#include "platform/WorkProgress.h"
#include "store/RecordLine.h"
#include "store/SaveLock.h"
#include "tests/support/ModalScript.h"
#include "tests/support/OpenListWindow.h"
#include "tests/support/StoreFixture.h"
#include "ui/FormMain.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace trenvik;

namespace {

constexpr int Records = 60000;

// Varied records, so that the store takes about as long to read as a real one of its size.
StringList ManyRecords(const char* software) {
    StringList lines;
    std::uint32_t state = 2024;
    const auto next = [&state] {
        state = state * 1103515245U + 12345U;
        return std::to_string(state >> 8);
    };
    for (int i = 0; i < Records; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "%06d", i);
        lines.push_back(RecordLine::write({id, "registrant" + next(), software + next(), "user" + next(),
                                           "pass" + next(), "2030/01/01", next(), "host" + next()}));
    }
    return lines;
}

QString LabelOf(QWidget* modal) {
    auto* label = modal->findChild<QLabel*>(QStringLiteral("Label_Work"));
    return label != nullptr ? label->text() : QStringLiteral("(not a progress window: %1)").arg(modal->windowTitle());
}

// What a screen reader is told of the window as it appears: its role, name and description.
QString HeardAs(QWidget* modal) {
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(modal);
    const QString role =
        heard->role() == QAccessible::Dialog ? QStringLiteral("dialog") : QString::number(heard->role());
    return QStringList{role, heard->text(QAccessible::Name), heard->text(QAccessible::Description)}.join(" / ");
}

bool ProgressWindowShown() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("Form_Progress") && window->isVisible()) {
            return true;
        }
    }
    return false;
}

class LongWorkTest : public ::testing::Test {
protected:
    LongWorkTest() {
        WorkProgress::usualShowAfter = std::chrono::milliseconds(0);
        // Bounded, so that a progress window that never shows fails the test instead of hanging it.
        WorkProgress::beforeWork = [this] { workLetGo.tryAcquire(1, 60000); };
        store.write(table, "pw");
        menu.show();
    }
    ~LongWorkTest() override {
        WorkProgress::usualShowAfter = savedShowAfter;
        WorkProgress::beforeWork = {};
    }

    // The work held back until its progress window was seen goes on.
    void letWorkGo() { workLetGo.release(); }

    // Opens the list window, leaving the progress window to the program.
    void openList() {
        ModalScript script;
        script.then(ModalScript::typePassword("pw")).then(script.leaveUp([this](QWidget*) { letWorkGo(); }));
        ClickButton(&menu, "Button_DataBase");
        ASSERT_NE(menu.listWindow(), nullptr);
    }

    const std::chrono::milliseconds savedShowAfter = WorkProgress::usualShowAfter;
    QSemaphore workLetGo;
    const StringList table = ManyRecords("soft");
    StoreFixture store;
    TForm_Menu menu{trenvik::StoreLocation(store.folderText())};
};

TEST_F(LongWorkTest, AnOpenCancelledInItsProgressWindowChangesNothing) {
    const std::string before = store.bytes();
    QString label;
    QString heard;
    bool startWindowShown = true;
    {
        ModalScript script;
        script.then(ModalScript::typePassword("pw")).then(script.leaveUp([&](QWidget* modal) {
            label = LabelOf(modal);
            heard = HeardAs(modal);
            startWindowShown = menu.isVisible();
            ClickButton(modal, "Button_Cancel");
            letWorkGo();
        }));
        ClickButton(&menu, "Button_DataBase");
        EXPECT_TRUE(script.messages().isEmpty());
    }
    EXPECT_EQ(label, QStringLiteral("読み込み中…"));
    EXPECT_EQ(heard, QStringLiteral("dialog / 読み込み中… / 読み込み中…"));
    EXPECT_FALSE(startWindowShown) << "announced again as the store opens";
    EXPECT_EQ(menu.listWindow(), nullptr);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(ProgressWindowShown());
    EXPECT_EQ(store.bytes(), before);

    ASSERT_NO_FATAL_FAILURE(openList());
    EXPECT_EQ(RowsOf(*menu.listWindow()).rowCount(), Records);
    EXPECT_FALSE(ProgressWindowShown());
}

// The question about a store changed meanwhile comes alone, and the save goes on afterwards in
// its progress window: another save takes the lock as the user answers, so that what is left
// of this one, the table being sealed already, lasts long enough to be seen.
TEST_F(LongWorkTest, ASaveShowsItsProgressWithoutCancelAndAsksAlone) {
    openList();
    store.write(ManyRecords("elsewhere"), "pw");
    QString label;
    QString heard;
    bool cancellable = true;
    bool progressWithQuestion = true;
    int held = -1;
    ModalScript script;
    script
        .then(script.leaveUp([&](QWidget* modal) {
            label = LabelOf(modal);
            heard = HeardAs(modal);
            cancellable = modal->findChild<QAbstractButton*>(QStringLiteral("Button_Cancel")) != nullptr;
            QTest::keyClick(modal, Qt::Key_Escape);
            letWorkGo();
        }))
        .then([&](QWidget* modal) {
            progressWithQuestion = ProgressWindowShown();
            held = ::open((store.folder() / "Activation.db.lock").c_str(), O_RDWR | O_CLOEXEC);
            EXPECT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0) << "as another save's lock";
            script.answer(QMessageBox::Yes)(modal);
        })
        .then(script.leaveUp([&](QWidget*) {
            ::close(held); // the other save ends
            held = -1;
        }));
    ClickButton(menu.listWindow(), "Button_Save");
    if (held != -1) {
        ::close(held);
    }
    EXPECT_EQ(label, QStringLiteral("保存中…"));
    EXPECT_EQ(heard, QStringLiteral("dialog / 保存中… / 保存中…"));
    EXPECT_FALSE(cancellable);
    EXPECT_FALSE(progressWithQuestion);
    EXPECT_FALSE(ProgressWindowShown());
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("データベースファイルが他で変更されています。上書きしますか？")});
    EXPECT_EQ(store.read("pw"), table);
}

// Another save holds the store's lock: this one waits in its progress window, which tells of the
// wait with the sealing done, and the windows keep painting meanwhile instead of freezing.
TEST_F(LongWorkTest, ASaveWaitingForAnotherShowsItsProgressWindow) {
    openList();
    { const SaveLock makesTheLockFile(store.store()); }
    const int held = ::open((store.folder() / "Activation.db.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0) << "as another save's lock";
    QString label;
    bool waitShown = false;
    {
        ModalScript script;
        script.then(script.leaveUp([&](QWidget* modal) {
            label = LabelOf(modal);
            auto* bar = modal->findChild<QProgressBar*>(QStringLiteral("ProgressBar_Work"));
            auto* watch = new QTimer(modal);
            QObject::connect(watch, &QTimer::timeout, watch, [&waitShown, bar, watch, held] {
                if (bar->value() == bar->maximum()) {
                    waitShown = true;
                    ::close(held); // the other save ends
                    watch->stop();
                }
            });
            watch->start(0);
            letWorkGo();
        }));
        ClickButton(menu.listWindow(), "Button_Save");
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(' ').toStdString();
    }
    if (!waitShown) {
        ::close(held);
    }
    EXPECT_EQ(label, QStringLiteral("保存中…"));
    EXPECT_TRUE(waitShown);
    EXPECT_FALSE(ProgressWindowShown());
    EXPECT_EQ(store.read("pw"), table);
}

} // namespace
