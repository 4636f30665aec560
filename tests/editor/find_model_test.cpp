/*
 * Checks the search and replace logic on a program held as a list of cells, without its window.
 * The tests fill the program and a find state, call FindNext or ReplaceAll, then compare the
 * cells, the current match and the undo history. SearchFrom is tested as a bare search from a
 * given cell; FindNext adds the starting point, the question whether to go on from the other end
 * and the messages. Message boxes and the wrap question are answered by scripted objects, so an
 * answer must be queued before the call that asks.
 */
#include "editor/find_model.h"

#include <gtest/gtest.h>

#include "core/command_codes.h"
#include "core/interfaces/main_window_services.h"
#include "support/editor_fixture.h"
#include "support/scripted_host.h"
#include "support/wrap_answers.h"

namespace tamrie::test {
namespace {

TCodePattern Pattern(std::initializer_list<TIconCode> codes)
{
    TCodePattern p;
    for (TIconCode c : codes)
        p.Codes[static_cast<size_t>(p.Count++)] = c;
    return p;
}

// Each installer is declared after the object it refers to, so it is destroyed first and the slot
// never points at a dead host or answerer.
struct FindModelTest : EditorFixture {
    TCurrent<TFindState>::Scoped find;
    ScriptedHost host;
    TScopedHost hostInstalled{host};
    WrapAnswers wrap;
    MainWindowServicesSlot::Scoped wrapInstalled{wrap};
};

struct SearchCase {
    const char *name;
    std::vector<TIconCode> program;
    std::vector<TIconCode> pattern;
    int32_t start;
    bool forwards;
    int32_t hit;
};

TEST_F(FindModelTest, SequenceSearchTable)
{
    // Backwards, the whole occurrence has to lie at or before start: from 3 the pair at 2 and 3
    // counts, from 2 it would reach cell 3, so the pair at 0 is the hit. The result is the first
    // cell of the occurrence in both directions, or -1. In the partial match, cell 0 fits the
    // first code but cell 1 not the second; the search has to try again from 1, not from 2.
    const SearchCase cases[] = {
        {"forwards from 0", {CmdStep, CmdLeft, CmdStep, CmdLeft}, {CmdStep, CmdLeft}, 0, true, 0},
        {"forwards past the first", {CmdStep, CmdLeft, CmdStep, CmdLeft}, {CmdStep, CmdLeft}, 1, true, 2},
        {"backwards gives the lowest cell", {CmdStep, CmdLeft, CmdStep, CmdLeft}, {CmdStep, CmdLeft}, 3, false, 2},
        {"backwards needs the whole occurrence before start", {CmdStep, CmdLeft, CmdStep, CmdLeft}, {CmdStep, CmdLeft}, 2, false, 0},
        {"restart after a partial match", {CmdStep, CmdStep, CmdLeft}, {CmdStep, CmdLeft}, 0, true, 1},
        {"longer than the program", {CmdStep}, {CmdStep, CmdStep}, 0, true, -1},
        {"start before the program", {CmdStep}, {CmdStep}, -1, true, -1},
        {"start past the end backwards", {CmdStep}, {CmdStep}, 1, false, -1},
        {"no occurrence", {CmdStep, CmdLeft}, {CmdRight}, 0, true, -1},
    };
    for (const SearchCase &c : cases) {
        ProgramBuilder b;
        for (TIconCode code : c.program)
            b.add(code);
        program(b);
        TCodePattern pat;
        for (TIconCode code : c.pattern)
            pat.Codes[static_cast<size_t>(pat.Count++)] = code;
        EXPECT_EQ(SearchFrom(ProgramBuffer(), pat, {}, c.start, c.forwards), c.hit) << c.name;
    }
}

TEST_F(FindModelTest, CommentsAndLiteralsMatchByTextAndKind)
{
    // The leading quote of the literal is its kind mark, so all but the last element have the text
    // ala and cell 1 can differ from cell 0 by kind alone.
    program(ProgramBuilder().comment("ala").literal("\"ala").comment("ala").comment("Ala"));
    const std::vector<TIconCode> c = cells();
    EXPECT_TRUE(CellsMatch(ProgramBuffer(), c[0], c[2])) << "two comments with the same text";
    EXPECT_FALSE(CellsMatch(ProgramBuffer(), c[0], c[1])) << "a comment never equals a literal";
    EXPECT_FALSE(CellsMatch(ProgramBuffer(), c[0], c[3])) << "case counts";
    EXPECT_FALSE(CellsMatch(ProgramBuffer(), c[0], CmdStep));
    EXPECT_EQ(SearchFrom(ProgramBuffer(), Pattern({c[2]}), {}, 1, true), 2);
}

TEST_F(FindModelTest, TextSearchLooksIntoCommentsAndLiteralsIgnoringCase)
{
    // The Polish letters are stored as single bytes while the search text is Unicode, so a hit on
    // cell 2 needs the conversion as well. The last literal has a quote behind its kind mark,
    // which makes that quote real text.
    program(ProgramBuilder().add(CmdStep).literal("\"kot").comment("\xAF\xF3\xB3w idzie").literal("\"\"x"));
    EXPECT_EQ(SearchFrom(ProgramBuffer(), {}, QStringLiteral("KOT"), 0, true), 1);
    EXPECT_EQ(SearchFrom(ProgramBuffer(), {}, QString::fromUtf8("żółw"), 0, true), 2);
    // The literal's kind mark is not part of its text.
    EXPECT_EQ(SearchFrom(ProgramBuffer(), {}, QStringLiteral("\""), 0, true), 3);
    EXPECT_EQ(SearchFrom(ProgramBuffer(), {}, QStringLiteral("kot"), 3, false), 1);
}

TEST_F(FindModelTest, OpenWithSelectionStartsBeforeTheProgramAndAsksToWrap)
{
    program({CmdStep, CmdLeft, CmdStep});
    select(0, 1);
    OpenFindAt(*find, -1);
    // -2 stands before the program, so the first FindNext has to ask. After the yes it searches
    // from the top, finds cell 0 and selects it; the second call goes on from there to cell 2.
    EXPECT_EQ(find->LastPosition, -2);
    EXPECT_EQ(find->FindPattern.Count, 1);
    wrap.answers = {SaveChangesYes};
    EXPECT_EQ(FindNext(*find, false, false), TFindResult::Found);
    EXPECT_EQ(wrap.asked, 1);
    EXPECT_EQ(find->CurrentMatch, 0);
    EXPECT_EQ(selection(), std::make_pair(0, 1));
    EXPECT_EQ(FindNext(*find, false, false), TFindResult::Found);
    EXPECT_EQ(find->CurrentMatch, 2);
}

TEST_F(FindModelTest, ReverseSearchesBackOnceAndKeepsTheDirection)
{
    program({CmdStep, CmdLeft, CmdStep, CmdLeft});
    find->FindPattern = Pattern({CmdStep});
    find->Origin = TFindOrigin::LastOccurrence;
    find->LastPosition = 3;
    // The second argument turns the direction round for this call only: from 3 the search runs
    // back to 2.
    EXPECT_EQ(FindNext(*find, true, false), TFindResult::Found);
    EXPECT_EQ(find->CurrentMatch, 2);
    EXPECT_TRUE(find->Forwards);
    EXPECT_EQ(find->LastPosition, 2);
}

TEST_F(FindModelTest, MissFromTheStartReportsNotFound)
{
    program({CmdStep});
    find->FindPattern = Pattern({CmdLeft});
    host.answer(TMsgAnswer::Ok);
    // A search from the start has seen the whole program when it fails, so there is no wrap
    // question, just the message.
    EXPECT_EQ(FindNext(*find, false, false), TFindResult::NotFound);
    EXPECT_EQ(host.messageTexts().back(), QString::fromUtf8("Nie znaleziono tej sekwencji."));
    EXPECT_EQ(wrap.asked, 0);
}

TEST_F(FindModelTest, ReplaceLongerKeepsSearchingAfterTheInsertedCells)
{
    program({CmdStep, CmdLeft, CmdStep});
    find->FindPattern = Pattern({CmdStep});
    find->ReplacePattern = Pattern({CmdStep, CmdStep});
    find->ReplaceMode = true;
    ASSERT_EQ(FindNext(*find, false, false), TFindResult::Found);
    // The third argument replaces the standing match and then searches on. Cell 0 becomes two
    // CmdStep; the search has to go on behind them, otherwise it would find cell 1, which was just
    // inserted.
    ASSERT_EQ(FindNext(*find, false, true), TFindResult::Found);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{CmdStep, CmdStep, CmdLeft, CmdStep}));
    EXPECT_EQ(find->CurrentMatch, 3);
    EXPECT_TRUE(Document().ProgramModified);
    ProgramEditState().Undo.Undo();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{CmdStep, CmdLeft, CmdStep}));
}

