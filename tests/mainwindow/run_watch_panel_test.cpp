// The entries of the variables panel, built from variable blocks: their order, names and values.
#include <gtest/gtest.h>

#include "core/run_flags.h"
#include "core/ui_text.h"
#include "interpreter/run_state.h"
#include "runtime/variables.h"
#include "runtime/watch_panel.h"

namespace tamrie {
namespace {

// Builds the expected text of an entry: the name right-aligned in 11 columns, a colon, the value,
// and spaces up to 29 characters. Entry("X", "1.5") is 10 spaces, "X:1.5" and 14 spaces. The name
// must not be longer than 11 characters, because the subtraction is unsigned.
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

// Slots count from 1 and the arrays from 0, so slot 136 is ints[135]. The second member, 1, marks
// the cell as defined; without it the panel lists no entry. Integers, reals and texts have
// separate arrays, so one slot number can be in use in all three.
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
    // The expected name is taken from the same UI text that names slot 1, so the case holds
    // whatever that text says.
    const std::string caption1(GetUiText(4201).view());
    const std::vector<Case> cases = {
        {"nothing defined", [](TVariableBlock &) {}, {}},
        {"a picture variable by its caption", [](TVariableBlock &b) { SetInt(b, 1, 5); }, {Entry(caption1, "5")}},
        {"X alone, Y undefined: no XY", [](TVariableBlock &b) { SetReal(b, 136, 1.5); }, {Entry("X", "1.5")}},
        {"X and Y make XY after both",
         [](TVariableBlock &b) {
             // XY is an extra entry built from the pair, and it comes after both. With Y
             // undefined, as in the case before, it is left out.
             SetInt(b, 136, 3);
             SetInt(b, 137, 4);
         },
         {Entry("X", "3"), Entry("Y", "4"), Entry("XY", "3,4")}},
        {"a text shows its first 10 characters", [](TVariableBlock &b) { SetText(b, 138, "abcdefghijklmnop"); },
         {Entry("x", "abcdefghij")}},
        {"integers before reals before texts",
         [](TVariableBlock &b) {
             // Filled in the reverse of the expected order, so the order of the entries can only
             // come from the panel. All three are called X because they share slot 136.
             SetText(b, 136, "t");
             SetReal(b, 136, 2.25);
             SetInt(b, 136, 7);
         },
         {Entry("X", "7"), Entry("X", "2.25"), Entry("X", "t")}},
        {"an array of three elements",
         [](TVariableBlock &b) {
             // The elements are created with 0 as their second member and are listed all the same:
             // unlike a plain variable, an array shows all its elements once it has a size.
             TArrayOf<TIntCell> &a = b.intArrays[0];
             a.sizes[0] = 3;
             a.count = 3;
             a.elements.assign(3, TIntCell{0, 0});
             a.elements[1].value = 9;
         },
         {Entry("[1]", "0"), Entry("[2]", "9"), Entry("[3]", "0")}},
        {"a two-dimensional array, the last index fastest",
         [](TVariableBlock &b) {
             // Two sizes give two indexes in each name. All values are equal, so it is the names
             // that prove the order: [1,2] comes before [2,1].
             TArrayOf<TIntCell> &a = b.intArrays[2];
             a.sizes[0] = 2;
             a.sizes[1] = 2;
             a.count = 4;
             a.elements.assign(4, TIntCell{1, 1});
         },
         {Entry("[1,1]", "1"), Entry("[1,2]", "1"), Entry("[2,1]", "1"), Entry("[2,2]", "1")}},
        {"indexed lists in ascending element number",
         [](TVariableBlock &b) {
             // Element 20 is added before element 3, yet 3 must be listed first. A node of the
             // second list holds two cells, which make one entry with both values, "5,6".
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

// Types come first and the owner second: the local integer Y stands between the global integer X
// and the global real X. The last two arguments switch globals and locals on separately, leaving
// one entry without the globals and two without the locals.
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
    // The cases sit on the ends of the ranges. Slots 31 to 53 are the letters A to W; from 54 on,
    // 22 slots, A to V, share each digit, so 54 to 75 end in 1 and 76 to 119 in 2 and then 3.
    const std::vector<std::pair<int, std::string>> cases = {
        {31, "A"}, {53, "W"}, {54, "A1"}, {75, "V1"}, {76, "A2"}, {119, "V3"},
        {121, "Arr1"}, {135, "Arr15"}, {136, "X"}, {147, "x2y2"}, {149, "x1y1x2y2"}, {150, ""},
    };
    for (const auto &[slot, name] : cases)
        EXPECT_EQ(std::string(VariableDisplayName(slot).view()), name) << slot;
}

// The panel painted from the run's global variables.
struct WatchPanelPaint : ::testing::Test {
    // A new fixture is built for each test, so the panel, the flags, the run and the variables are
    // set up afresh and nothing set in one test shows in the next.
    TCurrent<TWatchPanelState>::Scoped panel;
    TCurrent<TRunFlags>::Scoped flags;
    TCurrent<TRunState>::Scoped run;
    TCurrent<TVariablesState>::Scoped variables;
    TRaster surface{WatchPanelWidth, WatchPanelHeight};
    // A colour the panel does not use: where it survives, nothing was painted. It is opaque
    // because has() compares all 32 bits, alpha included, just as qRgb gives opaque colours.
    static constexpr QRgb Untouched = 0xFF123456;

    WatchPanelPaint()
    {
        VariablesState().GlobalVariables = std::make_unique<TVariableBlock>();
        panel->Shown = true;
        flags->RunActive = true;
        surface.fill(Untouched);
    }
    // Looks the block up on each call, since a test may replace it; a reference kept across such a
    // change would dangle.
    TVariableBlock &globals() { return *GlobalVariables(); }
    bool has(QRgb colour) const
    {
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                if (surface.pixel(x, y) == colour)
                    return true;
        return false;
    }
};

TEST_F(WatchPanelPaint, NamesAreBackedByTheColourOfTheirType)
{
    struct Case {
        const char *name;
        std::function<void(TVariableBlock &)> fill;
        bool aqua, lime, yellow;
    };
    const std::vector<Case> cases = {
        {"nothing", [](TVariableBlock &) {}, false, false, false},
        {"an integer", [](TVariableBlock &b) { SetInt(b, 136, 1); }, true, false, false},
        {"a real", [](TVariableBlock &b) { SetReal(b, 136, 1.5); }, false, true, false},
        {"a text", [](TVariableBlock &b) { SetText(b, 136, "a"); }, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both the block and the surface are renewed, or the variable and the colours of the case
        // before would still be found.
        VariablesState().GlobalVariables = std::make_unique<TVariableBlock>();
        c.fill(globals());
        surface.fill(Untouched);
        PaintWatchPanel(surface);
        EXPECT_FALSE(has(Untouched)) << "the whole panel is painted";
        EXPECT_EQ(has(qRgb(0, 255, 255)), c.aqua);
        EXPECT_EQ(has(qRgb(0, 255, 0)), c.lime);
        EXPECT_EQ(has(qRgb(255, 255, 0)), c.yellow);
        // One entry at most fits on a page, so nothing more is announced; PageCells is set by the
        // painting even when there is no entry.
        EXPECT_FALSE(panel->MoreEntries);
        EXPECT_GT(panel->PageCells, 0);
    }
}

TEST_F(WatchPanelPaint, NotShownOrNoRun_PaintsNothing)
{
    SetInt(globals(), 136, 1);
    panel->Shown = false;
    PaintWatchPanel(surface);
    // A hidden panel leaves the surface as it was, unlike a frozen one, which is painted over
    // without entries.
    EXPECT_TRUE(has(Untouched));
    EXPECT_FALSE(has(qRgb(0, 255, 255)));
    panel->Shown = true;
    flags->RunActive = false;
    PaintWatchPanel(surface);
    EXPECT_FALSE(has(qRgb(0, 255, 255)));
}

TEST_F(WatchPanelPaint, HiddenByTheProgram_IsBlank)
{
    SetInt(globals(), 136, 1);
    run->WatchPanelFrozen = 1;
    PaintWatchPanel(surface);
    EXPECT_FALSE(has(Untouched));
    EXPECT_FALSE(has(qRgb(0, 255, 255)));
}

TEST_F(WatchPanelPaint, Pages_MoveByTheCellsOfAPage)
{
    // More integers than one page holds.
    for (int slot = 31; slot <= 119; ++slot)
        SetInt(globals(), slot, slot);
    // Slots 31 to 119 make 89 integers, but the total is asked from the panel so that the page
    // arithmetic below follows its own list.
    const size_t total = WatchPanelEntries(GlobalVariables(), nullptr, true, true).size();
    PaintWatchPanel(surface);
    const int cells = panel->PageCells;
    ASSERT_GT(cells, 0);
    ASSERT_LT(static_cast<size_t>(cells), total);
    EXPECT_TRUE(panel->MoreEntries);

    int pages = 1;
    // PageStart moves by a page, but MoreEntries is worked out by the painting, so each turn has
    // to paint before the loop asks again. The limit of 100 ends the test if MoreEntries never
    // clears.
    while (panel->MoreEntries && pages < 100) {
        WatchPanelNextPage();
        PaintWatchPanel(surface);
        ++pages;
    }
    // PageStart counts entries from 1. With 40 cells, for example, 89 entries would need (89 + 39)
    // / 40 = 3 pages, and the last would start at 1 + 2 * 40 = 81.
    EXPECT_EQ(panel->PageStart, 1 + (pages - 1) * cells);
    EXPECT_EQ(static_cast<size_t>(pages), (total + static_cast<size_t>(cells) - 1) / static_cast<size_t>(cells));
    // Goes back more often than there are pages, so the last calls already start from the first
    // page and must change nothing.
    for (int i = 0; i < pages + 2; ++i)
        WatchPanelPreviousPage();
    EXPECT_EQ(panel->PageStart, 1) << "never below the first entry";
}

} // namespace
} // namespace tamrie
