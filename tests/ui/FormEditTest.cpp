/*
 * Drives the record dialog as a user would, typing into its boxes and clicking its buttons, and
 * checks which texts OK accepts, which message it shows, and what reaches the list and the saved
 * store. Most tests go through a list window: the steps for the dialog are queued in a ModalScript
 * before the list's button is clicked, because they run while that click is still in progress.
 * Tables of cases pass through ExpectAddOutcomes and Submit, with Valid as the base, so that a
 * case names just the boxes it changes. Tests of focus, keys, masking and the OK button's state
 * mostly build a TForm_Edit directly, with NoIdTaken as its ID check.
 */
#include "ui/FormEdit.h"
#include "core/RecordTable.h"
#include "store/RecordLine.h"
#include "tests/support/DateEnvironment.h"
#include "tests/support/FieldControls.h"
#include "tests/support/KeyPresses.h"
#include "tests/support/ModalScript.h"
#include "tests/support/OpenListWindow.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

using namespace trenvik;

namespace {

using enum Field;
using Boxes = std::array<QString, FieldCount>;
using Changes = std::vector<std::pair<Field, QString>>;

// These four texts are compared whole with what the dialog shows, so a change of wording there has
// to be made here too.
const QString DuplicateId = QStringLiteral("指定されたDBIDはすでに存在します");
const QString BadDate = QStringLiteral("有効期限を正しく入力してください");
const QString BadCount = QStringLiteral("有効回数を正しく入力してください");
const QString BadCharacter = QStringLiteral("使用できない文字が含まれています");
// Left empty on purpose: ExpectAddOutcomes takes a case with an empty message as one that must be
// accepted.
const QString Passes;

// Code page 932 bytes: 83 41 is "ア", 81 60 is "～", 8E 52 93 63 is "山田".
const StringList Rows = {
    "\"A001\",\"\x8E\x52\x93\x63\",\"Tool\",\"u1\",\"p1\",\"2025/01/31\",\"3\",\"h1\"",
    "\"\x83\x41\",\"x\",\"Tool\",\"u2\",\"p2\",\"2025/02/01\",\"4\",\"h2\"",
    "\"\x81\x60\",\"x\",\"Tool\",\"u3\",\"p3\",\"2025/03/01\",\"5\",\"h3\"",
};
// A record that passes all the checks, in the order of IndexOf. Its ID differs from the three in
// Rows, so a case that leaves the ID alone cannot fail as a duplicate.
const Boxes Valid = {"C100", "佐藤", "ソフト", "user", "pass", "2024/01/05", "1", "host"};

// A check for the dialogs made here without a list: no ID is taken.
bool NoIdTaken(std::string_view) {
    return false;
}

// Works on a copy, so Valid stays as it is between cases. With({{DBID, "A001"}}) gives A001
// followed by the other seven texts of Valid; if a field is named twice, the later text wins.
Boxes With(const Changes& changes) {
    Boxes boxes = Valid;
    for (const auto& [field, text] : changes) {
        boxes[IndexOf(field)] = text;
    }
    return boxes;
}

void TypeAll(QWidget* dialog, const Boxes& boxes) {
    for (const Field field : AllFields) {
        TypeInto(dialog, BoxName(field), boxes[IndexOf(field)]);
    }
}

// The result is null when the dialog has no line edit of that name, and callers use it directly,
// so the names from BoxName must match the dialog's object names.
QLineEdit* Box(const QWidget* dialog, Field field) {
    return dialog->findChild<QLineEdit*>(QString::fromStdString(BoxName(field)));
}

// Takes text() and not displayText(), so the password box gives its real content even while it is
// masked.
Boxes Shown(const QWidget* dialog) {
    Boxes boxes;
    for (const Field field : AllFields) {
        boxes[IndexOf(field)] = Box(dialog, field)->text();
    }
    return boxes;
}

QPushButton* Button(const QWidget* dialog, const char* name) {
    return dialog->findChild<QPushButton*>(name);
}

// Names a failing case by its whole record. The bars make a trailing space visible: an ID of "A001
// " reads "A001 |佐藤|...".
std::string Label(const Boxes& boxes) {
    return QStringList(boxes.begin(), boxes.end()).join(QLatin1Char('|')).toStdString();
}

// Compares stored bytes, so an ID outside ASCII must be given in code page 932, such as
// "\x81\x60", and not as UTF-8. Gives -1 when no row has the ID.
int RowOf(const OpenListWindow& list, std::string_view id) {
    for (int row = 0; row < list.rows().rowCount(); ++row) {
        if (list.rows().field(row, DBID) == id) {
            return row;
        }
    }
    return -1;
}

struct Outcome {
    QStringList messages;
    bool added = false;
    // The boxes as the dialog showed them after OK was clicked.
    Boxes shown;
};

// Opens the dialog from the list window (Add, or Edit of the selected row), types
// the boxes and clicks OK; a dialog left open is then cancelled.
Outcome Submit(OpenListWindow& list, const char* button, const Boxes& typed, bool refusalExpected) {
    Outcome outcome;
    const int before = list.rows().rowCount();
    ModalScript script;
    // Runs inside the ClickButton call further down, while the dialog is open. The references it
    // captures stay valid because outcome, typed and the script all outlive that call.
    script.then([&](QWidget* dialog) {
        TypeAll(dialog, typed);
        ClickButton(dialog, "Button_OK");
        // Read after OK, so an accepted record shows its texts as cleaned and a refused one shows
        // them as they were typed.
        outcome.shown = Shown(dialog);
        // Still visible means refused. The dialog has to go before the click that opened it can
        // return to Submit.
        if (dialog->isVisible()) {
            ClickButton(dialog, "Button_Cancel");
        }
    });
    // The refusal's message box comes up while the first step is still inside its click on OK, so
    // the answer to it must already be queued.
    if (refusalExpected) {
        script.then(script.answer());
    }
    ClickButton(&list.window(), button);
    outcome.messages = script.messages();
    // Counts rows instead of looking for the ID, since a cleaned ID can differ from the typed one.
    outcome.added = list.rows().rowCount() == before + 1;
    return outcome;
}

struct Case {
    Changes changes;
    QString message;
};

// Each case on a fresh list: a refused record leaves the dialog open with the
// boxes as typed and only the first failing check's message; an accepted one
// becomes a row.
void ExpectAddOutcomes(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        // Many cases share the ID C100. On a common list the first accepted one would turn the
        // rest into duplicates.
        OpenListWindow list(Rows);
        const Boxes typed = With(c.changes);
        const Outcome outcome = Submit(list, "Button_Add", typed, !c.message.isEmpty());
        const std::string label = Label(typed);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(outcome.messages.isEmpty()) << label;
            EXPECT_TRUE(outcome.added) << label;
        } else {
            EXPECT_EQ(outcome.messages, QStringList{c.message}) << label;
            EXPECT_FALSE(outcome.added) << label;
            // Quotes and commas are removed after the checks have passed, so a refused dialog must
            // still hold a text such as a"b,c unchanged.
            EXPECT_EQ(outcome.shown, typed) << label;
        }
    }
}

