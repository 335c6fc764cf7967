/*
 * Checks that a masked password box keeps its characters from assistive tools while still
 * presenting itself as a password box of the right length. Eavesdropper takes over Qt's
 * accessibility update handler, collects the text of each event that has a valid interface, then
 * queries that interface as a client would. The main test puts each entry of Boxes through typing,
 * selecting and deleting, with a listener in place before the window exists, and then reads
 * leaks(). The other tests query interfaces directly: an unmasked box must give up its text, and
 * the prompt's boxes must carry their names.
 */
#include "platform/PasswordPrompt.h"
#include "tests/support/RecordText.h"
#include "ui/FormEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace trenvik;

namespace {

// None of these appears in any caption, name, mask or other box of the windows below.
const QString Secret = QStringLiteral("qzw%j秘");
// The windows take record text as code page bytes, while the boxes and events give QString, so the
// secret is kept in both forms.
const std::string SecretBytes = Cp932("qzw%j秘");

// All that an assistive tool on the bus could learn: the texts of every event a platform bridge
// would pass on, and what it could ask of the interface of each object an event names.
class Eavesdropper {
public:
    Eavesdropper() {
        // Set before the handler is installed, because hearAny dereferences it on the first event.
        Current = this;
        m_previous = QAccessible::installUpdateHandler(&Eavesdropper::hearAny);
        // As when a screen reader has started; the platform's own bridge is not asked.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    ~Eavesdropper() {
        // The old handler goes back first; an event reaching hearAny after Current is cleared
        // would dereference null.
        QAccessible::installUpdateHandler(m_previous);
        Current = nullptr;
    }

    // Called for the object of each heard event and once more by the test at the end, so text
    // exposed without an event is found too.
    void ask(QAccessibleInterface* node) {
        for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                          QAccessible::Help, QAccessible::Accelerator}) {
            note(node->text(t), "text " + std::to_string(t));
        }
        if (QAccessibleTextInterface* text = node->textInterface()) {
            const int count = text->characterCount();
            note(text->text(0, count), "textInterface text");
            for (int i = 0; i < text->selectionCount(); ++i) {
                int start = 0;
                int end = 0;
                text->selection(i, &start, &end);
                note(text->text(start, end), "selection");
            }
            // Each offset is tried because a mask applied to text() alone could still let single
            // characters or words through here.
            for (int offset = 0; offset < count; ++offset) {
                for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary}) {
                    int start = 0;
                    int end = 0;
                    note(text->textAtOffset(offset, boundary, &start, &end), "textAtOffset");
                    note(text->textBeforeOffset(offset, boundary, &start, &end), "textBeforeOffset");
                    note(text->textAfterOffset(offset, boundary, &start, &end), "textAfterOffset");
                }
            }
        }
        if (QAccessibleValueInterface* value = node->valueInterface()) {
            note(value->currentValue().toString(), "value");
        }
        m_asked = true;
    }

    // Empty when nothing heard held a secret character.
    std::string leaks() const { return m_leaks; }
    // Guards against an empty leaks() that means only that no event arrived: the test's own call
    // of ask() sets m_asked, but m_events grows only through the handler.
    bool heardAnything() const { return m_events > 0 && m_asked; }

private:
    static void hearAny(QAccessibleEvent* event) { Current->hear(event); }

    void hear(QAccessibleEvent* event) {
        // What every platform bridge does first.
        QAccessibleInterface* node = event->accessibleInterface();
        if (node == nullptr || !node->isValid()) {
            return;
        }
        ++m_events;
        switch (event->type()) {
        case QAccessible::TextInserted:
            note(static_cast<QAccessibleTextInsertEvent*>(event)->textInserted(), "insert event");
            break;
        case QAccessible::TextRemoved:
            note(static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved(), "remove event");
            break;
        case QAccessible::TextUpdated:
            note(static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted(), "update event");
            note(static_cast<QAccessibleTextUpdateEvent*>(event)->textRemoved(), "update event");
            break;
        case QAccessible::ValueChanged:
            note(static_cast<QAccessibleValueChangeEvent*>(event)->value().toString(), "value event");
            break;
        default:
            break;
        }
        ask(node);
    }

    // One secret character is enough to count, since typing raises events that may carry a single
    // character: "z" is a leak, a run of mask characters is not. The first match records the whole
    // text once and ends the search.
    void note(const QString& heard, const std::string& where) {
        for (const QChar c : Secret) {
            if (heard.contains(c)) {
                m_leaks += where + ": \"" + heard.toStdString() + "\"; ";
                return;
            }
        }
    }

    // The update handler is a plain function pointer with no room for an object, so the listener
    // is reached through this. Only one may live at a time.
    static inline Eavesdropper* Current = nullptr;
    QAccessible::UpdateHandler m_previous = nullptr;
    std::string m_leaks;
    int m_events = 0;
    bool m_asked = false;
};

