/*
 * Checks the helpers that find rows, indentation and blocks in the program, split hint and menu
 * texts, and decide whether a layout point is in view. Most tests install a small program and ask
 * about cell indexes; the block tests share one indented program and address it by line number
 * through LineFirst and LineLast.
 */
#include <gtest/gtest.h>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "core/text_table.h"
#include "editor/editor_helpers.h"
#include "platform/key_codes.h"
#include "support/editor_fixture.h"

using namespace tamrie;

namespace {

using EditorHelpers = test::EditorFixture;

constexpr TIconCode A = CmdStep, E = EndOfLine, S = EmptyField;

// Lines indented 0, 1, 2, 2, 1, 0 (A to F), each one command and a break.
void IndentedLines()
{
    ProgramBuilder b;
    for (int indent : {0, 1, 2, 2, 1, 0}) {
        for (int i = 0; i < indent; ++i)
            b.add(S);
        b.add({A, E});
    }
    b.install();
}

// The first and last cell of line n (0 = A) of IndentedLines.
int LineFirst(int n)
{
    // A line is its indent plus two cells, so the widths 2, 3, 4, 4, 3, 2 give these starts and 18
    // cells in all. The starts and the 18 must follow any change to the indents in IndentedLines.
    const int starts[] = {0, 2, 5, 9, 13, 16};
    return starts[n];
}
int LineLast(int n) { return (n == 5 ? 18 : LineFirst(n + 1)) - 1; }

struct BlockCase {
    const char *what;
    int clickedLine;
    int selectedFrom, selectedTo; // lines, -1 for none
    int first, last;              // lines
};

TEST_F(EditorHelpers, DoubleClicksWidenTheBlockByIndentation)
{
    // The result depends on the clicked line and on the block already selected, so each row starts
    // from the block the previous click would have left.
    const BlockCase cases[] = {
        {"B selects B and its deeper body", 1, -1, -1, 1, 3},
        {"again B widens to the run indented at least as deep", 1, 1, 3, 1, 4},
        {"a third time takes the line above", 1, 1, 4, 0, 4},
        {"C selects C and D", 2, -1, -1, 2, 3},
        {"again C takes the line above", 2, 2, 3, 1, 3},
    };
    for (const BlockCase &c : cases) {
        IndentedLines();
        // LineLast is the break cell itself, while a selection ends one past its last cell.
        if (c.selectedFrom >= 0)
            select(LineFirst(c.selectedFrom), LineLast(c.selectedTo) + 1);
        else
            select(0, 0);
        int first = 0, last = 0;
        BlockRangeByIndent(LineFirst(c.clickedLine) + 1, first, last);
        EXPECT_EQ(first, LineFirst(c.first)) << c.what;
        EXPECT_EQ(last, LineLast(c.last)) << c.what;
    }
}

TEST_F(EditorHelpers, BlockOutsideTheProgram_IsNone)
{
    IndentedLines();
    // Both start at 0, so the helper has to write them itself: a first cell beyond the last means
    // no block.
    int first = 0, last = 0;
    BlockRangeByIndent(99, first, last);
    EXPECT_GT(first, last);
}

TEST_F(EditorHelpers, LinesAndIndentation)
{
    program({S, S, A, E, A, E});
    EXPECT_EQ(LineStartOf(2), 0);
    EXPECT_EQ(LineStartOf(5), 4);
    EXPECT_EQ(LineEndOf(0), 3);
    // An index past the end is held to the last cell for the line end, and gives indentation 0
    // below.
    EXPECT_EQ(LineEndOf(99), 5);
    EXPECT_EQ(LineIndent(0), 2);
    EXPECT_EQ(LineIndent(4), 0);
    EXPECT_EQ(LineIndent(99), 0);
}

TEST_F(EditorHelpers, EmptyFieldsBecomeEmptyComments)
{
    program({LineSplit, S, S, A});
    // Conversion starts at cell 1 and stops at the first cell that is not an empty field. Every
    // converted field gets its own text key.
    EmptyFieldsToComments(1);
    EXPECT_TRUE(IsCommentCode(ProgramBuffer()[1]));
    EXPECT_TRUE(IsCommentCode(ProgramBuffer()[2]));
    EXPECT_NE(ProgramBuffer()[1], ProgramBuffer()[2]);
    EXPECT_EQ(ProgramBuffer()[3], A);
}

TEST_F(EditorHelpers, TabTexts)
{
    // Without a tab the whole text counts as the part after it.
    EXPECT_EQ(TextBeforeTab(ShortString("abc")).str(), "");
    EXPECT_EQ(TextAfterTab(ShortString("abc")).str(), "abc");
    EXPECT_EQ(TextBeforeTab(ShortString("1:2\tkrok")).str(), "1:2");
    EXPECT_EQ(TextAfterTab(ShortString("1:2\tkrok")).str(), "krok");
    EXPECT_EQ(LineColumnText(12, 3).str(), "12:3");
}

TEST_F(EditorHelpers, AcceleratorChar)
{
    EXPECT_EQ(AcceleratorChar(ShortString("&Zapisz")), 'Z');
    EXPECT_EQ(AcceleratorChar(ShortString("Wybierz wsz&ystko")), 'Y');
    // An ampersand at the end has no letter after it, so it gives -1 like a text without one.
    EXPECT_EQ(AcceleratorChar(ShortString("Koniec&")), -1);
    EXPECT_EQ(AcceleratorChar(ShortString("&")), -1);
    EXPECT_EQ(AcceleratorChar(ShortString("")), -1);
    EXPECT_EQ(AcceleratorChar(ShortString("bez")), -1);
}

TEST_F(EditorHelpers, LayoutPointVisibility)
{
    UpdateVisibleCells(390, 174);
    EXPECT_TRUE(IsLayoutPointVisible(QPoint(0, 0)));
    // A point needs more than a full 39 by 29 cell up to the right and bottom edges: x 350 passes
    // and 351 fails, y 144 passes and 145 fails.
    EXPECT_TRUE(IsLayoutPointVisible(QPoint(390 - 40, 174 - 30)));
    EXPECT_FALSE(IsLayoutPointVisible(QPoint(390 - 39, 0)));
    EXPECT_FALSE(IsLayoutPointVisible(QPoint(0, 174 - 29)));
    // With two columns scrolled off, x 39 belongs to column 1 and is hidden on the left.
    ProgramViewState().LeftColumn = 2;
    EXPECT_FALSE(IsLayoutPointVisible(QPoint(39, 0)));
}

} // namespace

TEST(IsKeyDown, NothingIsHeldInATest_AndOtherKeysReadAsUp)
{
    for (int key : std::initializer_list<int>{tamrie::VK_SHIFT, tamrie::VK_CONTROL, tamrie::VK_MENU, tamrie::VK_LBUTTON, tamrie::VK_RBUTTON,
                    tamrie::VK_MBUTTON, tamrie::VK_SPACE, 0})
        EXPECT_FALSE(tamrie::IsKeyDown(key)) << key;
}