// The ID is compared as the bytes it would be stored as, which makes case, a trailing space and
// half-width kana count as differences. The comparison comes before quotes and commas are removed,
// so A0"01 is not taken for A001.
TEST(FormEditTest, AddModeRefusesAnIdThatExistsByExactBytes) {
    ExpectAddOutcomes({
        {{{DBID, "A001"}}, DuplicateId},
        {{{DBID, "a001"}}, Passes},
        {{{DBID, "A001 "}}, Passes},
        {{{DBID, "ア"}}, DuplicateId},
        {{{DBID, "ｱ"}}, Passes},
        {{{DBID, "〜"}}, DuplicateId}, // the same bytes 81 60 as the stored "～"
        {{{DBID, "A0\"01"}}, Passes},
        {{{DBID, "\"A001\""}}, Passes},
        {{{DBID, "A0,01"}}, Passes},
    });
}

// The check belongs to the list the dialog was opened from: another list window coming and
// going meanwhile does not switch it off.
TEST(FormEditTest, TheIdCheckHoldsAfterAnotherListWindowCameAndWent) {
    OpenListWindow list(Rows);
    {
        // Holds C100 and no A001, so a check that had moved over to this list would let A001
        // through below.
        OpenListWindow other({Valid[0].toStdString()});
        other.close();
    }
    const Outcome outcome = Submit(list, "Button_Add", With({{DBID, "A001"}}), true);
    EXPECT_EQ(outcome.messages, QStringList{DuplicateId});
    EXPECT_FALSE(outcome.added);
}

