#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/shared_helpers.h"
#include "core/ui_text.h"
#include "language/argument_text.h"
#include "language/describer.h"
#include "language/evaluation_errors.h"
#include "language/operand_reader.h"
#include "language/scanner.h"
#include "language/stack_guard.h"
#include "core/token_state.h"
#include "language/value_reader.h"
#include "language/value_text.h"
#include "operand_reader_double.h"
#include "platform/codepage.h"
#include "platform/locale_settings.h"
#include "support/program_builder.h"
#include "language_fixture.h"

namespace tamrie {
namespace {

// The thousands of a code are the group and the rest is the number within it, so 203001 is entry
// (203, 1), which the fixture names "x".
constexpr TIconCode VarX = 203001, VarY = 203002;

struct ValueTextTest : LanguageFixture {
    ValueTextTest()
    {
        Document().IconNames.entry(203, 1).text = "x";
        Document().IconNames.entry(203, 2).text = "y";
    }

    // Reads the value at 0 with ReadValueAt and renders it.
    std::string ReadAndRender(const std::vector<TIconCode> &codes)
    {
        Install(codes);
        // The read leaves a constant's number in ScanValue, which the rendering below needs
        // together with the kind.
        const TValueKind kind = ReadValueAt(false);
        ShortString text;
        RenderExpressionText(text, kind, 0, TokenState().ScanValue);
        return Utf8(text);
    }
};

TEST_F(ValueTextTest, ReadValueAt_CommandIsNoValue)
{
    Install({CmdStep, DigitIcon(1)});
    // A leftover number shows that the read resets ScanValue to 0 even when it finds no value. The
    // position stays on the command.
    TokenState().ScanValue = 5;
    EXPECT_EQ(ReadValueAt(false), KindNone);
    EXPECT_EQ(TokenState().ScanPos, 0);
    EXPECT_EQ(TokenState().ScanValue, 0);
}

// Digits join into one number, 1 and 2 giving 12, and ScanPos is left on the last digit, not after
// it. With a time part behind them the same digits are no longer a constant, so the kind becomes
// KindRunTime.
TEST_F(ValueTextTest, ClassifyValueAt_DigitsAreANumberUnlessATimePartFollows)
{
    Install({DigitIcon(1), DigitIcon(2), CmdStep});
    EXPECT_EQ(ClassifyValueAt(), KindInteger);
    EXPECT_EQ(TokenState().ScanValue, 12);
    EXPECT_EQ(TokenState().ScanPos, 1);

    Install({DigitIcon(1), DigitIcon(2), TimeOf, DigitIcon(3), CmdStep});
    EXPECT_EQ(ClassifyValueAt(), KindRunTime);
}

// Classifying must not disturb a running program, so the reader's position and item count have to
// come back unchanged.
TEST_F(ValueTextTest, ClassifyValueAt_RunPositionIsRestored)
{
    Install({DigitIcon(4), CmdStep});
    reader.pos = 77;
    reader.itemsLeft = 5;
    EXPECT_EQ(ClassifyValueAt(), KindInteger);
    EXPECT_EQ(reader.pos, 77);
    EXPECT_EQ(reader.itemsLeft, 5);
}

struct ClassifyCase {
    std::vector<TIconCode> codes;
    TValueKind kind;
    // Index of the value's last icon. With -1 the position is not checked.
    int32_t lastPos;
};

TEST_F(ValueTextTest, ClassifyValueAt_WalksOverTheWholeValue)
{
    // One operand is walked over, not the operator behind it: a variable before a plus ends at 0.
    // In the index list the opening bracket is at 1 and the closing one at 5, so the value ends at
    // 5. A list left open is bad, but 203121 without a list is accepted. ObjectCellX needs an
    // object after it and is bad when a command follows.
    const std::vector<ClassifyCase> cases = {
        {{VarX, PlusOp}, KindRunTime, 0},
        {{203120, DigitIcon(5), PlusOp}, KindRunTime, 1},
        {{203121, IndexOpen, DigitIcon(1), CommaSeparator, DigitIcon(2), IndexClose, PlusOp}, KindRunTime, 5},
        {{203121, IndexOpen, DigitIcon(1), CommaSeparator, DigitIcon(2)}, KindBad, -1},
        {{203121, PlusOp}, KindRunTime, 0},
        {{Heap, DigitIcon(3), CmdStep}, KindRunTime, 1},
        {{TamriesDirection, TamriesX, CmdStep}, KindRunTime, 1},
        {{ObjectCellX, CmdTamrie, CmdStep}, KindRunTime, 1},
        {{ObjectCellX, CmdStep}, KindBad, 0},
        {{ObjectCellX, AniIDDef, DigitIcon(2), CmdStep}, KindRunTime, 2},
        {{FceFunctionSet, DigitIcon(1), CmdStep}, KindRunTime, 1},
        {{FceFunctionSet, ParenOpen, DigitIcon(1), CmdStep}, KindBad, -1},
        {{202003, CmdStep}, KindRunTime, 0},
        {{Time, DigitIcon(1), DigitIcon(2), CmdStep}, KindRunTime, 2},
        {{Time, ParenOpen, DigitIcon(1), CmdStep}, KindBad, -1},
        {{Time, DigitIcon(1), CommaSeparator, DigitIcon(7), CmdStep}, KindRunTime, 3},
        {{AnimatedItemX, VarX, CmdStep}, KindRunTime, 1},
        {{AnimatedItemX, CmdStep}, KindRunTime, 0},
        {{TimeOf, DigitIcon(3), CommaSeparator, Files, CmdStep}, KindRunTime, 3},
    };
    for (const ClassifyCase &c : cases) {
        Install(c.codes);
        EXPECT_EQ(ClassifyValueAt(), c.kind) << c.codes[0];
        if (c.lastPos >= 0) {
            EXPECT_EQ(TokenState().ScanPos, c.lastPos) << c.codes[0];
        }
    }
}

// Constants are cut towards zero, 7.9 to "7" and -3.5 to "-3", and KindNone is written as a number
// too. 8589934592 is 2^33, so the whole part must not pass through a 32-bit integer.
TEST_F(ValueTextTest, RenderExpressionText_ConstantsAndBadValues)
{
    Install({CmdStep, CmdStep, CmdStep}, 2);
    ShortString text;
    RenderExpressionText(text, KindInteger, 0, 7.9);
    EXPECT_EQ(text, "7");
    RenderExpressionText(text, KindNone, 0, -3.5);
    EXPECT_EQ(text, "-3");
    RenderExpressionText(text, KindInteger, 0, 8589934592.0);
    EXPECT_EQ(text, "8589934592");
    RenderExpressionText(text, KindReal, 0, 2.5);
    EXPECT_EQ(text, RealToText(2.5));
    // Nothing rendered so far was bad. The KindBad call below records position 2, where the scan
    // stands, and not the start position 0 passed to it.
    EXPECT_EQ(TokenState().FirstBadPos, -1);
    RenderExpressionText(text, KindBad, 0, 0);
    EXPECT_EQ(text, "???");
    EXPECT_EQ(TokenState().FirstBadPos, 2);
    EXPECT_EQ(TokenState().ScanPos, 2);
}

TEST_F(ValueTextTest, RenderExpressionText_FoldedConstantOfManyDigitsKeepsItsValue)
{
    // 4294967296 * 4 folds to 2^34, beyond 32 bits.
    ProgramBuilder b;
    b.number(4294967296LL).add({TimesOp, DigitIcon(4), CmdStep}).install();
    TokenState().ScanPos = 0;
    const TValueKind kind = ReadValueAt(false);
    ShortString text;
    RenderExpressionText(text, kind, 0, TokenState().ScanValue);
    EXPECT_EQ(text, "17179869184");
}

struct RenderCase {
    std::vector<TIconCode> codes;
    std::string text;
};

TEST_F(ValueTextTest, RenderExpressionText_IconByIcon)
{
    // Spaces at the ends of a text belong to the wording and are compared exactly. What follows an
    // icon can change its words: TamriesDirection alone is a direction, but with TamriesY it
    // becomes "Y przed Tamriem". A selector without a word of its own keeps the general word and
    // shows its digit, as in " czas 7".
    const std::vector<RenderCase> cases = {
        {{VarX, PlusOp, DigitIcon(2), CmdStep}, "x + 2"},
        {{VarX, CmdAnd, VarY, CmdStep}, "x &&&& y"},
        {{RandomNumber, CmdStep}, " liczba losowa "},
        {{TamriesX, CmdStep}, " Tamriego X "},
        {{TamriesDirection, TamriesY, CmdStep}, "Y przed Tamriem"},
        {{TamriesDirection, CmdStep}, " kierunek Tamriego "},
        {{MouseX, MouseLeftButton, CmdStep}, " x myszy, kiedy lewy przycisk naciśnięty "},
        {{KbdAscii, CmdStep}, " kod znaku "},
        {{Heap, DigitIcon(3), CmdStep}, "stos 3 "},
        {{203120, ParenOpen, DigitIcon(1), PlusOp, VarY, ParenClose, CmdStep}, "[(1 + y)]"},
        {{203121, IndexOpen, DigitIcon(1), CommaSeparator, DigitIcon(2), IndexClose, CmdStep}, "[1,2]"},
        {{Time, DigitIcon(1), CmdStep}, " godziny "},
        {{Date, DigitIcon(0), CmdStep}, " data "},
        {{Time, DigitIcon(7), CmdStep}, " czas 7"},
        {{Time, DigitIcon(3), CommaSeparator, Files, CmdStep}, " sekundy , "},
        // Values whose arguments a describer words.
        {{NumberOfObject, CmdTransparent, CmdStep}, " przezroczysty kolor "},
        {{CmdDelta, CmdStep}, " najbliższego przedmiotu przed Tamriem "},
        {{Stopwatch, CmdStep}, " czas  na stoperze "},
        {{DateTime, CmdStep}, "data i czas "},
        // A count before a folder chain counts what the chain ends on: the sub-folders of its
        // last folder, however many folders it names, or the items of the file it ends on.
        {{FileCount, Folders, DigitIcon(1), Folders, DigitIcon(2), CmdStep}, "liczba podfolderów 1, 2"},
        {{FileCount, Folders, DigitIcon(1), Files, DigitIcon(2), CmdStep}, "liczba rzeczy w pliku 1, plik 2"},
        // A condition inside an expression is described, not only stepped over.
        {{DigitIcon(1), PlusOp, MediaWave, CmdStep}, "1 +  dźwięk WAVE gra "},
    };
    for (const RenderCase &c : cases) {
        // With an empty name, icon 203121 renders as its index list alone, "[1,2]".
        Document().IconNames.entry(203, 121).text = "";
        EXPECT_EQ(ReadAndRender(c.codes), c.text) << c.codes[0];
    }
}

// The first row holds five icons before the command, so its exclusive end is 5. A date takes up to
// three parts and may be followed by a time, but a time cannot be followed by a date. A time takes
// up to four parts, so the fourth TimeOf in the last but one row is left over. The last part may
// be an expression, as in "1:x + 1".
TEST_F(ValueTextTest, ComposedTimesAndDates_EndAndRenderWhereTheInterpreterEndsThem)
{
    TCurrent<TLocaleSettings>::Scoped locale;
    LocaleSettings().TimeSeparator = ':';
    LocaleSettings().DateSeparator = '.';
    struct Case {
        std::vector<TIconCode> codes;
        std::string text; // "???" for a bad value
        int32_t end;      // where the rendered value ends (exclusive)
    } cases[] = {
        {{DigitIcon(1), DigitIcon(2), TimeOf, DigitIcon(3), DigitIcon(0), CmdStep}, "12:30", 5},
        {{DigitIcon(1), DigitIcon(3), TimeOf, DigitIcon(5), TimeOf, DigitIcon(7), ParenClose}, "13:5:7", 6},
        {{DigitIcon(2), DateOf, DigitIcon(3), DateOf, DigitIcon(0), CmdStep}, "2.3.0", 5},
        {{DigitIcon(2), DateOf, DigitIcon(3), DateOf, DigitIcon(0), TimeOf, DigitIcon(6), TimeOf, DigitIcon(1), CmdStep},
         "2.3.0:6:1", 9},
        {{DigitIcon(1), TimeOf, VarX, PlusOp, DigitIcon(1), CmdStep}, "1:x + 1", 5},
        // Between a date and a time the date-time icon is their separator.
        {{DigitIcon(2), DateOf, DigitIcon(3), DateTime, DigitIcon(6), TimeOf, DigitIcon(1), CmdStep}, "2.3-6:1", 7},
        // The icon after the last part a value can take is left over: a bad value.
        {{DigitIcon(2), DateOf, DigitIcon(3), DateOf, DigitIcon(5), DateOf, CmdStep}, "???", 5},
        {{DigitIcon(1), TimeOf, DigitIcon(2), TimeOf, DigitIcon(3), TimeOf, DigitIcon(4), TimeOf, CmdStep}, "???", 7},
        {{DigitIcon(1), TimeOf, DigitIcon(2), DateOf, CmdStep}, "???", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.codes));
        Install(c.codes);
        ScanIcon();
        const TValueKind kind = ReadValueAt(false);
        EXPECT_EQ(kind == KindBad, c.text == "???");
        // A bad value is neither rendered nor checked for its end.
        if (kind != KindBad) {
            EXPECT_EQ(TokenState().ScanPos, c.end);
            ShortString text;
            RenderExpressionText(text, kind, 0, TokenState().ScanValue);
            EXPECT_EQ(Utf8(text), c.text);
        }
    }
}

TEST_F(ValueTextTest, RenderExpressionText_UnclosedIndexListIsBad)
{
    Install({203121, IndexOpen, DigitIcon(1), CmdStep});
    ShortString text;
    ValueIconNameText(text, 203121);
    EXPECT_EQ(text, "[???]");
    EXPECT_GE(TokenState().FirstBadPos, 0);
}

TEST_F(ValueTextTest, StackGuard_StopsReadingAndRendering)
{
    Install({VarX, PlusOp, DigitIcon(2), CmdStep});
    // With the depth at its limit, a variable that would otherwise be read gives KindNone, and
    // rendering empties the text instead of leaving "old" in it.
    StackBudget().Depth = StackBudget().Limit;
    EXPECT_EQ(ReadValueAt(false), KindNone);
    TokenState().ScanPos = 3;
    ShortString text("old");
    RenderExpressionText(text, KindRunTime, 0, 0);
    EXPECT_TRUE(text.empty());
    // The depth is put back so that the used-up budget is not carried beyond this test. The checks
    // above are EXPECTs, which go on after a failure. An ASSERT there could skip this line.
    StackBudget().Depth = 0;
}

TEST_F(ValueTextTest, RealFunctionText_SelectorNamesTheFunction)
{
    struct Case {
        std::vector<TIconCode> codes;
        std::string text;
        bool bad;
    };
    const std::vector<Case> cases = {
        {{FceFunctionSet, DigitIcon(1), CmdStep}, "część ułamkowa ()", false},
        {{FceFunctionSet, DigitIcon(1), DigitIcon(1), CmdStep}, "??? ()", true},
        {{FceFunctionSet, ParenOpen, DigitIcon(9), CommaSeparator, DigitIcon(3), ParenClose, CmdStep},
         "ustawienie zaokrąglania (.000)", false},
        {{FceFunctionSet, ParenOpen, DigitIcon(4), CommaSeparator, VarX, ParenClose, CmdStep},
         "zaokrąglenie (x)", false},
        {{FceFunctionSet, CmdTamrie, CmdStep}, " stan Tamriego ", false},
    };
    for (const Case &c : cases) {
        Install(c.codes);
        ShortString text;
        // The kind is KindRunTime even for the unknown function. The error shows in FirstBadPos
        // and in the text.
        EXPECT_EQ(RealFunctionText(text, true), KindRunTime);
        EXPECT_EQ(Utf8(text), c.text);
        EXPECT_EQ(TokenState().FirstBadPos >= 0, c.bad) << c.text;
    }
}

TEST_F(ValueTextTest, CommandNameText_NamesKeysWordsAndVariables)
{
    struct Case {
        TIconCode code;
        std::string text;
    };
    // Rows that fetch their text from GetUiText, GetCommandWord or GetKeyName check which entry is
    // picked, not its wording. The step command is spelled out, and is converted because the text
    // holds CP1250 bytes.
    const std::vector<Case> cases = {
        {SelectedBlockTag, " przedmiot 200150"}, // a word without a text of its own shows its number
        {CmdStep, Utf8ToCp1250("idź jedno pole do przodu")},
        {CellX, GetUiText(429).str()},
        {MediaWave, GetCommandWord(301).str()},
        {BlockClose, GetCommandWord(294).str()},
        {201001, GetKeyName(0).str()},
        {MouseLeftButton, GetKeyName(75).str()},
        {CmdKey, GetKeyName(69).str()},
        {VarX, "x"},
    };
    for (const Case &c : cases) {
        Install({c.code, CmdStep});
        // CommandNameText is given no code, so the icon it names has to be scanned first.
        ScanIcon();
        ShortString text;
        CommandNameText(text);
        EXPECT_EQ(text.str(), c.text) << c.code;
    }
}

// Kind 0 counts as numeric, as do 4 to 16 without 8. Running on to 39 makes sure that higher
// numbers are refused.
TEST(NumericKinds, HoldsTheKindsThatCarryANumber)
{
    for (int kind = 0; kind < 40; ++kind) {
        const bool expected = kind == 0 || (kind >= 4 && kind <= 16 && kind != 8);
        EXPECT_EQ(NumericKinds(static_cast<TValueKind>(kind)), expected) << kind;
    }
}

} // namespace
} // namespace tamrie
