#include "store/OpenStore.h"
#include "ui/FormEdit.h"
#include "ui/FormMain.h"
#include "ui/FormSearch.h"

#include <QLabel>
#include <QRadioButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <optional>

using namespace trenvik;

namespace {

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The field whose controls end their names in suffix.
std::optional<Field> FieldOfControl(const QString& suffix) {
    for (const Field field : AllFields) {
        if (suffix == Utf8(NamesOf(field).control)) {
            return field;
        }
    }
    return std::nullopt;
}

// Each control of a window whose name begins with prefix shows the caption of the field it names,
// and every field has one.
template <typename Control>
void ExpectCaptions(const QWidget& window, const QString& prefix, std::string_view FieldNames::*caption) {
    int found = 0;
    for (const Control* control : window.findChildren<Control*>()) {
        if (!control->objectName().startsWith(prefix)) {
            continue;
        }
        const auto field = FieldOfControl(control->objectName().mid(prefix.size()));
        ASSERT_TRUE(field) << control->objectName().toStdString();
        EXPECT_EQ(control->text(), Utf8(NamesOf(*field).*caption)) << control->objectName().toStdString();
        ++found;
    }
    EXPECT_EQ(found, static_cast<int>(FieldCount)) << prefix.toStdString();
}

// The windows carry their captions themselves, so that Designer shows them as they are; the
// field table is where they are named, once.
TEST(FieldCaptionsTest, EveryLabelRadioButtonAndHeadingIsTheFieldTablesCaption) {
    const TForm_Edit edit(TForm_Edit::Mode::Add, [](std::string_view) { return false; });
    ExpectCaptions<QLabel>(edit, QStringLiteral("Label_"), &FieldNames::editCaption);

    const TForm_Search search;
    ExpectCaptions<QRadioButton>(search, QStringLiteral("RadioButton_"), &FieldNames::listCaption);

    OpenStore store;
    const TForm_Main list(store);
    const QAbstractItemModel& headings = *list.findChild<QTreeView*>(QStringLiteral("JvListView"))->model();
    ASSERT_EQ(headings.columnCount(), static_cast<int>(FieldCount));
    for (const Field field : AllFields) {
        EXPECT_EQ(headings.headerData(static_cast<int>(IndexOf(field)), Qt::Horizontal).toString(),
                  Utf8(NamesOf(field).listCaption));
    }
}

} // namespace
