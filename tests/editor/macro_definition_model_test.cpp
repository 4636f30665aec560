/*
 * Checks the model behind the macro dialog without a window. Start fills the strip with the
 * command and then its stored codes, Offer and Back change the strip's end, and Confirm writes it
 * to the table. Placeholders are translated between stored codes and shown icons on the way in and
 * out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "editor/macro_definition_model.h"
#include "editor/macros.h"

namespace tamrie::test {
namespace {

TEST(MacroDefinitionModel, PlaceholdersAreShownByTheirOwnIconsAndStoredBack)
{
    // Each pair is checked in both directions, so the two translations have to stay inverse to
    // each other.
    const struct {
        TIconCode Stored, Shown;
    } cases[] = {
        {0, Objects},
        {LiteralIcon, LiteralPlaceholder},
        {KeyConstantBank * 1000, KeyPlaceholder},
        {FirstValueBank * 1000, ValuePlaceholder},
        {BlockOpen, BlockOpen},
        {CommentIcon, CommentIcon},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MacroDisplayCode(c.Stored), c.Shown);
        EXPECT_EQ(MacroStoredCode(c.Shown), c.Stored);
    }
}

TEST(MacroDefinitionModel, OkWithOnlyTheCommandDefinesAnEmptyMacro)
{
    tMacros macros;
    TMacroDefinitionModel model;
    model.Start(macros, CmdStep, 0);
    EXPECT_EQ(model.Strip(), std::vector<TIconCode>{CmdStep});
    // The command itself heads the strip and cannot be taken off.
    EXPECT_FALSE(model.Back());
    model.Confirm(macros);
    ASSERT_NE(macros.Find(CmdStep, 0), nullptr);
    EXPECT_EQ(macros.Find(CmdStep, 0)->Count, 0);
}

TEST(MacroDefinitionModel, ATwelfthElementIsTheLastAndTheStoredMacroKeepsPlaceholders)
{
    tMacros macros;
    TMacroDefinitionModel model;
    model.Start(macros, CmdStep, 0);
    EXPECT_TRUE(model.Offer(8)); // any key
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(model.Offer(0));
    // The command, one key and ten more icons make 12 entries, so further offers are refused and
    // leave the strip alone.
    EXPECT_FALSE(model.Offer(1));
    EXPECT_FALSE(model.Offer(12));
    EXPECT_EQ(model.Strip().size(), 12u);
    EXPECT_TRUE(model.Back());
    model.AlwaysComplete = true;
    model.Confirm(macros);
    const TMacroNode *node = macros.Find(CmdStep, 0);
    ASSERT_NE(node, nullptr);
    // Back leaves 11 entries, and the command is not counted among the stored codes.
    EXPECT_EQ(node->Count, 10);
    EXPECT_EQ(node->Codes[0], KeyConstantBank * 1000);
    EXPECT_EQ(node->Codes[1], ParenOpen);
    EXPECT_EQ(node->Options & 1, 1);
}

TEST(MacroDefinitionModel, ALongMacroShowsItsFirstElevenCodes)
{
    tMacros macros;
    std::vector<TIconCode> codes(20, LiteralIcon);
    macros.Define(CmdLeft, 0, codes.data(), 20, 1);
    TMacroDefinitionModel model;
    model.Start(macros, CmdLeft, 0);
    // Of the 20 stored codes 11 fit behind the command.
    ASSERT_EQ(model.Strip().size(), 12u);
    EXPECT_EQ(model.Strip()[0], CmdLeft);
    EXPECT_EQ(model.Strip()[11], LiteralPlaceholder);
    EXPECT_TRUE(model.AlwaysComplete);
}

} // namespace
} // namespace tamrie::test
