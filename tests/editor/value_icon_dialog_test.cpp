/*
 * Drives the variable definition dialog through its widgets and checks the program cells and name
 * entries that result. A test fills the entries and the program, stores an answer in AnswerForTest
 * and calls EditVariableDefinition with a cell position; the answer then types, clicks and closes
 * the form from inside that call. Answers for the initial value question and the replace question
 * must be set beforehand too, since those forms open before the call returns. The last two tests
 * need no answer: one has nobody to give it, the other looks at the character table.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/glyph_button_widget.h"
#include "core/icon_name_table.h"
#include "core/item_drawing.h"
#include "core/named_icon_bank.h"
#include "core/program_words.h"
#include "editor/character_table_dialog.h"
#include "editor/edit_commands.h"
#include "editor/replace_confirm_dialog.h"
#include "editor/value_conflict_dialog.h"
#include "editor/value_icon_dialog.h"
#include "platform/codepage.h"
#include "support/editor_fixture.h"
#include "support/scripted_host.h"

using namespace tamrie;
using namespace tamrie::test;

namespace {

// A code is its bank times 1000 plus its slot: V is slot 31 of bank 203, L slot 31 of bank 204.
constexpr TIconCode V = 203031;
constexpr TIconCode W = 203040;
constexpr TIconCode L = 204031;
constexpr TIconCode Skok = 208001;

// Saves what a child sees when TAMRIE_GRAB_DIR names a folder.
void Grab(QWidget &w, const char *name)
{
    const QByteArray dir = qgetenv("TAMRIE_GRAB_DIR");
    if (!dir.isEmpty())
        w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// Sends each character straight to the target as a key press with key code 0, so only the text
// counts. sendEvent returns after the event is handled, which lets a test read the result at once.
// The target keeps receiving the characters even if one of them moves the focus on.
void Type(QWidget *target, const QString &text)
{
    target->setFocus();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
}

void Key(QWidget *target, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
}

// Gives a test its own bank, sheet, word and name state and a scripted host. Member order matters:
// host has to exist before hostInstalled, which refers to it, and outlive it, as members are
// destroyed in reverse.
struct ValueIconDialog : EditorFixture {
    TCurrent<TBankState>::Scoped banks;
    TCurrent<TCommandSheetState>::Scoped sheets;
    TCurrent<TProgramWordState>::Scoped words;
    TCurrent<TNamedIconBankState>::Scoped named;
    ScriptedHost host;
    TScopedHost hostInstalled{host};

    ValueIconDialog()
    {
        ResetBankTables();
        CommandBankPictures();
        CreateIconNameTable(Document().IconNames);
        InstallValueIconDialog();
    }
    ~ValueIconDialog() override
    {
        // The answers often capture locals of the test body by reference, and the forms live on
        // after it, so a leftover answer would reach dead variables in a later test.
        ValueIconForm().AnswerForTest = nullptr;
        InitialValueConflictForm().AnswerForTest = nullptr;
        ReplaceConfirmForm().AnswerForTest = nullptr;
        VariableDefinitionDialog() = nullptr;
    }
    static ShortString &Entry(TIconCode code) { return Document().IconNames.entry(code / 1000, code % 1000).text; }
};

TEST_F(ValueIconDialog, RenamesAVariableAcrossTheProgramAndUndoTakesItBack)
{
    Entry(V) = "Licznik=5";
    program({V, AssignOp, V, PlusOp, Digit(1)});
    bool okWasDisabled = false;
    ValueIconForm().AnswerForTest = [&](TValueIconForm &f) {
        EXPECT_EQ(f.NameEdit->text(), QStringLiteral("Licznik"));
        EXPECT_EQ(f.ValueEdits[0]->text(), QStringLiteral("5"));
        f.NameEdit->selectAll();
        Type(f.NameEdit, QStringLiteral("Wynik"));
        // V stands in two cells and the scope is still the single use, so the new name alone is
        // not enough; choosing the whole program lets OK through.
        okWasDisabled = !f.OkButton->isEnabled();
        f.WholeProgramRadio->click();
        Grab(f, "value_icon_dialog");
        f.OkButton->click();
    };
    EXPECT_TRUE(EditVariableDefinition(0));
    EXPECT_TRUE(okWasDisabled) << "two uses and only this one chosen";
    EXPECT_EQ(Entry(V), "Wynik=5");
    UndoLastEdit();
    EXPECT_EQ(Entry(V), "Licznik=5");
}

TEST_F(ValueIconDialog, ChangingTheKindMovesEveryUseToTheNewBank)
{
    Entry(V) = "Licznik=5";
    program({V, AssignOp, V});
    ValueIconForm().AnswerForTest = [](TValueIconForm &f) {
        f.KindButtons[7]->OnClick(); // real global variable
        f.WholeProgramRadio->click();
        f.OkButton->click();
    };
    EXPECT_TRUE(EditVariableDefinition(2));
    // Only the bank changes: slot 31 is kept, so 203031 becomes 206031, and the name and value
    // move along to the new entry.
    EXPECT_EQ(cells(), (std::vector<TIconCode>{206031, AssignOp, 206031}));
    EXPECT_EQ(Entry(206031), "Licznik=5");
    EXPECT_EQ(Entry(V), "") << "every use moved";
}

TEST_F(ValueIconDialog, CancelledNewIconLeavesTheProgram)
{
    program({V, AssignOp, Properties});
    ValueIconForm().AnswerForTest = [](TValueIconForm &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Nowa ikona"));
        EXPECT_FALSE(f.OkButton->isEnabled());
        Grab(f, "value_icon_dialog_new");
        f.CancelButton->click();
    };
    EXPECT_FALSE(EditVariableDefinition(2));
    // Cancel takes the Properties placeholder out, so two of the three cells remain.
    EXPECT_EQ(cells(), (std::vector<TIconCode>{V, AssignOp}));
}

TEST_F(ValueIconDialog, JoiningAnIconOfTheSameNameAsksWhichInitialValueStays)
{
    Entry(V) = "Licznik=5";
    program({V, EndOfLine, W, AssignOp, Properties});
    bool okDisabledBeforeChoice = false;
    InitialValueConflictForm().AnswerForTest = [&](TInitialValueConflictForm &f) {
        okDisabledBeforeChoice = !f.OkButton->isEnabled();
        EXPECT_EQ(f.SecondValue->text(), QStringLiteral("=&5"));
        Grab(f, "initial_value_conflict_dialog");
        // Key 5 picks the second choice, whose label =&5 marks that digit as its shortcut; it
        // stands for the value V already has.
        Key(&f, Qt::Key_5, QStringLiteral("5"));
        EXPECT_TRUE(f.SecondChoice->isChecked());
        f.OkButton->click();
    };
    ValueIconForm().AnswerForTest = [](TValueIconForm &f) {
        Type(f.NameEdit, QStringLiteral("Licznik"));
        Type(f.ValueEdits[0], QStringLiteral("7"));
        f.OkButton->click();
    };
    EXPECT_TRUE(EditVariableDefinition(4));
    EXPECT_TRUE(okDisabledBeforeChoice);
    // The placeholder at 4 joins V, and the 7 typed for it is dropped in favour of the stored 5.
    EXPECT_EQ(cells(), (std::vector<TIconCode>{V, EndOfLine, W, AssignOp, V}));
    EXPECT_EQ(Entry(V), "Licznik=5");
}

TEST_F(ValueIconDialog, HelperScopeAsksForLocalsOfCallsThroughAVariable)
{
    Entry(Skok) = "Skok=abc";
    Entry(L) = "L";
    program({HelperHeader, Skok, EndOfLine, L, AssignOp, Digit(1), EndOfLine,    // 0-6
             CmdCallHelper, V, L, AssignOp, Digit(2)});                         // 7-11
    int asked = 0;
    ReplaceConfirmForm().AnswerForTest = [&](TReplaceConfirmForm &f) {
        ++asked;
        // The call at 7 names its helper through the variable V, so the program cannot tell
        // whether the L at 9 belongs to this helper; that cell is selected and the user is asked.
        // The L at 3 lies inside the helper and needs no question, hence asked is 1.
        EXPECT_EQ(selection(), (std::pair<int, int>{9, 10}));
        Grab(f, "replace_confirm_dialog");
        f.YesButton->click();
    };
    ValueIconForm().AnswerForTest = [](TValueIconForm &f) {
        EXPECT_TRUE(f.InHelperRadio->isEnabled());
        f.InHelperRadio->click();
        f.KindButtons[8]->OnClick(); // local real variable
        f.OkButton->click();
    };
    EXPECT_TRUE(EditVariableDefinition(3));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ProgramBuffer()[3], 207031);
    EXPECT_EQ(ProgramBuffer()[9], 207031);
}

TEST_F(ValueIconDialog, AnAreaIsTypedInFourFields)
{
    // A real area: its fields take decimal points.
    Entry(206149) = "x1y1x2y2=1,2,3,4";
    program({206149});
    ValueIconForm().AnswerForTest = [](TValueIconForm &f) {
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(f.ValueEdits[static_cast<size_t>(i)]->isVisibleTo(&f)) << i;
        f.ValueEdits[0]->setFocus();
        f.ValueEdits[0]->selectAll();
        // The comma is turned into a decimal point and the space moves on to the next field,
        // without being kept in the text.
        Type(f.ValueEdits[0], QStringLiteral("1,5 "));
        EXPECT_EQ(f.ValueEdits[0]->text(), QStringLiteral("1.5"));
        EXPECT_EQ(f.focusWidget(), f.ValueEdits[1]);
        // The old text is not selected here, so the 7 is added after the 2 and gives 27.
        Type(f.ValueEdits[1], QStringLiteral("7"));
        Grab(f, "value_icon_dialog_area");
        f.OkButton->click();
    };
    EXPECT_TRUE(EditVariableDefinition(0));
    EXPECT_EQ(Entry(206149), "x1y1x2y2=1.5,27,3,4");
    // Slot 146 of the same bank follows the area and holds its first two numbers.
    EXPECT_EQ(IconEntryValue(Document().IconNames.entry(206, 146)), "1.5,27");
}

TEST_F(ValueIconDialog, AnIconPickedInTheItemWindowBecomesTheNewIcon)
{
    Entry(V) = "Licznik=5";
    Entry(206040) = "Waga=2.5";
    program({V});
    int askedTag = 0;
    // Stands in for the item window: gets the tag of the button clicked with the right mouse
    // button and returns the chosen icon's code.
    TValueIconForm::ChooseIcon() = [&](int tag) {
        askedTag = tag;
        return 206040;
    };
    ValueIconForm().AnswerForTest = [](TValueIconForm &f) {
        f.KindButtons[7]->OnRightClick();
        EXPECT_EQ(f.NameEdit->text(), QStringLiteral("Waga"));
        EXPECT_EQ(f.ValueEdits[0]->text(), QStringLiteral("2.5"));
        f.OkButton->click();
    };
    EXPECT_TRUE(EditVariableDefinition(0));
    // This hook is static and the fixture does not clear it, so the test does, before askedTag
    // goes out of scope.
    TValueIconForm::ChooseIcon() = nullptr;
    EXPECT_EQ(askedTag, 206 + 1 + 65536);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{206040}));
}

// A number is written as digit icons, so it takes only the characters that have one: other
// forms of a number are refused like any bad value (a yellow field, OK disabled) and the
// program keeps its cells.
TEST_F(ValueIconDialog, ANumberTakesOnlyCharactersWithDigitIcons)
{
    struct Case {
        const char *typed;
        bool accepted;
        std::vector<TIconCode> cells;
    };
    const std::vector<TIconCode> before{Digit(1), Digit(2), EndOfLine};
    // The accepted case turns two digit cells into four: minus, 5, exponent and 3, with the line
    // end kept.
    for (const Case &c : {Case{"+5", false, before}, Case{"0x1F", false, before}, Case{"5E+3", false, before},
                          Case{"-5e3", true, {MinusOp, Digit(5), ExponentIcon, Digit(3), EndOfLine}}}) {
        SCOPED_TRACE(c.typed);
        program({Digit(1), Digit(2), EndOfLine});
        bool okEnabled = false;
        QString colour;
        ValueIconForm().AnswerForTest = [&](TValueIconForm &f) {
            EXPECT_EQ(f.ValueEdits[0]->text(), QStringLiteral("12"));
            f.ValueEdits[0]->selectAll();
            Type(f.ValueEdits[0], QString::fromLatin1(c.typed));
            okEnabled = f.OkButton->isEnabled();
            colour = f.ValueEdits[0]->styleSheet();
            if (!c.accepted)
                Grab(f, "value_icon_dialog_refused_number");
            QTest::mouseClick(f.OkButton, Qt::LeftButton);
            // A disabled OK ignores the click and leaves the form open; Cancel then closes it, so
            // that EditVariableDefinition can return.
            if (f.isVisible())
                QTest::mouseClick(f.CancelButton, Qt::LeftButton);
        };
        EXPECT_EQ(EditVariableDefinition(0), c.accepted);
        EXPECT_EQ(okEnabled, c.accepted);
        if (!c.accepted)
            EXPECT_TRUE(colour.contains(QStringLiteral("#ffff00"), Qt::CaseInsensitive)) << colour.toStdString();
        EXPECT_EQ(cells(), c.cells);
    }
}

// A prepared bank command from the item window's bank button is no icon: the dialog keeps
// the icon it shows.
TEST_F(ValueIconDialog, TheItemWindowsBankCommandIsNoAnswer)
{
    Entry(V) = "Licznik=5";
    program({V});
    TValueIconForm::ChooseIcon() = [](int) { return static_cast<int>(PreparedDragTag); };
    ValueIconForm().AnswerForTest = [](TValueIconForm &f) {
        f.KindButtons[1]->OnRightClick();
        EXPECT_EQ(f.NameEdit->text(), QStringLiteral("Licznik"));
        EXPECT_EQ(f.ValueEdits[0]->text(), QStringLiteral("5"));
        f.CancelButton->click();
    };
    EXPECT_FALSE(EditVariableDefinition(0));
    TValueIconForm::ChooseIcon() = nullptr;
    EXPECT_EQ(cells(), (std::vector<TIconCode>{V}));
}

// A click in the kind group gives it the keyboard: its caption turns bold, the arrows move
// through the kinds and letters type nothing.
TEST_F(ValueIconDialog, TheKindGroupTakesTheKeyboard)
{
    Entry(V) = "Licznik=5";
    program({V});
    ValueIconForm().AnswerForTest = [](TValueIconForm &f) {
        // QApplication::focusWidget() is null while no window of the application is active, and
        // the keys below go to whatever it returns.
        QApplication::setActiveWindow(&f);
        QTest::mouseClick(f.KindGroup, Qt::LeftButton, {}, QPoint(80, 218));
        EXPECT_EQ(QApplication::focusWidget(), f.KeyFocusEdit);
        EXPECT_TRUE(f.KindGroup->font().bold());
        // The buttons stand in rows of three: from global integer at index 4, Right leads to 5 and
        // Down from there to 8.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_TRUE(f.KindButtons[5]->Down()) << "local integer, right of global integer";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_TRUE(f.KindButtons[8]->Down()) << "local real below it";
        Grab(f, "value_icon_dialog_kind_keys");
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
        EXPECT_EQ(f.NameEdit->text(), QStringLiteral("Licznik"));
        EXPECT_TRUE(f.KeyFocusEdit->text().isEmpty());
        f.NameEdit->setFocus();
        EXPECT_FALSE(f.KindGroup->font().bold());
        f.CancelButton->click();
    };
    EXPECT_FALSE(EditVariableDefinition(0));
}

// The old value is shown for icons that have one: not for locals, and not for indexed icons.
TEST_F(ValueIconDialog, TheOldValueShowsOnlyForIconsWithAnInitialValue)
{
    struct Case {
        TIconCode code;
        bool shown;
    };
    for (const Case c : {Case{V, true}, Case{L, false}, Case{203121, false}, Case{203120, false}}) {
        SCOPED_TRACE(c.code);
        Entry(c.code) = "Tab=7";
        program({c.code});
        bool shown = true;
        ValueIconForm().AnswerForTest = [&](TValueIconForm &f) {
            // isVisible() is true only while the window itself is shown, so it has to be read
            // before Cancel closes the form.
            shown = f.OldValueLabel->isVisible();
            f.CancelButton->click();
        };
        EditVariableDefinition(0);
        EXPECT_EQ(shown, c.shown);
    }
}

// A predefined variable whose initial value is taken away shows its own picture, the plain
// one of its bank's sheet.
TEST_F(ValueIconDialog, APredefinedVariableShowsItsOwnPicture)
{
    constexpr TIconCode X = 203136;
    Entry(X) = "X=5";
    program({X});
    QImage shown;
    ValueIconForm().AnswerForTest = [&](TValueIconForm &f) {
        f.ValueEdits[0]->selectAll();
        QTest::keyClick(f.ValueEdits[0], Qt::Key_Backspace);
        EXPECT_TRUE(f.ValueEdits[0]->text().isEmpty());
        shown = f.NewIconButton->Glyph();
        f.CancelButton->click();
    };
    EditVariableDefinition(0);
    const TRaster sheet = LoadPaletteBitmap(ShortString("BNKEX3BITMAP"));
    ASSERT_FALSE(sheet.isNull());
    const QPoint cell = CommandCellOrigin(136);
    ASSERT_FALSE(shown.isNull());
    int differing = 0;
    // Samples every second pixel, 17 across and 12 down, against the same place in sheet cell 136.
    // The mask drops the alpha byte, so only colour counts; each mismatch adds 1.
    for (int y = 3; y < 26; y += 2)
        for (int x = 3; x < 36; x += 2)
            differing += (shown.pixel(x, y) & 0xFFFFFF) != (sheet.pixel(cell.x() + x, cell.y() + y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
}

TEST_F(ValueIconDialog, NothingOpensWithoutAPersonToAnswer)
{
    // Takes the place of the fixture's scripted host. With nobody to answer, the call returns
    // false and, unlike a cancelled dialog, keeps the placeholder.
    TUnattendedHost unattended;
    TScopedHost installed(unattended);
    program({Properties});
    EXPECT_FALSE(EditVariableDefinition(0));
    EXPECT_EQ(cells(), (std::vector<TIconCode>{Properties}));
}

TEST_F(ValueIconDialog, CharacterTableShowsEveryCode)
{
    TCharacterTableForm &form = CharacterTableForm();
    form.ShowTable();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tablica znaków i ich kodów"));
    // Columns hold 32 codes each, so a code is column times 32 plus row: 2 * 32 + 1 is 65 and 7 *
    // 32 + 26 is 250.
    EXPECT_EQ(form.Grid->item(1, 2)->text(), QStringLiteral("A = 65"));
    EXPECT_EQ(form.Grid->item(0, 2)->text(), QStringLiteral("@ = 64"));
    EXPECT_EQ(form.Grid->item(26, 7)->text(), QStringLiteral("ú = 250"));
    EXPECT_EQ(form.size(), QSize(458, 484));
    Grab(form, "character_table_dialog");
    form.hide();
}

} // namespace