// The text must name a real day, not just have the right shape: 2024/02/29 passes because 2024 is
// a leap year, while 2023/02/29 is refused. Single-digit months and days pass, and so do hyphens
// in place of slashes.
TEST(FormEditTest, DateMustConvertUnderTheShortDateFormat) {
    ExpectAddOutcomes({
        {{{Date, ""}}, BadDate},
        {{{Date, "2024/1/5"}}, Passes},
        {{{Date, "2024/01/05"}}, Passes},
        {{{Date, "2024/02/29"}}, Passes},
        {{{Date, "2023/02/29"}}, BadDate},
        {{{Date, "2024-01-05"}}, Passes},
        {{{Date, "2024/13/01"}}, BadDate},
        {{{Date, "2024/01/32"}}, BadDate},
        {{{Date, "abc"}}, BadDate},
    });
}

// A two-digit year is read in the order of the locale: 1/31/27 passes under en_US but not under
// de_DE, where 31.1.27 passes instead. With the empty setting the year comes first, as in 27/1/31.
TEST(FormEditTest, AFourDigitYearFirstPassesUnderEveryLocaleOtherFormsFollowTheLocale) {
    SKIP_UNLESS_LOCALE_FROM_ENVIRONMENT();
    const struct {
        const char* lcAll;
        std::vector<Case> cases;
    } environments[] = {
        {"en_US.UTF-8",
         {{{{Date, "2027/01/01"}}, Passes},
          {{{Date, "2027-1-1"}}, Passes},
          {{{Date, "1/31/27"}}, Passes},
          {{{Date, "31/1/27"}}, BadDate}}},
        {"de_DE.UTF-8",
         {{{{Date, "2027/1/1"}}, Passes}, {{{Date, "31.1.27"}}, Passes}, {{{Date, "1/31/27"}}, BadDate}}},
        {"", {{{{Date, "2027-01-01"}}, Passes}, {{{Date, "27/1/31"}}, Passes}, {{{Date, "31.1.27"}}, BadDate}}},
    };
    for (const auto& e : environments) {
        // The label of a case shows just its boxes, and the same date occurs under several
        // locales, so a failure needs the locale as well.
        SCOPED_TRACE(e.lcAll);
        // Has to exist before ExpectAddOutcomes builds its windows, and lasts to the end of the
        // loop's body, so all cases of this entry run under it.
        const DateEnvironment environment(e.lcAll);
        ExpectAddOutcomes(e.cases);
    }
}

// Signs, leading spaces and hexadecimal after $, x or 0x are accepted; trailing spaces, fractions
// and full-width digits are not. Decimal numbers must fit in 32 signed bits, so 2147483647 passes
// and 2147483648 fails, yet $FFFFFFFF passes because hexadecimal may fill all 32 bits.
TEST(FormEditTest, CountMustBeAClassicInteger) {
    std::vector<Case> cases;
    for (const char* good : {"-5", "0", "+7", "007", "$1F", "x1F", "X1F", "0x1F", "-$10", "  12", "2147483647",
                             "-2147483648", "$FFFFFFFF"}) {
        cases.push_back({{{Count, good}}, Passes});
    }
    for (const char* bad : {"1.5", "2147483648", "-2147483649", "-", "+", "$", "0x", "12 ", "abc", "", "$1G", "１２"}) {
        cases.push_back({{{Count, QString::fromUtf8(bad)}}, BadCount});
    }
    ExpectAddOutcomes(cases);
}

