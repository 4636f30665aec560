// The entries of the variables panel, built from variable blocks: their order, names and values.
#include <gtest/gtest.h>

#include "core/ui_text.h"
#include "runtime/variables.h"
#include "runtime/watch_panel.h"

namespace tamrie {
namespace {

std::string Entry(const std::string &name, const std::string &value)
{
    std::string t(static_cast<size_t>(11) - name.size(), ' ');
    t += name + ":" + value;
    t.resize(29, ' ');
    return t;
}

std::vector<std::string> Texts(const std::vector<TWatchEntry> &entries)
{
    std::vector<std::string> out;
    for (const TWatchEntry &e : entries)
        out.emplace_back(e.Text.view());
    return out;
}

void SetInt(TVariableBlock &b, int slot, int32_t v) { b.ints[static_cast<size_t>(slot - 1)] = TIntCell{v, 1}; }
void SetReal(TVariableBlock &b, int slot, double v) { b.reals[static_cast<size_t>(slot - 1)] = TRealCell{v, 1}; }
void SetText(TVariableBlock &b, int slot, const std::string &v)
{
    TStringValue &t = b.texts[static_cast<size_t>(slot - 1)];
    t.chars = v;
    t.defined = 1;
}

TEST(WatchPanel, Entries_OfOneBlock)
{
    struct Case {
        const char *name;
        std::function<void(TVariableBlock &)> fill;
        std::vector<std::string> entries;
    };
    const std::string caption1(GetUiText(4201).view());
    const std::vector<Case> cases = {
        {"nothing defined", [](TVariableBlock &) {}, {}},
        {"a picture variable by its caption", [](TVariableBlock &b) { SetInt(b, 1, 5); }, {Entry(caption1, "5")}},
        {"X alone, Y undefined: no XY", [](TVariableBlock &b) { SetReal(b, 136, 1.5); }, {Entry("X", "1.5")}},
        {"X and Y make XY after both",
         [](TVariableBlock &b) {
             SetInt(b, 136, 3);
             SetInt(b, 137, 4);
         },
         {Entry("X", "3"), Entry("Y", "4"), Entry("XY", "3,4")}},
        {"a text shows its first 10 characters", [](TVariableBlock &b) { SetText(b, 138, "abcdefghijklmnop"); },
         {Entry("x", "abcdefghij")}},
        {"integers before reals before texts",
         [](TVariableBlock &b) {
             SetText(b, 136, "t");
             SetReal(b, 136, 2.25);
             SetInt(b, 136, 7);
         },
         {Entry("X", "7"), Entry("X", "2.25"), Entry("X", "t")}},
        {"an array of three elements",
         [](TVariableBlock &b) {
             TArrayOf<TIntCell> &a = b.intArrays[0];
             a.sizes[0] = 3;
             a.count = 3;
             a.elements.assign(3, TIntCell{0, 0});
             a.elements[1].value = 9;
         },
         {Entry("[1]", "0"), Entry("[2]", "9"), Entry("[3]", "0")}},
        {"a two-dimensional array, the last index fastest",
         [](TVariableBlock &b) {
             TArrayOf<TIntCell> &a = b.intArrays[2];
             a.sizes[0] = 2;
             a.sizes[1] = 2;
             a.count = 4;
             a.elements.assign(4, TIntCell{1, 1});
         },
         {Entry("[1,1]", "1"), Entry("[1,2]", "1"), Entry("[2,1]", "1"), Entry("[2,2]", "1")}},
        {"indexed lists in ascending element number",
         [](TVariableBlock &b) {
             b.intLists[0].findOrAdd(20).cells[0] = TIntCell{2, 1};
             b.intLists[0].findOrAdd(3).cells[0] = TIntCell{1, 1};
             TIndexedNode<TIntCell> &p = b.intLists[1].findOrAdd(7);
             p.cells[0] = TIntCell{5, 1};
             p.cells[1] = TIntCell{6, 1};
         },
         {Entry("[3]", "1"), Entry("[20]", "2"), Entry("xy[7]", "5,6")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TVariableBlock block;
        c.fill(block);
        EXPECT_EQ(Texts(WatchPanelEntries(&block, nullptr, true, true)), c.entries);
    }
}

TEST(WatchPanel, Locals_FollowTheGlobalsOfTheirType)
{
    TVariableBlock globals, locals;
    SetInt(globals, 136, 1);
    SetReal(globals, 136, 0.5);
    SetInt(locals, 137, 2);
    const std::vector<TWatchEntry> all = WatchPanelEntries(&globals, &locals, true, true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(std::string(all[0].Text.view()), Entry("X", "1"));
    EXPECT_FALSE(all[0].Local);
    EXPECT_EQ(std::string(all[1].Text.view()), Entry("Y", "2"));
    EXPECT_TRUE(all[1].Local);
    EXPECT_EQ(all[2].Type, TWatchEntryType::Real);

    EXPECT_EQ(WatchPanelEntries(&globals, &locals, false, true).size(), 1u);
    EXPECT_EQ(WatchPanelEntries(&globals, &locals, true, false).size(), 2u);
    // Outside helpers there are no locals.
    EXPECT_EQ(WatchPanelEntries(&globals, nullptr, true, true).size(), 2u);
}

TEST(WatchPanel, VariableDisplayName_BySlot)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {31, "A"}, {53, "W"}, {54, "A1"}, {75, "V1"}, {76, "A2"}, {119, "V3"},
        {121, "Arr1"}, {135, "Arr15"}, {136, "X"}, {147, "x2y2"}, {149, "x1y1x2y2"}, {150, ""},
    };
    for (const auto &[slot, name] : cases)
        EXPECT_EQ(std::string(VariableDisplayName(slot).view()), name) << slot;
}

} // namespace
} // namespace tamrie