TEST_F(FindModelTest, ReplaceAllAndOneUndoTakesItBack)
{
    for (bool forwards : {true, false}) {
        program({CmdStep, CmdLeft, CmdStep, CmdRight, CmdStep});
        *find = {};
        find->FindPattern = Pattern({CmdStep});
        find->ReplacePattern = Pattern({CmdLeft, CmdLeft, CmdLeft});
        find->Forwards = forwards;
        find->ReplaceMode = true;
        host.answer(TMsgAnswer::Ok);
        // Three of the five cells each become three: 5 - 3 + 9 = 11. The replacement holds no
        // CmdStep, so none may be left, whichever way the search runs.
        EXPECT_EQ(ReplaceAll(*find), 3);
        EXPECT_EQ(host.messageTexts().back(), QString::fromUtf8("Liczba zamienionych wystąpień: 3"));
        EXPECT_EQ(cells().size(), 11u);
        EXPECT_EQ(SearchFrom(ProgramBuffer(), Pattern({CmdStep}), {}, 0, true), -1);
        // A single Undo that takes the count down by one and restores the cells shows that the
        // three replacements form one step.
        const int32_t before = ProgramEditState().Undo.Count();
        ProgramEditState().Undo.Undo();
        EXPECT_EQ(ProgramEditState().Undo.Count(), before - 1);
        EXPECT_EQ(cells(), (std::vector<TIconCode>{CmdStep, CmdLeft, CmdStep, CmdRight, CmdStep})) << forwards;
    }
}