TEST(FormEditTest, TextThatCannotBeStoredIsRefusedInEveryBox) {
    std::vector<Case> cases;
    for (const Field field : AllFields) {
        // One character without a code page 932 form spoils the text, even after a storable "a".
        // For Date and Count this also shows that the character check comes first, since "a😀" is
        // neither a date nor a number.
        cases.push_back({{{field, QStringLiteral("a😀")}}, BadCharacter});
    }
    cases.push_back({{{Entry, QStringLiteral("한국")}}, BadCharacter});
    // A paste brings line breaks; stored, they would split the record's line in two.
    for (const QString& broken : {QStringLiteral("a\nb"), QStringLiteral("a\r\nb"), QStringLiteral("a\rb")}) {
        cases.push_back({{{Entry, broken}}, BadCharacter});
    }
    // A tab is a control character too, but it does not end a line, so the record stays in one
    // piece.
    cases.push_back({{{Entry, QStringLiteral("a\tb")}}, Passes});
    // These must count as storable although code page 932 has close look-alikes for them; the
    // duplicate test above relies on the wave dash being stored as 81 60.
    cases.push_back({{{Entry, QStringLiteral("〜−¥‖")}}, Passes});
    ExpectAddOutcomes(cases);
}

// From one case to the next the leading fault is taken away, which fixes the order: characters in
// all boxes, then ID, date and count. In the first case the bad character sits in the last box and
// is still reported before the duplicate ID. Quotes and commas, as in the last case, are no fault
// of their own.
TEST(FormEditTest, OnlyTheFirstFailingCheckSpeaks) {
    ExpectAddOutcomes({
        {{{HostName, "😀"}, {DBID, "A001"}, {Date, "x"}, {Count, "y"}}, BadCharacter},
        {{{DBID, "A001"}, {Date, "x"}, {Count, "y"}}, DuplicateId},
        {{{Date, "x"}, {Count, "y"}}, BadDate},
        {{{Count, "y"}, {Entry, "a\"b,c"}, {DBID, "C,1"}}, BadCount},
    });
}

// 佐藤 is 8D B2 93 A1.
TEST(FormEditTest, QuotesAndCommasLeaveTheSixTextFieldsButNotDateAndCount) {
    OpenListWindow list(Rows);
    // Date and count hold forms that could be normalised, a one-digit month and a count with a
    // leading space and zeros, to show that both are stored as typed.
    const Boxes typed = {"\"C,1\"", "\"佐,藤", "a\"b,c", ",u,", "p\"w", "2024/1/5", " 007", "h,o\"st"};
    const Outcome outcome = Submit(list, "Button_Add", typed, false);
    ASSERT_TRUE(outcome.added);
    const Boxes cleaned = {"C1", "佐藤", "abc", "u", "pw", "2024/1/5", " 007", "host"};
    EXPECT_EQ(outcome.shown, cleaned);
    const StringList saved = list.saveAndRead();
    const std::string line = "\"C1\",\"\x8D\xB2\x93\xA1\",\"abc\",\"u\",\"pw\",\"2024/1/5\",\" 007\",\"host\"";
    // Looks for the line anywhere in the store, since the row's place depends on how the list
    // sorts it.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), line), 1);
}

TEST(FormEditTest, BoxesOfOnlyQuotesAndCommasBecomeEmptyAfterTheIdCheck) {
    // An empty ID is already stored; a lone quote differs from it until cleaned, so it is accepted.
    StringList rows = Rows;
    rows.push_back(R"("","e","s","u","p","2025/01/01","1","h")");
    OpenListWindow list(rows);
    // Date and count keep proper values, because an empty text is refused in either of them.
    const Boxes typed = {"\"", ",,", "\"\"", "\",\"", ",", "2024/1/5", "7", "\","};
    const Outcome outcome = Submit(list, "Button_Add", typed, false);
    EXPECT_TRUE(outcome.messages.isEmpty());
    ASSERT_TRUE(outcome.added);
    EXPECT_EQ(outcome.shown, (Boxes{"", "", "", "", "", "2024/1/5", "7", ""}));
    const StringList saved = list.saveAndRead();
    // The empty ID now occurs twice in the store. Comparing the whole line tells the new record
    // from the one that was there before.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), R"("","","","","","2024/1/5","7","")"), 1);
}

