#include "app/FormMemu.h"
#include "core/CodePage.h"
#include "core/RecordTable.h"
#include "tests/app/TableReference.h"
#include "tests/support/FieldControls.h"
#include "tests/support/ListClicks.h"
#include "tests/support/ModalScript.h"
#include "tests/support/OpenListWindow.h"
#include "tests/support/StoreFixture.h"
#include "ui/FormMain.h"
#include "ui/FormSearch.h"

#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <random>

using namespace trenvik;

namespace {

// Drives the real windows at random and checks them, and the file, against a plain model.
class RandomWalk {
public:
    explicit RandomWalk(unsigned seed) : m_random(seed) {}

    void step() {
        if (!list()) {
            // Without a list window only the start window can act. A password change needs an
            // existing file, so the first step of a walk is an open. Both actions do their own
            // checks, hence the return.
            if (m_ref.fileExists && chance(0.2)) {
                changePassword();
            } else {
                open();
            }
            return;
        }
        // The thresholds are cumulative: an action's share is the gap to the one before it. A draw
        // of 0.60 fails the test against 0.55 and passes 0.65, so a heading is clicked; close gets
        // the remaining 0.08.
        const double action = uniform(0.0, 1.0);
        if (action < 0.30) {
            add();
        } else if (action < 0.45) {
            edit();
        } else if (action < 0.55) {
            remove();
        } else if (action < 0.65) {
            clickHeading(pick(static_cast<int>(FieldCount)));
        } else if (action < 0.78) {
            search();
        } else if (action < 0.92) {
            save();
        } else {
            close();
        }
        // close() may just have removed the window, and expectShownRows() needs one.
        if (list()) {
            expectShownRows();
        }
    }

    // Deleting the window, rather than clicking Button_Exit, avoids the question that close() has
    // to script for a modified list. Deleting null is harmless when the walk ends with no list
    // open.
    void finish() { delete list(); }

private:
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    // Gives 0 to count - 1. The count must be at least 1, which is why callers drawing a row first
    // make sure the model shows some.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    QString text(std::initializer_list<const char*> pool, int most) {
        const std::vector<const char*> pieces(pool);
        QString result;
        // Joins 0 to most pieces, so an empty result is possible.
        for (int n = pick(most + 1); n > 0; --n) {
            result += QString::fromUtf8(pieces[pick(static_cast<int>(pieces.size()))]);
        }
        return result;
    }

    QStringList randomRecord() {
        QStringList values;
        QString id;
        // OK needs text in the ID, so draws repeat until one is not empty. An ID made only of
        // quotes and commas still passes here and is stored empty.
        while (id.isEmpty()) {
            id = text({"A", "B", "a", "1", "ア", "山", "\"", ","}, 3);
        }
        values << id;
        for (int i = 1; i <= 4; ++i) {
            values << text({"x", "Z", "9", " ", "ア", "ｱ", "〜", "山田", "\"", ","}, 4);
        }
        // Years run from 2000 to 2030, and days stop at 28 so that the date exists in every month.
        values << QStringLiteral("%1/%2/%3").arg(2000 + pick(31)).arg(1 + pick(12)).arg(1 + pick(28));
        values << QString::fromUtf8(
            std::vector<const char*>{"0", "-5", "+7", "007", "$1F", "x1F", "-$10", "12"}[pick(8)]);
        values << text({"PC", "-", "0", "ｱ", "\"", ","}, 3);
        return values;
    }

    // What the list keeps of what was typed.
    static RecordFields stored(const QStringList& typed) {
        RecordFields fields;
        for (int i = 0; i < typed.size(); ++i) {
            QString value = typed[i];
            // Quotes and commas are dropped everywhere except in the date and count: an ID typed
            // as A", is kept as A.
            if (const Field field = AllFields[i]; field != Field::Date && field != Field::Count) {
                value.remove(QLatin1Char('"')).remove(QLatin1Char(','));
            }
            fields.push_back(CodePage::ToBytes(value).value());
        }
        return fields;
    }

    TForm_Main* list() const { return m_menu.listWindow(); }
    QTreeView* view() const { return list()->findChild<QTreeView*>("JvListView"); }

