/*
 * Searches a list of sample records through the real windows, checks that the match becomes the
 * current row, and composes both windows into one picture. The picture is built and checked on
 * each run, but written to disk only when the environment variable is set.
 */
#include "core/RecordTable.h"
#include "store/RecordLine.h"
#include "tests/support/ModalScript.h"
#include "tests/support/OpenListWindow.h"
#include "tests/support/RecordText.h"
#include "ui/FormMain.h"
#include "ui/FormSearch.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace trenvik;

namespace {

// Only the fourth record has 翻訳 in its software name, so the search has a single possible hit,
// B-2002.
StringList JapaneseRecords() {
    return {
        LineOf({"A-1001", "山田 太郎", "画像編集ソフト", "yamada", "pw", "2025/12/31", "5", "PC-YAMADA"}),
        LineOf({"A-1002", "佐藤 花子", "会計ソフト", "hanako", "pw", "2025/06/30", "3", "KEIRI-01"}),
        LineOf({"B-2001", "鈴木 一郎", "CADツール", "ichiro", "pw", "2026/03/31", "10", ""}),
        LineOf({"B-2002", "高橋 美咲", "翻訳ソフト", "misaki", "pw", "2026/01/15", "1", "HONYAKU-PC"}),
        LineOf({"C-3001", "田中 健", "動画編集ソフト", "ken_t", "pw", "2027/04/01", "2", "STUDIO-02"}),
    };
}

// Each window's client area drawn where it stands on the screen, the search window on top.
QImage Compose(QWidget& below, QWidget& above) {
    constexpr int Margin = 12;
    // The union covers both windows wherever they stand, even if one reaches beyond the other.
    const QRect canvas = below.geometry().united(above.geometry()).adjusted(-Margin, -Margin, Margin, Margin);
    QImage image(canvas.size(), QImage::Format_RGB32);
    image.fill(QColor(0x5A, 0x6E, 0x82));
    QPainter painter(&image);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    for (QWidget* window : {&below, &above}) {
        // Moves screen coordinates to the image's: with the canvas starting at x = 88, a window at
        // x = 100 is drawn at 12.
        const QRect area = window->geometry().translated(-canvas.topLeft());
        painter.drawPixmap(area.topLeft(), window->grab());
        // drawRect paints one pixel beyond the rectangle's width and height, so this frame lies
        // just outside the grabbed pixels: for x 12 to 111 its sides are at 11 and 112.
        painter.drawRect(area.adjusted(-1, -1, 0, 0));
    }
    return image;
}

// The picture in docs/: saved to TRENVIK_SCREENSHOT_DIR when that names a folder.
TEST(SearchWindowScreenshot, SearchWindowOverTheListWindow) {
    const QString folder = qEnvironmentVariable("TRENVIK_SCREENSHOT_DIR");
    OpenListWindow list(JapaneseRecords());
    TForm_Search& search = list.search();
    ClickButton(&list.window(), "Button_Search");
    TypeInto(&search, "Edit_Search", QStringLiteral("翻訳"));
    QTest::mouseClick(search.findChild<QRadioButton*>("RadioButton_SoftName"), Qt::LeftButton);
    ClickButton(&search, "Button_Search");
    // The current row is read only once the list window is active again after the search.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list.window()));
    EXPECT_EQ(list.rows().field(list.currentRow(), Field::DBID), "B-2002");
    const QImage picture = Compose(list.window(), search);
    EXPECT_FALSE(picture.isNull());
    if (!folder.isEmpty()) {
        ASSERT_TRUE(picture.save(QDir(folder).filePath("search-window.png")));
    }
}

} // namespace