// The first case takes over the ID of another row, which Add would refuse. The second types the
// row's own ID with the other wave dash, which gives the same stored bytes.
TEST(FormEditTest, EditModeMakesNoUniquenessTest) {
    struct EditCase {
        QString id;
        std::string expectedLine;
    };
    const EditCase cases[] = {
        {"A001", R"("A001","x","Tool","u3","p3","2025/03/01","5","h3")"},
        {"〜", "\"\x81\x60\",\"x\",\"Tool\",\"u3\",\"p3\",\"2025/03/01\",\"5\",\"h3\""},
    };
    for (const auto& c : cases) {
        OpenListWindow list(Rows);
        // The row is found by its bytes because its position in the sorted list depends on the
        // collation.
        list.clickRow(RowOf(list, "\x81\x60"));
        const Boxes typed = {c.id, "x", "Tool", "u3", "p3", "2025/03/01", "5", "h3"};
        const Outcome outcome = Submit(list, "Button_Edit", typed, false);
        EXPECT_TRUE(outcome.messages.isEmpty()) << c.id.toStdString();
        const StringList saved = list.saveAndRead();
        // The edit must replace the row: an unchanged number of lines rules out that the edited
        // record was added beside the old one.
        EXPECT_EQ(saved.size(), Rows.size());
        EXPECT_EQ(std::count(saved.begin(), saved.end(), c.expectedLine), 1) << c.id.toStdString();
    }
}

TEST(FormEditTest, EditingAShortRowShowsItsMissingFieldsEmptyAndStoresAllEight) {
    OpenListWindow list({R"("S1","only")"});
    list.clickRow(0);
    Boxes shown;
    {
        ModalScript script;
        script.then([&](QWidget* dialog) {
            // Taken before anything is typed. The date and the count are then filled in because OK
            // refuses them while they are empty.
            shown = Shown(dialog);
            TypeInto(dialog, "Edit_Date", "2024/1/5");
            TypeInto(dialog, "Edit_Count", "1");
            ClickButton(dialog, "Button_OK");
        });
        ClickButton(&list.window(), "Button_Edit");
    }
    EXPECT_EQ(shown, (Boxes{"S1", "only", "", "", "", "", "", ""}));
    EXPECT_EQ(list.saveAndRead(), StringList{R"("S1","only","","","","2024/1/5","1","")"});
}

// The bytes 80 and FD cannot come back from the text in a box, so a box that was not changed has
// to keep the bytes of the original record. The same goes for the comma and the quote, which would
// be removed from a text that was typed.
TEST(FormEditTest, BoxesLeftAsTheyWereKeepTheirBytesExactly) {
    // 80 and FD are no code page 932 characters, and quotes and commas are never typed into a
    // record; another program may have written them all.
    const RecordFields row = {"A\x80", "x\xFD,y", "s\"q", "u", "p", "2025/1/1", "1", "h"};
    OpenListWindow list({RecordLine::write(row)});
    list.clickRow(0);
    {
        ModalScript script;
        script.then([](QWidget* dialog) {
            // Changes one box, so that OK stores an edited record while the other seven boxes stay
            // untouched.
            TypeInto(dialog, "Edit_Count", "2");
            ClickButton(dialog, "Button_OK");
        });
        ClickButton(&list.window(), "Button_Edit");
        EXPECT_TRUE(script.messages().isEmpty());
    }
    RecordFields edited = row;
    edited[IndexOf(Count)] = "2";
    EXPECT_EQ(list.saveAndRead(), StringList{RecordLine::write(edited)});
}

