/*
 * Gives the list window tests a window on a store of their own, with short helpers to click, type
 * and read back rows. A test calls open or openOn first, since the other helpers work on the
 * window these set up; it may call them again to start afresh.
 */
#pragma once

#include "core/RecordTable.h"
#include "store/RecordLine.h"
#include "tests/support/FieldControls.h"
#include "tests/support/ListClicks.h"
#include "tests/support/ModalScript.h"
#include "tests/support/OpenListWindow.h"
#include "tests/support/RecordText.h"
#include "tests/support/StoreFixture.h"
#include "ui/FormMain.h"

#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trenvik::test {

inline ModalScript::Step TypeRecord(const QStringList& values) {
    // The step runs after this function has returned, so it holds its own copy of the values.
    // Missing values at the end are typed as empty texts.
    return [values](QWidget* dialog) {
        for (const Field field : AllFields) {
            TypeInto(dialog, BoxName(field), values.value(static_cast<qsizetype>(IndexOf(field))));
        }
        ClickButton(dialog, "Button_OK");
    };
}

// The list window on a store, driven as a user would.
class FormMainTest : public ::testing::Test {
protected:
    // The list window on a store of these lines; with none, on no store file yet.
    void open(const StringList& lines) {
        // Replaces any earlier program, destroying its window first. Pointers a test took from
        // that window, such as the view, must be fetched again.
        program.emplace(lines);
        shown();
    }
    // The list window on the store as prepare leaves it.
    void openOn(const std::function<void(const StoreFixture&)>& prepare) {
        program.emplace(prepare);
        shown();
    }
    // Has to follow each emplace, since list would otherwise still point at the window that is
    // gone.
    void shown() {
        list = &program->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    }

    const StoreFixture& store() const { return program->store(); }
    QTreeView* view() const { return list->findChild<QTreeView*>("JvListView"); }
    QString shown(int row, int column) const { return view()->model()->index(row, column).data().toString(); }
    int currentRow() const { return program->currentRow(); }
    std::vector<std::string> ids() const {
        std::vector<std::string> result;
        for (int r = 0; r < program->rows().rowCount(); ++r) {
            result.emplace_back(program->rows().field(r, Field::DBID));
        }
        return result;
    }
    void click(const char* button) { ClickButton(list, button); }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { ClickListRow(view(), row, modifiers); }
    void clickHeading(int column) { ClickListHeading(view(), column); }
    // A point of the list below its last row, in the window's coordinates.
    QPoint belowTheRows() const { return view()->viewport()->mapTo(list, QPoint(5, view()->viewport()->height() - 3)); }
    // A null window stands for the fixture's own list.
    void add(const QStringList& values, QWidget* window = nullptr) {
        ModalScript script;
        script.then(TypeRecord(values));
        ClickButton(window ? window : list, "Button_Add");
    }

    std::optional<OpenListWindow> program;
    TForm_Main* list = nullptr;
};

// Deliberately not in DBID order, so sorting shows. B2 has no password and no host name.
inline const StringList ThreeRecords = {
    LineOf({"C3", "佐藤", "Soft", "u3", "p3", "2025/03/03", "3", "h3"}),
    LineOf({"A1", "山田", "ソフト", "u1", "p1", "2025/01/01", "1", "h1"}),
    LineOf({"B2", "鈴木", "Tool", "u2", "", "2025/02/02", "2", ""}),
};

} // namespace trenvik::test