    void selectRows(const std::vector<int>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The plain first click replaces any earlier selection; Ctrl then adds the other rows
            // to it.
            ClickListRow(view(), rows[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
    }

    void expectShownRows() {
        const RecordTable& rows = RowsOf(*list());
        // The counts must agree first, as the loop indexes the model by the window's row numbers.
        ASSERT_EQ(rows.rowCount(), static_cast<int>(m_ref.shown.size()));
        for (int r = 0; r < rows.rowCount(); ++r) {
            for (std::size_t c = 0; c < FieldCount; ++c) {
                ASSERT_EQ(rows.field(r, c), m_ref.shown[r][c]) << "row " << r << " column " << c;
            }
        }
    }

    void expectFile() {
        if (m_ref.fileExists) {
            // Reading with the model's password checks the password along with the content.
            EXPECT_EQ(m_store.read(m_ref.password), TableReference::linesOf(m_ref.saved));
        } else {
            EXPECT_FALSE(std::filesystem::exists(m_store.store()));
        }
    }

    void open() {
        const bool wrong = m_ref.fileExists && chance(0.1);
        ModalScript script;
        if (!m_ref.fileExists) {
            m_ref.password = "pw-Kv7#pQ2!zM9wXt4-" + std::to_string(pick(1000));
        }
        script.then(ModalScript::typePassword(wrong ? "wrong" : QString::fromStdString(m_ref.password)));
        if (wrong) {
            script.then(script.answer());
        }
        ClickButton(&m_menu, "Button_DataBase");
        if (wrong) {
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("パスワードが違います")});
            return;
        }
        ASSERT_FALSE(list() == nullptr);
        m_ref.open();
        expectShownRows();
    }