TEST_F(FindModelTest, ReplaceAllWithNothingFoundLeavesNoUndoStep)
{
    program({CmdStep});
    find->FindPattern = Pattern({CmdLeft});
    host.answer(TMsgAnswer::Ok);
    EXPECT_EQ(ReplaceAll(*find), 0);
    EXPECT_FALSE(ProgramEditState().Undo.CanUndo());
    EXPECT_EQ(host.messageTexts().back(), QString::fromUtf8("Liczba zamienionych wystąpień: 0"));
}

TEST_F(FindModelTest, ReplaceAllFromTheCurrentMatchOn)
{
    program({CmdStep, CmdLeft, CmdStep, CmdLeft, CmdStep});
    find->FindPattern = Pattern({CmdStep});
    find->ReplacePattern = Pattern({CmdRight});
    find->Origin = TFindOrigin::LastOccurrence;
    find->LastPosition = 1;
    ASSERT_EQ(FindNext(*find, false, false), TFindResult::Found);
    host.answer(TMsgAnswer::Ok);
    // FindNext stopped at cell 2, so cells 2 and 4 are replaced and cell 0 in front of them is
    // left.
    EXPECT_EQ(ReplaceAll(*find), 2);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{CmdStep, CmdLeft, CmdRight, CmdLeft, CmdRight}));
    EXPECT_EQ(find->LastPosition, 2) << "origin and last position come back";
}

TEST_F(FindModelTest, ReplacePastTheLimitIsRefusedWhole)
{
    ProgramBuilder b;
    // Two cells short of the limit, with CmdStep in every other cell: each replacement adds one
    // cell, so replacing all can't fit and has to leave the cells and the undo history as they
    // were.
    for (int i = 0; i < MaxProgramWords - 2; ++i)
        b.add(i % 2 ? CmdLeft : CmdStep);
    program(b);
    const std::vector<TIconCode> before = cells();
    find->FindPattern = Pattern({CmdStep});
    find->ReplacePattern = Pattern({CmdStep, CmdStep});
    find->ReplaceMode = true;
    host.answer(TMsgAnswer::Ok);
    EXPECT_EQ(ReplaceAll(*find), -1);
    EXPECT_EQ(cells(), before);
    EXPECT_FALSE(ProgramEditState().Undo.CanUndo());
    // One replacement still fits; the third would not.
    ASSERT_EQ(FindNext(*find, false, false), TFindResult::Found);
    ASSERT_EQ(FindNext(*find, false, true), TFindResult::Found);
    ASSERT_EQ(FindNext(*find, false, true), TFindResult::Found);
    EXPECT_EQ(ProgramBuffer().count, MaxProgramWords);
    host.answer(TMsgAnswer::Ok);
    EXPECT_EQ(FindNext(*find, false, true), TFindResult::TooLong);
    EXPECT_EQ(ProgramBuffer().count, MaxProgramWords);
}