// Longer than a line box takes unless told otherwise (32,767 characters), as trenvik-cli imports them.
TEST(FormEditTest, LongFieldsAreShownAndStoredWhole) {
    const std::string longText(40000, 'x');
    const RecordFields row = {"L1", longText, "s", "u", "p", "2025/1/1", "1", "h"};
    struct LongCase {
        const char* name;
        Field box;
        std::string typed;
    };
    // The long text is in turn left alone, made one character longer, and joined by a still longer
    // one in another box. Each case would lose characters if a box cut its text at 32,767.
    const LongCase cases[] = {
        {"another box changed", Count, "2"},
        {"the long box changed", Entry, longText + "y"},
        {"a long text pasted", SoftName, std::string(50000, 'z')},
    };
    for (const LongCase& c : cases) {
        OpenListWindow list({RecordLine::write(row)});
        list.clickRow(0);
        qsizetype shownLength = 0;
        {
            ModalScript script;
            script.then([&](QWidget* dialog) {
                // Measured before typing, because the second case changes this very box.
                shownLength = Box(dialog, Entry)->text().size();
                TypeInto(dialog, BoxName(c.box), QString::fromStdString(c.typed));
                ClickButton(dialog, "Button_OK");
            });
            ClickButton(&list.window(), "Button_Edit");
            EXPECT_TRUE(script.messages().isEmpty()) << c.name;
        }
        EXPECT_EQ(shownLength, static_cast<qsizetype>(longText.size())) << c.name;
        RecordFields edited = row;
        edited[IndexOf(c.box)] = c.typed;
        const StringList saved = list.saveAndRead();
        ASSERT_EQ(saved.size(), 1U) << c.name;
        // Comparing inside EXPECT_TRUE keeps texts of 40,000 characters out of the output when the
        // check fails.
        EXPECT_TRUE(RecordLine::parse(saved[0]) == edited) << c.name;
    }
}

// What counts is whether the box holds any text at all, before cleaning: a lone quote or a space
// enables OK. The third start shows that text in another box does not help an empty ID.
TEST(FormEditTest, OkIsEnabledOnlyWhileTheIdBoxHoldsText) {
    struct Start {
        TForm_Edit::Mode mode;
        RecordFields row;
        bool enabled;
    };
    const Start starts[] = {
        {TForm_Edit::Mode::Add, {}, false},
        {TForm_Edit::Mode::Edit, RecordLine::parse(Rows[0]), true},
        {TForm_Edit::Mode::Edit, {"", "e"}, false},
    };
    // Switches the state both ways and ends on empty, so that a button which is enabled once and
    // then stays so would fail.
    const std::pair<QString, bool> typing[] = {{"x", true}, {"", false}, {"\"", true}, {" ", true}, {"", false}};
    for (const auto& start : starts) {
        TForm_Edit dialog(start.mode, NoIdTaken);
        dialog.setRecord(start.row);
        dialog.show();
        QPushButton* ok = Button(&dialog, "Button_OK");
        EXPECT_EQ(ok->isEnabled(), start.enabled) << static_cast<int>(start.mode);
        for (const auto& [id, enabled] : typing) {
            TypeInto(&dialog, "Edit_DBID", id);
            EXPECT_EQ(ok->isEnabled(), enabled) << '"' << id.toStdString() << '"';
        }
    }
}