    void changePassword() {
        const std::string next = "new-Kv7#pQ2!zM9wXt4-" + std::to_string(pick(1000));
        ModalScript script;
        script.then(ModalScript::typePassword(QString::fromStdString(m_ref.password)))
            .then(ModalScript::typePassword(QString::fromStdString(next)))
            .then(script.answer());
        ClickButton(&m_menu, "Button_Password");
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("パスワードの変更が完了しました")});
        m_ref.password = next;
        expectFile();
    }

    void add() {
        QStringList typed = randomRecord();
        // Half of the adds try for a refusal: 0 spoils the date, 1 the count and 2 reuses a shown
        // ID. With no rows shown, 2 leaves the record as drawn.
        const int refusal = pick(6);
        if (refusal == 0) {
            typed[5] = QStringLiteral("2024/13/1");
        } else if (refusal == 1) {
            typed[6] = QStringLiteral("1.5");
        } else if (refusal == 2 && !m_ref.shown.empty()) {
            // An ID emptied by quote and comma removal cannot be typed: OK needs text.
            const QString taken = CodePage::ToUnicode(m_ref.shown[pick(static_cast<int>(m_ref.shown.size()))][0]);
            typed[0] = taken.isEmpty() ? typed[0] : taken;
        }
        const auto typedId = CodePage::ToBytes(typed[0]).value();
        QString expected;
        // The order of these tests is the order in which refusals are expected: a taken ID is
        // reported even if the date is bad too. The ID is looked up as typed, before stored()
        // strips it.
        if (m_ref.hasId(typedId)) {
            expected = QStringLiteral("指定されたDBIDはすでに存在します");
        } else if (refusal == 0) {
            expected = QStringLiteral("有効期限を正しく入力してください");
        } else if (refusal == 1) {
            expected = QStringLiteral("有効回数を正しく入力してください");
        }
        ModalScript script;
        script.then([typed](QWidget* dialog) {
            for (int i = 0; i < typed.size(); ++i) {
                TypeInto(dialog, BoxName(AllFields[i]), typed[i]);
            }
            ClickButton(dialog, "Button_OK");
        });
        if (!expected.isEmpty()) {
            // After a refusal the dialog is still up, so a further step has to cancel it.
            script.then(script.answer()).then([](QWidget* dialog) { ClickButton(dialog, "Button_Cancel"); });
        }
        ClickButton(list(), "Button_Add");
        if (expected.isEmpty()) {
            EXPECT_TRUE(script.messages().isEmpty());
            m_ref.add(stored(typed));
        } else {
            EXPECT_EQ(script.messages(), QStringList{expected});
        }
    }

    void edit() {
        if (m_ref.shown.empty()) {
            return;
        }
        const int row = pick(static_cast<int>(m_ref.shown.size()));
        selectRows({row});
        const QStringList typed = randomRecord();
        ModalScript script;
        script.then([typed](QWidget* dialog) {
            for (int i = 0; i < typed.size(); ++i) {
                TypeInto(dialog, BoxName(AllFields[i]), typed[i]);
            }
            ClickButton(dialog, "Button_OK");
        });
        ClickButton(list(), "Button_Edit");
        // No refusal is scripted or allowed for: the model takes the record even when its ID
        // matches another row's.
        m_ref.edit(row, stored(typed));
    }

    void remove() {
        if (m_ref.shown.empty()) {
            return;
        }
        std::vector<int> rows;
        for (int n = 1 + pick(3); n > 0; --n) {
            rows.push_back(pick(static_cast<int>(m_ref.shown.size())));
        }
        // A row drawn twice must be clicked once, since a second Ctrl click would deselect it.
        // Draws of 4, 1 and 4 become 1 and 4.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        selectRows(rows);
        ClickButton(list(), "Button_Delete");
        m_ref.remove(rows);
    }

    void clickHeading(int column) {
        ClickListHeading(view(), column);
        m_ref.clickHeading(column);
    }

    void search() {
        if (m_ref.shown.empty()) {
            return;
        }
        if (chance(0.5)) {
            selectRows({pick(static_cast<int>(m_ref.shown.size()))});
        }
        ClickButton(list(), "Button_Search");
        TForm_Search& search = m_menu.searchWindow();
        const int column = pick(static_cast<int>(FieldCount));
        // Part of a field, in whole characters, as a user would type it.
        const QString source = CodePage::ToUnicode(m_ref.shown[pick(static_cast<int>(m_ref.shown.size()))][column]);
        // Takes just over half of the field: 3 characters of 5, or 1 of 1. One time in five the
        // search text is empty instead.
        const QString typed = chance(0.2) ? QString() : source.left(source.size() / 2 + 1);
        const std::string needle = CodePage::ToBytes(typed).value();
        search.findChild<QRadioButton*>(QString::fromStdString(RadioName(AllFields[column])))->click();
        TypeInto(&search, "Edit_Search", typed);
        const int current = CurrentRowOf(*list());
        const int last = static_cast<int>(m_ref.shown.size()) - 1;
        // The search starts below the current row. From the last row nothing is left to look at,
        // so the end message is expected without asking the model.
        const int expected = current == last ? -1 : m_ref.find(current + 1, column, needle);
        ModalScript script;
        if (expected < 0) {
            script.then(script.answer());
        }
        ClickButton(&search, "Button_Search");
        if (current == last) {
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("検索が終了しました")});
        } else if (expected < 0) {
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("見つかりませんでした")});
            // A failed search must leave the current row where it was.
            EXPECT_EQ(CurrentRowOf(*list()), current);
        } else {
            EXPECT_EQ(CurrentRowOf(*list()), expected);
        }
    }

    void save() {
        ModalScript script;
        const bool writes = !m_ref.shown.empty();
        if (!writes) {
            // Saving an empty list brings up a message that has to be answered; the file is
            // compared either way.
            script.then(script.answer());
        }
        ClickButton(list(), "Button_Save");
        m_ref.save();
        expectFile();
    }

    void close() {
        const QMessageBox::StandardButton answers[] = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
        const QMessageBox::StandardButton answer = answers[pick(3)];
        bool stays = false;
        ModalScript script;
        if (m_ref.modified) {
            script.then(script.answer(answer));
            if (answer == QMessageBox::Yes && m_ref.shown.empty()) {
                script.then(script.answer());
            }
            // The short circuit matters, because m_ref.save() changes the model and must run only
            // for Yes. After No, the file is still compared with the last saved table.
            stays = answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !m_ref.save());
        }
        ClickButton(list(), "Button_Exit");
        // Deletions put off with deleteLater would otherwise wait for an event loop; this carries
        // them out before list() is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(list() == nullptr, !stays);
        EXPECT_EQ(m_menu.isVisible(), !stays);
        if (!stays) {
            expectFile();
        }
    }

    std::mt19937 m_random;
    StoreFixture m_store;
    // Built from the store's folder, so m_store has to be declared first; it also outlives the
    // menu on destruction.
    TForm_Menu m_menu{trenvik::StoreLocation(m_store.folderText())};
    TableReference m_ref;
};

TEST(RandomWalkTest, TheWindowsAndTheFileFollowThePlainModel) {
    const int steps =
        qEnvironmentVariableIsSet("TRENVIK_WALK_STEPS") ? qEnvironmentVariableIntValue("TRENVIK_WALK_STEPS") : 400;
    const unsigned seed =
        qEnvironmentVariableIsSet("TRENVIK_WALK_SEED") ? qEnvironmentVariableIntValue("TRENVIK_WALK_SEED") : 20261212;
    RandomWalk walk(seed);
    // A failed ASSERT only leaves the method it is in, so the loop itself stops at the first
    // failure, before later steps add errors that merely follow from it.
    for (int i = 0; i < steps && !::testing::Test::HasFailure(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i) + " of seed " + std::to_string(seed));
        walk.step();
    }
    walk.finish();
}

} // namespace
