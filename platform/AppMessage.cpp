#include "platform/AppMessage.h"

#include "core/ShownText.h"
#include "platform/DialogFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QScreen>

#include <algorithm>

namespace trenvik {
namespace {

// Qt's own button texts are English unless a translation is loaded; ours are fixed.
void SetJapaneseButtonTexts(QMessageBox& box) {
    static const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Yes, "はい"},
        {QMessageBox::No, "いいえ"},
        {QMessageBox::Cancel, "キャンセル"},
    };
    for (const auto& [button, text] : texts) {
        if (auto* b = box.button(button)) {
            b->setText(QString::fromUtf8(text));
        }
    }
}

// The width a title needs in the frame the window system draws: the text in a bold
// title font, and beside it the most a frame puts there (icon, minimise, maximise,
// close), each about three lines of that font wide, as on Windows.
int TitleWidth(const QString& title) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    constexpr int FrameButtons = 4;
    return metrics.horizontalAdvance(title) + FrameButtons * 3 * metrics.height();
}

// QMessageBox never grows wider than this, whatever its parts ask for (the screen's
// width up to 1024 pixels, else 480 less and at most 1000); a line of text gets this
// less what its icon and margins may take.
int LineRoom(const QScreen& screen) {
    const int width = screen.availableGeometry().width();
    const int widest = width <= 1024 ? width : std::min(width - 480, 1000);
    return widest - 150;
}

// The application's message box: centred on the screen, with its whole title, and
// each line of text kept whole where the screen has room for it.
class AppMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // QMessageBox sizes itself from its parts' minimum widths as it is shown, and
    // again on each layout request; the minimums set here hold through both.
    void showEvent(QShowEvent* event) override {
        const int room = LineRoom(*screen());
        keepLinesWhole(findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), room);
        keepLinesWhole(findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")), room);
        if (auto* buttons = findChild<QDialogButtonBox*>()) {
            const QMargins margins = layout()->contentsMargins();
            buttons->setMinimumWidth(TitleWidth(windowTitle()) - margins.left() - margins.right());
        }
        QMessageBox::showEvent(event);
        CentreOnScreen(this);
    }

private:
    // Japanese has no spaces, so a wrapped line may break inside any word.
    static void keepLinesWhole(QLabel* label, int room) {
        if (!label) {
            return;
        }
        const bool wraps = label->wordWrap();
        label->setMinimumWidth(0);
        label->setWordWrap(false); // its minimum is then its widest line
        label->setMinimumWidth(std::min(label->minimumSizeHint().width(), room));
        label->setWordWrap(wraps);
    }
};

QMessageBox::StandardButton Run(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                                const QString& detail = {}) {
    // What a message names (a DBID, a field, a path) is shown, never let change what the box says.
    AppMessageBox box(icon, ApplicationTitle, ShownText(text, LineBreaks::Kept), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(ShownText(detail, LineBreaks::Kept));
    box.setDefaultButton(defaultButton);
    SetJapaneseButtonTexts(box);
    KeepAboveWindowsKeptOnTop(&box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void ShowMessage(QWidget* parent, const QString& text) {
    Run(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void ShowError(QWidget* parent, const QString& text, const QString& meaning) {
    Run(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok, meaning);
}

QMessageBox::StandardButton Ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton) {
    return Run(parent, QMessageBox::Question, text, buttons, defaultButton);
}

} // namespace trenvik
