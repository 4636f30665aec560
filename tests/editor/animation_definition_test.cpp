/*
 * Checks the way between the definition of an animated item, held as cells of the program, and the
 * preset the animator works on. ReadAnimationDefinition turns the cells inside the block into a
 * TSequence with its bank, number and cell range, and SequenceCommands turns a sequence back into
 * cells. ApplySequenceResult then writes an animator's result over that range, prepares it for a
 * drag, or refuses it. Program buffer, text table and undo are shared state, so cells have to be
 * read before the next program is installed. Item codes are bank * 1000 + item + 1: 5003 is item 2
 * of bank 5.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "core/document.h"
#include "core/interfaces/editor_state.h"
#include "core/text_table.h"
#include "editor/animation_definition.h"
#include "runtime/picture_options.h"
#include "support/editor_fixture.h"

namespace tamrie::test {
namespace {

// A literal compares by its text (fresh literals get fresh keys), everything else by code.
std::vector<std::string> Words(const std::vector<TIconCode> &codes)
{
    // The leading quote keeps a literal apart from a code with the same digits: the text 5003
    // becomes '5003, the item code stays 5003.
    std::vector<std::string> words;
    for (TIconCode c : codes)
        words.push_back(IsTextCode(c) ? "'" + std::string(TextTableEntry(TextKeyOf(c)).text.view())
                                      : std::to_string(c));
    return words;
}

// Both ends are included, as in First and Last of a definition. The cells come from the program
// installed at the moment of the call.
std::vector<TIconCode> Range(int32_t first, int32_t last)
{
    std::vector<TIconCode> cells;
    for (int32_t i = first; i <= last; ++i)
        cells.push_back(ProgramBuffer()[i]);
    return cells;
}

using AnimationDefinition = EditorFixture;

// Round trip: the cells written from the preset must equal the cells it was read from, in the same
// order and with the same literal texts.
TEST_F(AnimationDefinition, ADefinitionOpensAsAPresetAndIsWrittenBackUnchanged)
{
    struct Case {
        const char *name;
        std::function<void(ProgramBuilder &)> body;
    };
    // Leading zeros count, because literals compare as text: a time of 500 has to come back as
    // 0500 and a pixel position of 58 as 058. The bodies also list their commands in the order in
    // which SequenceCommands writes them.
    const Case cases[] = {
        {"items only", [](ProgramBuilder &b) { b.add({5003, 5007});
         }},
        {"time, style, repetitions, one part, transparency, play",
         [](ProgramBuilder &b) { b
             .add({5001, 5004, CmdAniTime})
             .literal("0500")
             .add({CmdAniStyle, CmdAniNumber})
             .literal("03")
             .add(CellX)
             .literal("04")
             .add(PixelY)
             .literal("058")
             .add(CmdAniVisibility)
             .literal("05")
             .add({CmdTransparent, ConstantIconCode(0), CmdAniPlay, MinusOp})
             .literal("07");
         }},
        {"start and end blocks",
         [](ProgramBuilder &b) { b
             .add({7010, 7012, CmdAniStart, CellX})
             .literal("01")
             .add(CmdAniTrail)
             .literal("02")
             .add({CmdAniEnd, PixelX})
             .literal("0200")
             .add(CmdAniPhase)
             .literal("03");
         }},
        {"only an end marker", [](ProgramBuilder &b) { b.add({1, 2, CmdAniVisibility}).literal("04").add({CmdAniEnd, CmdAniVisibility}).literal("09");
         }},
        {"a style turned off and a play without steps",
         [](ProgramBuilder &b) { b.add({3001, 3001, CmdAniStyle, ConstantIconCode(0), CmdAniPlay});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder whole;
        whole.add(AniIDDef).literal("02").add(BlockOpen);
        // A literal takes one cell, so AniIDDef, the number and BlockOpen fill cells 0 to 2.
        const size_t bodyStart = 3;
        c.body(whole);
        whole.add(BlockClose);
        program(whole);
        TAnimationDefinition d;
        ASSERT_TRUE(ReadAnimationDefinition(0, d));
        EXPECT_EQ(d.Number, 2);
        EXPECT_EQ(d.First, static_cast<int32_t>(bodyStart));
        // BlockClose is the cell at count - 1 and is not part of the range. With items only there
        // are 6 cells, so First is 3 and Last is 4.
        EXPECT_EQ(d.Last, ProgramBuffer().count - 2);
        // With false the sequence is written without a leading AniIDDef, which stands outside the
        // range compared here.
        const std::vector<TIconCode> written = SequenceCommands(d.Preset, d.Bank, false);
        EXPECT_EQ(Words(written), Words(Range(d.First, d.Last)));
    }
}

// A statement with a start marker alone reads into the start and end values; written back, the
// start values come first and the end marker leads to the end values (the one form with one
// block that runs as the animator shows it).
TEST_F(AnimationDefinition, AStartMarkerAloneIsWrittenBackWithTheEndMarker)
{
    ProgramBuilder whole;
    whole.add(AniIDDef).literal("02").add(BlockOpen);
    whole.add({1, 2, CmdAniVisibility}).literal("04").add({CmdAniStart, CmdAniVisibility}).literal("09");
    whole.add(BlockClose);
    program(whole);
    TAnimationDefinition d;
    ASSERT_TRUE(ReadAnimationDefinition(0, d));
    // The marker decides where a value goes: 09 follows the start marker, and 04, standing before
    // it, becomes the end value.
    EXPECT_EQ(d.Preset.StartVisibility, 9);
    EXPECT_EQ(d.Preset.EndVisibility, 4);
    ProgramBuilder expected;
    expected.add({1, 2, CmdAniVisibility}).literal("09").add({CmdAniEnd, CmdAniVisibility}).literal("04");
    // Installing the expected cells replaces the program that d was read from. The preset is
    // already filled, so only d.First and d.Last lose their meaning here.
    program(expected);
    const std::vector<TIconCode> wanted(ProgramBuffer().words.begin(), ProgramBuffer().words.begin() + ProgramBuffer().count);
    const std::vector<TIconCode> written = SequenceCommands(d.Preset, d.Bank, false);
    EXPECT_EQ(Words(written), Words(wanted));
}

TEST_F(AnimationDefinition, ThePresetHoldsTheValuesAndGivenParts)
{
    program(ProgramBuilder()
                .add({AniIDDef, BlockOpen, 5003, 5007, CmdAniTime})
                .literal("0700")
                .add({CmdAniStart, CellX})
                .literal("02")
                .add({CmdAniEnd, CmdAniVisibility})
                .literal("04")
                .add({CmdAniPlay})
                .literal("0-6")
                .add({BlockClose}));
    TAnimationDefinition d;
    ASSERT_TRUE(ReadAnimationDefinition(0, d));
    // No literal follows AniIDDef in this program, and the number is then 1.
    EXPECT_EQ(d.Number, 1);
    EXPECT_EQ(d.Bank, 5);
    const TSequence &s = d.Preset;
    EXPECT_EQ(s.FirstItem, 2);
    EXPECT_EQ(s.LastItem, 6);
    EXPECT_EQ(s.Duration, 700);
    // CellX 02 is stored as the position 78, and StartXInCells keeps the fact that it was given in
    // cells.
    EXPECT_EQ(s.StartX, 78);
    EXPECT_TRUE(s.StartXInCells);
    // 14 is 2 + 4 + 8: bit 1 is clear because the start X is the one coordinate given.
    EXPECT_EQ(s.EmptyCoordinates, 14);
    EXPECT_EQ(s.EndVisibility, 4);
    // The minus inside the literal 0-6 sets the direction, and the 6 after it is the number of
    // steps.
    EXPECT_TRUE(s.Backwards);
    EXPECT_EQ(s.PlaySteps, 6);
    EXPECT_EQ(s.Transfer, 0x1u | 0x2 | 0x20 | 0x40 | 0x400 | 0x1000 | 0x2000);
}

// ReadAnimationPreset, unlike a plain read of the definition, fills in missing items from what
// AnimationPresetState remembers. The scoped state starts this memory afresh for the test.
TEST_F(AnimationDefinition, APresetWithoutItemsKeepsTheRangeOfTheSameAnimatedItemOnly)
{
    TCurrent<TAnimationPresetState>::Scoped memory;
    // The definition of animated item `number`, with items or without.
    auto definition = [this](const char *number, bool items) {
        ProgramBuilder b;
        b.add(AniIDDef).literal(number).add(BlockOpen);
        if (items)
            b.add({5003, 5007});
        b.add(CmdAniTime).literal("0700").add(BlockClose);
        program(b);
        TAnimationDefinition d;
        EXPECT_TRUE(ReadAnimationPreset(0, d));
        return d;
    };
    // The order of the steps matters, since each read changes what the next one finds. Reading 04
    // without items overwrites the range kept for 03, so the last step gets zeros instead of 2 to
    // 6.
    const struct {
        const char *number;
        bool items;
        int32_t bank, first, last;
    } steps[] = {
        {"03", true, 5, 2, 6},   // the items of the definition
        {"03", false, 5, 2, 6},  // the same animated item: its last range
        {"04", false, 0, 0, 0},  // another one starts at item 0 of bank 0
        {"03", false, 0, 0, 0},  // what was remembered went with the change
    };
    for (const auto &step : steps) {
        const TAnimationDefinition d = definition(step.number, step.items);
        EXPECT_EQ(d.Bank, step.bank) << step.number << (step.items ? " with items" : "");
        EXPECT_EQ(d.Preset.FirstItem, step.first) << step.number;
        EXPECT_EQ(d.Preset.LastItem, step.last) << step.number;
        EXPECT_EQ(d.Preset.Duration, 700);
    }
    EXPECT_EQ(AnimationPresetState().Number, 3);
}

TEST_F(AnimationDefinition, ANewDefinitionStartsWithItsCommandAndKeepsAbsentValuesOut)
{
    TSequence s;
    s.FirstItem = 0;
    s.LastItem = 149;
    s.Transfer = 0x1 | 0x2 | 0x4 | 0x80; // duration and repetitions not set, visibility not set
    // With true the result starts with AniIDDef. Bank 12 with items 0 to 149 gives 12001 and
    // 12150, and CmdAniTime stands without a literal after it.
    const std::vector<TIconCode> cells = SequenceCommands(s, 12, true);
    EXPECT_EQ(cells, (std::vector<TIconCode>{AniIDDef, 12001, 12150, CmdAniTime}));
}

// The range passed on is cells 2 to 6, from 5003 to CmdAniPlay, so AniIDDef, the braces and the
// digit behind them must survive the replacement.
TEST_F(AnimationDefinition, TheAnimatorsResultReplacesTheStatementAndOneUndoTakesItBack)
{
    program(ProgramBuilder()
                .add({AniIDDef, BlockOpen, 5003, 5007, CmdAniTime})
                .literal("0700")
                .add({CmdAniPlay, BlockClose, Digit(1)}));
    const std::vector<TIconCode> before = cells();
    TAnimationDefinition d;
    ASSERT_TRUE(ReadAnimationDefinition(0, d));
    TSequence s = d.Preset;
    s.LastItem = 9;
    s.Duration = 300;
    EXPECT_EQ(ApplySequenceResult(ShortString("/x/GRA.B05"), s, d.First, d.Last), TSequenceResult::Replaced);
    // Last item 9 in bank 5, named by the extension B05, gives 5010 in cell 3. The duration 300 is
    // written with four digits into the literal at cell 5.
    const std::vector<TIconCode> after = cells();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[3], 5010);
    EXPECT_EQ(std::string(TextTableEntry(TextKeyOf(after[5])).text.view()), "0300");
    EXPECT_EQ(after.back(), Digit(1));
    EXPECT_TRUE(Document().ProgramModified);
    ProgramEditState().Undo.Undo();
    // Compared by raw code, not by text, so the undo has to bring back the key of the old literal
    // too.
    EXPECT_EQ(cells(), before);
}

TEST_F(AnimationDefinition, WithoutAStatementOrWithOneTooLongTheCommandsWaitForADrag)
{
    program({Digit(1)});
    TSequence s;
    s.FirstItem = 1;
    s.LastItem = 2;
    // A range of -1 to -1 means there is no statement to replace. The extension C01 names bank
    // 101, so items 1 and 2 become 101002 and 101003.
    EXPECT_EQ(ApplySequenceResult(ShortString("GRA.C01"), s, -1, -1), TSequenceResult::Prepared);
    EXPECT_EQ(ProgramEditState().InsertBuffer, (std::vector<TIconCode>{AniIDDef, 101002, 101003}));
    EXPECT_EQ(DragRecord().ImageWord, AniIDDef);
    // A statement of more cells than one undo record holds is not replaced without undo.
    ProgramBuilder long_;
    for (int i = 0; i < 60; ++i)
        long_.add(Digit(i % 10));
    program(long_);
    EXPECT_EQ(ApplySequenceResult(ShortString("GRA.C01"), s, 0, 59), TSequenceResult::Prepared);
    EXPECT_EQ(ProgramBuffer().count, 60);
}

// The range is the single cell 5003, while the new commands need more cells for the time and its
// literal. A program already at MaxProgramWords has no room for them, and the old cell must stay
// untouched.
TEST_F(AnimationDefinition, AFullProgramKeepsTheOldStatement)
{
    ProgramBuilder full;
    full.add({AniIDDef, BlockOpen, 5003, BlockClose});
    for (int i = 4; i < MaxProgramWords; ++i)
        full.add(Digit(0));
    program(full);
    TSequence s;
    s.Transfer = 0x1 | 0x2;
    s.Duration = 100;
    EXPECT_EQ(ApplySequenceResult(ShortString("GRA.B05"), s, 2, 2), TSequenceResult::Refused);
    EXPECT_EQ(ProgramBuffer()[2], 5003);
    EXPECT_EQ(ProgramBuffer().count, MaxProgramWords);
}

// B counts from 0 and C from 100, in either letter case. When the characters after the letter are
// not a number they add nothing: B7x gives 0, not 7, and C0x gives 100.
TEST(SequenceBankOfFile, TheExtensionNamesTheBank)
{
    const struct {
        const char *name;
        int32_t bank;
    } cases[] = {{"/x/GRA.B03", 3}, {"gra.c50", 150}, {"GRA.BMP", 0}, {"GRA", 0}, {"a.B7x", 0}, {"a.C0x", 100}};
    for (const auto &c : cases)
        EXPECT_EQ(SequenceBankOfFile(ShortString(c.name)), c.bank) << c.name;
}

} // namespace
} // namespace tamrie::test