// Enter on a focused button presses it, as in every window (the table of windows is in the app's tests).
TEST(FormEditTest, NoButtonIsBoundToEnterOrEscape) {
    TForm_Edit dialog(TForm_Edit::Mode::Add, NoIdTaken);
    dialog.show();
    // With valid boxes OK is enabled and would accept the record, so a key bound to it would show
    // by closing the dialog.
    TypeAll(&dialog, Valid);
    const std::tuple<const char*, Qt::Key, Qt::KeyboardModifiers> presses[] = {
        {"Edit_DBID", Qt::Key_Escape, {}},          {"Edit_DBID", Qt::Key_Return, {}},
        {"Edit_Pass", Qt::Key_Return, {}},          {"Edit_HostName", Qt::Key_Enter, Qt::KeypadModifier},
        {"Button_OK", Qt::Key_Escape, {}},          {"Button_Cancel", Qt::Key_Escape, {}},
        {"Button_ShowPassword", Qt::Key_Escape, {}}};
    ModalScript noDialogs;
    for (const auto& [name, key, modifiers] : presses) {
        PressKey(dialog.findChild<QWidget*>(name), key, modifiers);
        EXPECT_TRUE(dialog.isVisible()) << name << ' ' << key;
        // QDialog::Rejected is 0 as well, so a dialog that was cancelled is caught by the
        // visibility check above; this one rules out acceptance.
        EXPECT_EQ(dialog.result(), 0) << name << ' ' << key;
    }
    dialog.close();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(FormEditTest, PasswordBoxIsMaskedUntilTheToggleShowsIt) {
    TForm_Edit dialog(TForm_Edit::Mode::Edit, NoIdTaken);
    dialog.setRecord(RecordLine::parse(Rows[0]));
    dialog.show();
    QLineEdit* pass = Box(&dialog, Pass);
    auto* eye = pass->findChild<QToolButton*>(QStringLiteral("Button_ShowPassword"));
    ASSERT_NE(eye, nullptr);
    // The state is checked before the click of each turn: masked at first, shown after one click,
    // masked again after two. The content stays "p1" throughout.
    for (const bool shown : {false, true, false}) {
        EXPECT_EQ(pass->displayText() == "p1", shown);
        EXPECT_EQ(pass->text(), "p1");
        QTest::mouseClick(eye, Qt::LeftButton);
    }
}

// Each opening from the list starts masked, whatever the last one was left showing.
TEST(FormEditTest, ThePasswordStartsHiddenEachTimeTheDialogOpens) {
    OpenListWindow list(Rows);
    list.clickRow(0);
    for (const char* button : {"Button_Edit", "Button_Add", "Button_Edit"}) {
        // Starts as the wrong answer, so the check after the click fails if the step was not run.
        QLineEdit::EchoMode opened = QLineEdit::Normal;
        ModalScript script;
        script.then([&](QWidget* dialog) {
            QLineEdit* pass = Box(dialog, Pass);
            opened = pass->echoMode();
            QTest::mouseClick(pass->findChild<QToolButton*>(QStringLiteral("Button_ShowPassword")), Qt::LeftButton);
            // Makes sure the password is showing when the dialog is cancelled, which is the state
            // the next opening must not take over.
            ASSERT_EQ(pass->echoMode(), QLineEdit::Normal);
            ClickButton(dialog, "Button_Cancel");
        });
        ClickButton(&list.window(), button);
        EXPECT_TRUE(script.done()) << button;
        EXPECT_EQ(opened, QLineEdit::Password) << button;
    }
}

TEST(FormEditTest, TabVisitsTheEightBoxesWithThePasswordToggleThenOkThenCancel) {
    TForm_Edit dialog(TForm_Edit::Mode::Add, NoIdTaken);
    dialog.show();
    dialog.activateWindow();
    // Tab moves the focus only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    TypeInto(&dialog, "Edit_DBID", "x"); // a disabled OK would take no focus
    std::vector<QString> expected;
    for (const Field field : AllFields) {
        expected.push_back(QString::fromStdString(BoxName(field)));
    }
    // The focus starts in the DBID box, so the first Tab already leaves it. The name is put back
    // at the end, where the last Tab comes round to it.
    expected.erase(expected.begin());
    // With the first name gone, the box of Pass stands one place before IndexOf(Pass), so
    // inserting at that index puts the toggle right behind it.
    expected.insert(expected.begin() + IndexOf(Pass), "Button_ShowPassword");
    expected.insert(expected.end(), {"Button_OK", "Button_Cancel", "Edit_DBID"});
    for (const auto& name : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
    }
}

} // namespace