TEST_F(FindModelTest, ReplaceAndAllActOnlyOnAMatchThatStillStands_AfterAnEditTheySearchAgain)
{
    struct Case {
        const char *name;
        bool all;
        std::vector<TIconCode> after;
    };
    const Case cases[] = {
        // The match at 1 was edited away; the replace searches and finds the next at 3.
        {"Replace", false, {CmdLeft, CmdLeft, CmdRight, CmdStep}},
        {"All", true, {CmdLeft, CmdLeft, CmdRight, CmdRight}},
    };
    for (const Case &c : cases) {
        program({CmdLeft, CmdStep, CmdRight, CmdStep});
        *find = {};
        find->FindPattern = Pattern({CmdStep});
        find->ReplacePattern = Pattern({CmdRight});
        find->ReplaceMode = true;
        ASSERT_EQ(FindNext(*find, false, false), TFindResult::Found) << c.name;
        ASSERT_EQ(find->CurrentMatch, 1) << c.name;
        // The child changes the found cell while the window is open.
        ProgramBuffer()[1] = CmdLeft;
        // The find state still holds 1 as its match after that edit, so both calls have to compare
        // the cell again before they replace.
        if (c.all) {
            host.answer(TMsgAnswer::Ok);
            EXPECT_EQ(ReplaceAll(*find), 1) << c.name;
        } else {
            EXPECT_EQ(FindNext(*find, false, true), TFindResult::Found) << c.name;
            EXPECT_EQ(find->CurrentMatch, 3) << c.name << ": found again, not yet replaced";
        }
        EXPECT_EQ(cells(), c.after) << c.name;
    }
}

TEST_F(FindModelTest, FromThisPageYesAtTheWrapGoesOnFromTheOtherEnd)
{
    for (bool forwards : {true, false}) {
        program({CmdStep, CmdLeft, CmdLeft, CmdLeft});
        *find = {};
        find->FindPattern = Pattern({forwards ? CmdStep : CmdLeft});
        find->Origin = TFindOrigin::ThisPage;
        find->Forwards = forwards;
        // Forwards, the search starts at cell 1 and CmdStep is only in cell 0. Backwards, it
        // starts at 0 and the CmdLeft cells lie behind it, so the hit after the wrap is the last
        // one, 3.
        ProgramViewState().TopCell = forwards ? 1 : 0;
        wrap.asked = 0;
        wrap.answers = {SaveChangesYes, SaveChangesYes};
        if (forwards) {
            EXPECT_EQ(FindNext(*find, false, false), TFindResult::Found);
            EXPECT_EQ(find->CurrentMatch, 0);
        } else {
            // Backwards from the page's first cell: the cell 0 is no CmdLeft, so the end.
            EXPECT_EQ(FindNext(*find, false, false), TFindResult::Found);
            EXPECT_EQ(find->CurrentMatch, 3);
        }
        EXPECT_EQ(wrap.asked, 1) << forwards << ": asked once";
    }
}

TEST_F(FindModelTest, LineAndColumn)
{
    program({CmdStep, CmdLeft, EndOfLine, CmdStep, HelperHeader, Digit(1)});
    int32_t column = -1, line = -1;
    ProgramLineAndColumn(0, column, line);
    EXPECT_EQ(std::make_pair(column, line), std::make_pair(0, 0));
    ProgramLineAndColumn(4, column, line);
    EXPECT_EQ(std::make_pair(column, line), std::make_pair(0, 2));
}

} // namespace
} // namespace tamrie::test