// Sends the key events straight to the box with the character as their text, so 秘, which has no
// key of its own, can be entered, and focus plays no part.
void Type(QLineEdit* box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

// The window is held as a factory, so each case starts with a fresh one; boxName is the object
// name by which its line edit is found.
struct Box {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> window;
    const char* boxName;
};

std::unique_ptr<QWidget> Prompt(bool confirm, bool prefilled) {
    auto prompt =
        std::make_unique<PasswordPrompt>(QStringLiteral("Trenvik - パスワードの入力"), QStringLiteral("入力"), confirm);
    prompt->setPassword(prefilled ? SecretBytes : std::string());
    return prompt;
}

// The secret is the fifth field of the record, so the box is already filled when the dialog is
// returned.
std::unique_ptr<QWidget> EditDialog() {
    auto dialog = std::make_unique<TForm_Edit>(TForm_Edit::Mode::Edit, [](std::string_view) { return false; });
    dialog->setRecord({"A1", "e", "s", "u", SecretBytes, "2030/01/01", "1", "h"});
    return dialog;
}

const Box Boxes[] = {
    {"master-password prompt", [] { return Prompt(false, false); }, "Edit_Password"},
    {"new store's password", [] { return Prompt(true, false); }, "Edit_Password"},
    {"new store's confirmation", [] { return Prompt(true, false); }, "Edit_Confirm"},
    {"pre-filled new password", [] { return Prompt(true, true); }, "Edit_Password"},
    {"pre-filled confirmation", [] { return Prompt(true, true); }, "Edit_Confirm"},
    {"record password", EditDialog, "Edit_Pass"},
};

TEST(PasswordBoxAccessibilityTest, NoMaskedBoxTellsItsTextToAnAssistiveTool) {
    for (const Box& b : Boxes) {
        // Declared before the window, so it hears the events of building and pre-filling, and is
        // still listening when the window is destroyed at the end of the round.
        Eavesdropper listener;
        const std::unique_ptr<QWidget> window = b.window();
        auto* box = window->findChild<QLineEdit*>(b.boxName);
        ASSERT_NE(box, nullptr) << b.name;
        window->show();
        box->setFocus();
        if (!box->isEnabled()) { // the confirmation opens once there is a new password
            // The "x" is not a character of Secret, so hearing it would not count as a leak.
            Type(window->findChild<QLineEdit*>("Edit_Password"), QStringLiteral("x"));
        }
        // Repeated because a disabled widget does not take focus, so the first call had no effect
        // on a confirmation box that was still closed.
        box->setFocus();
        Type(box, Secret);
        // Shift+Left selects the last typed character, 秘, and Backspace then removes it, which
        // brings selection and removal into play besides insertion.
        QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier); // a selection
        QTest::keyClick(box, Qt::Key_Backspace);
        Type(box, Secret);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(box);
        listener.ask(node);
        EXPECT_EQ(listener.leaks(), "") << b.name;
        EXPECT_TRUE(listener.heardAnything()) << b.name;
        // Still heard as a password box that holds so many characters.
        EXPECT_TRUE(node->state().passwordEdit) << b.name;
        ASSERT_NE(node->textInterface(), nullptr) << b.name;
        // Compared with the box's real length rather than a fixed number, as pre-filled boxes
        // start with text of their own.
        EXPECT_EQ(node->textInterface()->characterCount(), box->text().size()) << b.name;
        window->hide();
    }
}

// The counterpart of the test above: once the button has unmasked the box, the same queries must
// return the real text, so hiding has to follow the mask and not the box.
TEST(PasswordBoxAccessibilityTest, AShownPasswordReadsAsAnyBox) {
    const std::unique_ptr<QWidget> window = EditDialog();
    auto* box = window->findChild<QLineEdit*>("Edit_Pass");
    QTest::mouseClick(box->findChild<QToolButton*>("Button_ShowPassword"), Qt::LeftButton);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(box);
    EXPECT_EQ(node->text(QAccessible::Value), Secret);
    EXPECT_EQ(node->textInterface()->text(0, static_cast<int>(Secret.size())), Secret);
    EXPECT_FALSE(node->state().passwordEdit);
}

// The first name is the caption handed to Prompt, the second is the prompt's own wording; a user
// who cannot see the labels tells the two boxes apart by them.
TEST(PasswordBoxAccessibilityTest, EachPromptBoxIsNamedByItsLabel) {
    const std::unique_ptr<QWidget> window = Prompt(true, false);
    window->show();
    const std::pair<const char*, QString> names[] = {
        {"Edit_Password", QStringLiteral("入力")},
        {"Edit_Confirm", QStringLiteral("確認のため、もう一度入力してください")},
    };
    for (const auto& [name, heard] : names) {
        auto* box = window->findChild<QLineEdit*>(name);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), heard) << name;
    }
}

} // namespace
