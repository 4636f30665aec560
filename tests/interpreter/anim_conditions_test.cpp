// Mouse, position, rectangle, overlap, item and text conditions through whole runs: the program
// waits for a press, or places its animated items, and an if decides whether the character
// steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/key_constants.h"
#include "core/ui_text.h"
#include "interpreter/animated_items.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_start.h"
#include "interpreter/run_state.h"
#include "language/evaluation_errors.h"
#include "runtime/event_queue.h"
#include "runtime/variables.h"
#include "support/program_builder.h"
#include "support/run_harness.h"
#include "support/scene_fixture.h"

namespace tamrie {
namespace {

using test::Palette;
using test::SceneFixture;
using test::TRunHarness;

// The text "u after a mouse word: where the button was released.
constexpr TIconCode ReleaseText = -2;
// Text literals: "abc, "b and the empty text.
constexpr TIconCode TextAbc = -3, TextB = -4, EmptyText = -5;

void SetArea(int n, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Areas are numbered from 1 in the program and stored from 0. Both corners belong to the area.
    TAreaRecord &a = Document().Areas[static_cast<size_t>(n - 1)];
    a.defined = 1;
    a.x1 = x1;
    a.y1 = y1;
    a.x2 = x2;
    a.y2 = y2;
}

// The place of the pointer now.
void PointerAt(int32_t x, int32_t y)
{
    TMouseRecord &pointer = RunState().MousePositions[MousePointerRecord];
    // Pressed and released places are both set, so the pointer's place is the same whichever pair
    // a condition reads.
    pointer.DownX = pointer.UpX = x;
    pointer.DownY = pointer.UpY = y;
}

// A press of a mouse button (key code 1 left, 2 right, 4 middle) at a scene point, as the run
// window records and posts it.
void Press(int32_t button, int record, int32_t x, int32_t y)
{
    // The place goes into the button's own record and into the one for any button, since a
    // condition can ask for either. The released place is left as it was, so a test can set it
    // beforehand.
    TMouseRecord &r = RunState().MousePositions[static_cast<size_t>(record)];
    r.DownX = x;
    r.DownY = y;
    TMouseRecord &any = RunState().MousePositions[MouseAnyRecord];
    any.DownX = x;
    any.DownY = y;
    EventQueuePost(EventPressed, button);
}

// Item 1 (and 2) of bank 5 placed in pixels by the program: AniIDDef n 5001 PixelX x PixelY y EndOfLine.
std::vector<TIconCode> Place(int n, int x, int y)
{
    // Numbers are spelled digit by digit: Place(1, 30, 30) gives AniIDDef 1 5001 PixelX 3 0 PixelY
    // 3 0 EndOfLine. So n must be a single digit, and x and y must not be negative, as a minus
    // sign has no digit.
    std::vector<TIconCode> w = {AniIDDef, Digit(n), 5001, PixelX};
    for (char c : std::to_string(x))
        w.push_back(Digit(c - '0'));
    w.push_back(PixelY);
    for (char c : std::to_string(y))
        w.push_back(Digit(c - '0'));
    w.push_back(EndOfLine);
    return w;
}

// One program and its expected answer. The words run first, then an if with the condition governs
// a single step, so the answer shows in the character's column. A null beforeRun is skipped.
struct Case {
    const char *name;
    std::vector<TIconCode> words; // before the condition's "If"
    std::vector<TIconCode> condition;
    std::function<void()> beforeRun;
    bool holds;
};

// Installs a bank for the animated items, then builds, starts and runs one program per case. Items
// and cells are both 39 by 29 pixels, which is where the limits in the cases come from: an item at
// x = 0 ends at 38.
class WholeRunConditions : public ::testing::Test {
protected:
    // With solid pixels throughout, an overlap depends on the items' places alone, and one shared
    // column is enough.
    void SetUp() override
    {
        // Bank 5: every pixel of every item solid.
        SceneFixture::InstallBank(
            5, [](int item, int, int) { return Palette(item % 16); }, [](int) -> uint8_t { return 255; });
    }
    void check(const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // The areas are in the document, which outlasts a case; one left from the case before
            // could decide the next condition.
            Document().Areas = TAreaList{};
            ProgramBuilder p;
            for (TIconCode w : c.words)
                p.add(w);
            p.add(CmdIf);
            // Codes below zero are marks of this file: a list of codes can't hold a text, so a
            // mark is turned into its literal while the program is built.
            for (TIconCode w : c.condition) {
                if (w == ReleaseText)
                    p.literal("\"u");
                else if (w == TextAbc)
                    p.literal("\"abc");
                else if (w == TextB)
                    p.literal("\"b");
                else if (w == EmptyText)
                    p.literal("\"");
                else
                    p.add(w);
            }
            p.add(CmdStep);
            // beforeRun comes after start, as it writes into the state and scene of the started
            // run, and before run, so that the condition is judged with its changes.
            h.start(p);
            if (c.beforeRun)
                c.beforeRun();
            h.run(1000);
            // A failed run and one still waiting could also leave the character in column 1 and
            // pass for a false condition, so both are ruled out.
            EXPECT_EQ(h.errorText(), "");
            EXPECT_FALSE(h.running());
            // The character starts in column 1, and the step under the if takes it to column 2.
            EXPECT_EQ(RunSceneRecord().column, c.holds ? 2 : 1);
        }
    }

    SceneFixture scene;
    TRunHarness h;
};

TEST_F(WholeRunConditions, MouseButtons_AndWhereTheyWerePressed)
{
    // The program stops here until a press arrives, so the condition is judged on that press.
    const std::vector<TIconCode> wait = {KbdReadChar, CmdKey, EndOfLine};
    const std::vector<Case> cases = {
        {"left press, left asked", wait, {MouseLeftButton}, [] { Press(1, MouseLeftRecord, 50, 40); }, true},
        {"right press, left asked", wait, {MouseLeftButton}, [] { Press(2, MouseRightRecord, 50, 40); }, false},
        {"right press, right asked", wait, {MouseRightButton}, [] { Press(2, MouseRightRecord, 50, 40); }, true},
        {"left press inside the area", wait, {MouseLeftButton, Area, Digit(1)},
         [] {
             SetArea(1, 0, 0, 100, 100);
             Press(1, MouseLeftRecord, 50, 40);
         },
         true},
        {"left press outside the area", wait, {MouseLeftButton, Area, Digit(1)},
         [] {
             SetArea(1, 0, 0, 100, 100);
             Press(1, MouseLeftRecord, 150, 40);
         },
         false},
    };
    check(cases);
}

TEST_F(WholeRunConditions, HeldButton_WithThePointerInAnArea)
{
    auto holdAt = [](int32_t x, int32_t y) {
        return [x, y] {
            SetArea(1, 0, 0, 100, 100);
            // No press is posted, so the held state is written directly: the key's entry in the
            // table and the count of held buttons. The place comes from the pointer record, not
            // from the left button's.
            RunState().KeyDownTable[KeyConstantTable[75]] = 1;
            RunState().HeldButtonCount = 1;
            TMouseRecord &pointer = RunState().MousePositions[MousePointerRecord];
            pointer.DownX = pointer.UpX = x;
            pointer.DownY = pointer.UpY = y;
        };
    };
    const std::vector<Case> cases = {
        {"held inside", {}, {CmdPressed, MouseLeftButton, Area, Digit(1)}, holdAt(20, 20), true},
        {"held outside", {}, {CmdPressed, MouseLeftButton, Area, Digit(1)}, holdAt(200, 20), false},
        {"not held", {}, {CmdPressed, MouseLeftButton, Area, Digit(1)}, [] { SetArea(1, 0, 0, 100, 100); }, false},
    };
    check(cases);
}

TEST_F(WholeRunConditions, PositionsAndAreas)
{
    // The character stands in column 1 of row 10: pixels (0, 261) to (38, 289).
    auto area = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        return [=] { SetArea(1, x1, y1, x2, y2); };
    };
    // Cell (x, y) starts at pixel (x * 39, y * 29). Cell (2, 3) starts at x = 78 and meets an area
    // that ends at 100; cell (3, 3) starts at 117 and does not. Edges count as touching, so an
    // area from x = 38 meets the character's cell and one from 39 misses it.
    const std::vector<Case> cases = {
        {"the character's cell touches the area", {}, {Area, Digit(1)}, area(38, 289, 300, 300), true},
        {"the character's cell is beside it", {}, {Area, Digit(1)}, area(39, 0, 300, 300), false},
        {"a cell touching the area", {}, {CellX, Digit(2), CellY, Digit(3), Area, Digit(1)}, area(0, 0, 100, 100),
         true},
        {"a cell beside the area", {}, {CellX, Digit(3), CellY, Digit(3), Area, Digit(1)}, area(0, 0, 100, 100), false},
        {"a pixel inside the area", {}, {PixelX, Digit(9), PixelY, Digit(9), Area, Digit(1)}, area(0, 0, 10, 10), true},
        {"a pixel outside the area", {}, {PixelX, Digit(9), PixelY, Digit(9), Area, Digit(1)}, area(0, 0, 8, 10),
         false},
        {"equal cells", {}, {CellX, Digit(1), CellY, Digit(0), CmdEqual, CellX, Digit(1), CellY, Digit(0)}, nullptr,
         true},
        {"the character's own cell", {}, {CellX, Digit(0), CellY, Digit(9)}, nullptr, true},
        {"another cell than the character's", {}, {CellX, Digit(1), CellY, Digit(9)}, nullptr, false},
    };
    check(cases);
}

TEST_F(WholeRunConditions, MouseOnAnAnimatedItem_CountsItsSolidPixels)
{
    // The item is placed before the wait, so it stands when the press comes. From (30, 30) it
    // reaches (68, 58): column 68 is its last, and 69 lies beside it.
    std::vector<TIconCode> words = Place(1, 30, 30);
    words.insert(words.end(), {KbdReadChar, CmdKey, EndOfLine});
    const std::vector<Case> cases = {
        {"on the item", words, {MouseLeftButton, AniIDDef, Digit(1)}, [] { Press(1, MouseLeftRecord, 50, 40); }, true},
        {"on its last pixel", words, {MouseLeftButton, AniIDDef, Digit(1)}, [] { Press(1, MouseLeftRecord, 68, 58); },
         true},
        {"beside it", words, {MouseLeftButton, AniIDDef, Digit(1)}, [] { Press(1, MouseLeftRecord, 69, 40); }, false},
    };
    check(cases);
}

TEST_F(WholeRunConditions, AnimatedItems_OverlapEachOtherAndAreas)
{
    // Item 1 fills columns 0 to 38, so x2 sets the shared width: 30 shares 30 to 38, nine columns;
    // 38 shares one; 39 none.
    auto two = [](int x2) {
        std::vector<TIconCode> w = Place(1, 0, 0);
        const std::vector<TIconCode> second = Place(2, x2, 0);
        w.insert(w.end(), second.begin(), second.end());
        return w;
    };
    auto area = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        return [=] { SetArea(1, x1, y1, x2, y2); };
    };
    // The second case names the items in the other order, which must not matter. Pixel (120, 110)
    // lies on the item that covers (100, 100) to (138, 128), and (99, 110) lies one column to its
    // left.
    const std::vector<Case> cases = {
        {"items overlapping by 9 pixels", two(30), {AniIDDef, Digit(1), AniIDDef, Digit(2)}, nullptr, true},
        {"items overlapping by one column", two(38), {AniIDDef, Digit(2), AniIDDef, Digit(1)}, nullptr, true},
        {"items side by side", two(39), {AniIDDef, Digit(1), AniIDDef, Digit(2)}, nullptr, false},
        {"an item in an area", Place(1, 0, 0), {AniIDDef, Digit(1), Area, Digit(1)}, area(38, 28, 100, 100), true},
        {"an item beside an area", Place(1, 0, 0), {AniIDDef, Digit(1), Area, Digit(1)}, area(39, 0, 100, 100), false},
        {"an item under a pixel", Place(1, 100, 100), {PixelX, Digit(1), Digit(2), Digit(0), PixelY, Digit(1), Digit(1),
                                                       Digit(0), AniIDDef, Digit(1)},
         nullptr, true},
        {"an item under no pixel", Place(1, 100, 100),
         {PixelX, Digit(9), Digit(9), PixelY, Digit(1), Digit(1), Digit(0), AniIDDef, Digit(1)}, nullptr, false},
    };
    check(cases);
}

TEST_F(WholeRunConditions, AreaVariables_StandForAreas)
{
    // The global area variable 203149 takes its corners from the integer globals 140 to 143.
    constexpr TIconCode AreaVariable = 203149;
    auto areaVariable = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        const int32_t corners[] = {x1, y1, x2, y2};
        for (int i = 0; i < 4; ++i) {
            // Each corner gets its defined flag along with its value, so that the area is made of
            // variables that count as set.
            auto *cell = static_cast<TIntCell *>(VariableSlotAddress(*GlobalVariables(), 203, 140 + i));
            cell->value = corners[i];
            cell->defined = 1;
        }
    };
    auto at = [areaVariable](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        return [=] { areaVariable(x1, y1, x2, y2); };
    };
    auto pressAt = [areaVariable](int32_t x) {
        return [=] {
            // y stays at 40, inside the area, so x alone decides: 50 is inside and 150 outside.
            areaVariable(0, 0, 100, 100);
            Press(1, MouseLeftRecord, x, 40);
        };
    };
    const std::vector<TIconCode> wait = {KbdReadChar, CmdKey, EndOfLine};
    const std::vector<Case> cases = {
        {"the character's cell touches it", {}, {AreaVariable}, at(38, 289, 300, 300), true},
        {"the character's cell is beside it", {}, {AreaVariable}, at(39, 0, 300, 300), false},
        {"an item in it", Place(1, 0, 0), {AniIDDef, Digit(1), AreaVariable}, at(38, 28, 100, 100), true},
        {"an item beside it", Place(1, 0, 0), {AniIDDef, Digit(1), AreaVariable}, at(39, 0, 100, 100), false},
        {"a press inside it", wait, {MouseLeftButton, AreaVariable}, pressAt(50), true},
        {"a press outside it", wait, {MouseLeftButton, AreaVariable}, pressAt(150), false},
        {"a pixel inside it", {}, {PixelX, Digit(9), PixelY, Digit(9), AreaVariable}, at(0, 0, 10, 10), true},
        {"a pixel outside it", {}, {PixelX, Digit(9), PixelY, Digit(9), AreaVariable}, at(0, 0, 8, 10), false},
    };
    check(cases);
}

TEST_F(WholeRunConditions, MouseWords_ReleasePlacesAnyButtonAndThePointer)
{
    const std::vector<TIconCode> wait = {KbdReadChar, CmdKey, EndOfLine};
    // Pressed outside area 1 (0..100), released inside it.
    auto pressOutReleaseIn = [] {
        SetArea(1, 0, 0, 100, 100);
        // The released place is written before Press, which leaves it alone. The two places then
        // give opposite answers: with ReleaseText the condition reads (50, 40), without it (150,
        // 40).
        RunState().MousePositions[MouseLeftRecord].UpX = 50;
        RunState().MousePositions[MouseLeftRecord].UpY = 40;
        Press(1, MouseLeftRecord, 150, 40);
    };
    // A key comes through the same queue as a button, but its code 65 is none of the button codes
    // 1, 2 and 4, so it counts as no button.
    auto keyA = [] { EventQueuePost(EventPressed, 65); };
    auto pointerAt = [](int32_t x, int32_t y) {
        return [x, y] {
            SetArea(1, 0, 0, 100, 100);
            PointerAt(x, y);
        };
    };
    // The far corner belongs to the area, so the pointer at (100, 100) is inside and at x = 101
    // outside. The item starts at column 30, so the pointer at 29 is just beside it.
    const std::vector<Case> cases = {
        {"released inside the area", wait, {MouseLeftButton, ReleaseText, Area, Digit(1)}, pressOutReleaseIn, true},
        {"pressed outside the area", wait, {MouseLeftButton, Area, Digit(1)}, pressOutReleaseIn, false},
        {"any button after a right press", wait, {MouseAnyButton}, [] { Press(2, MouseRightRecord, 50, 40); }, true},
        {"any button after a key", wait, {MouseAnyButton}, keyA, false},
        {"any button pressed inside the area", wait, {MouseAnyButton, Area, Digit(1)},
         [] {
             SetArea(1, 0, 0, 100, 100);
             Press(4, MouseMiddleRecord, 60, 60);
         },
         true},
        {"no button after a key", wait, {MouseNoButton}, keyA, true},
        {"no button after a press", wait, {MouseNoButton}, [] { Press(1, MouseLeftRecord, 50, 40); }, false},
        {"the pointer inside the area", {}, {MousePointer, Area, Digit(1)}, pointerAt(100, 100), true},
        {"the pointer outside the area", {}, {MousePointer, Area, Digit(1)}, pointerAt(101, 10), false},
        {"the pointer on an animated item", Place(1, 30, 30), {MousePointer, AniIDDef, Digit(1)},
         [] { PointerAt(40, 40); }, true},
        {"the pointer beside an animated item", Place(1, 30, 30), {MousePointer, AniIDDef, Digit(1)},
         [] { PointerAt(29, 40); }, false},
    };
    check(cases);
}

TEST_F(WholeRunConditions, ItemsInCells_AreasAnimatedItemsAndTheEdge)
{
    // Cell (3, 2) holds item 1 of bank 5: pixels (117, 58) to (155, 86).
    auto withItem = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        return [=] {
            // The item goes straight into the scene, as the program has no words that place it.
            RunSceneRecord().cell(3, 2) = 5001;
            SetArea(1, x1, y1, x2, y2);
        };
    };
    auto item = [] { RunSceneRecord().cell(3, 2) = 5001; };
    // The area ending at x = 116 stops one pixel before the item. Nothing is placed in column 15,
    // yet it counts, as it lies past the edge. An animated item at (150, 80) shares columns 150 to
    // 155 and rows 80 to 86 with the item in the cell; one at (160, 90) starts beyond both.
    const std::vector<Case> cases = {
        {"any item in the area", {}, {AnyObject, Area, Digit(1)}, withItem(150, 80, 300, 300), true},
        {"any item, the area elsewhere", {}, {AnyObject, Area, Digit(1)}, withItem(0, 0, 116, 300), false},
        {"that item in the area", {}, {5001, Area, Digit(1)}, withItem(100, 50, 120, 60), true},
        {"another item in the area", {}, {5002, Area, Digit(1)}, withItem(100, 50, 120, 60), false},
        {"any item at its cell", {}, {AnyObject, CellX, Digit(3), CellY, Digit(2)}, item, true},
        {"any item at an empty cell", {}, {AnyObject, CellX, Digit(4), CellY, Digit(2)}, item, false},
        {"the edge counts as an item", {}, {AnyObject, CellX, Digit(1), Digit(5), CellY, Digit(0)}, nullptr, true},
        {"any item under an animated item", Place(1, 150, 80), {AnyObject, AniIDDef, Digit(1)}, item, true},
        {"no item under an animated item", Place(1, 160, 90), {AnyObject, AniIDDef, Digit(1)}, item, false},
    };
    check(cases);
}

TEST_F(WholeRunConditions, PointsCompared_AndCellsOnAnimatedItems)
{
    // Less and greater together mean not equal. A pixel compared with a cell is first brought to
    // its own cell: 5 / 39 and 5 / 29 are both 0, so (5, 5) equals cell (0, 0). Two pixels keep
    // their exact places, so x = 5 and x = 6 differ although they share a cell.
    const std::vector<Case> cases = {
        {"not equal cells", {},
         {CellX, Digit(1), CellY, Digit(0), CmdLess, CmdGreater, CellX, Digit(2), CellY, Digit(0)}, nullptr, true},
        {"the same cell not equal", {},
         {CellX, Digit(1), CellY, Digit(0), CmdLess, CmdGreater, CellX, Digit(1), CellY, Digit(0)}, nullptr, false},
        {"a pixel and a cell meet on the grid", {},
         {PixelX, Digit(5), PixelY, Digit(5), CmdEqual, CellX, Digit(0), CellY, Digit(0)}, nullptr, true},
        {"two pixels are compared as they are", {},
         {PixelX, Digit(5), PixelY, Digit(5), CmdEqual, PixelX, Digit(6), PixelY, Digit(5)}, nullptr, false},
        // Item 1 covers pixels (100, 100) to (138, 128); cell (2, 3) is (78, 87) to (116, 115).
        {"a cell over an animated item", Place(1, 100, 100), {CellX, Digit(2), CellY, Digit(3), AniIDDef, Digit(1)},
         nullptr, true},
        {"a cell beside an animated item", Place(1, 100, 100), {CellX, Digit(1), CellY, Digit(3), AniIDDef, Digit(1)},
         nullptr, false},
    };
    check(cases);
}

TEST_F(WholeRunConditions, AnimatedItems_OverlapWhereTheirPlayEnded)
{
    // Item 2 plays from (200, 0) to (20, 0), onto item 1 at (0, 0).
    auto moved = [](bool play) {
        std::vector<TIconCode> w = Place(1, 0, 0);
        const std::vector<TIconCode> second = Place(2, 200, 0);
        w.insert(w.end(), second.begin(), second.end());
        // Item 2 gets a start at x = 200, an end at x = 20 and a time, but these words alone do
        // not bring it to its end.
        w.insert(w.end(),
                 {AniIDDef, Digit(2), CmdAniStart, PixelX, Digit(2), Digit(0), Digit(0), PixelY, Digit(0), CmdAniEnd,
                  PixelX, Digit(2), Digit(0), PixelY, Digit(0), CmdAniTime, Digit(1), Digit(1), Digit(0)});
        // After the play it covers columns 20 to 58 and so meets item 1 in 0 to 38; without it the
        // two stay apart.
        if (play)
            w.insert(w.end(), {CmdAniPlay, Digit(3)});
        w.push_back(EndOfLine);
        return w;
    };
    const std::vector<Case> cases = {
        {"after the play", moved(true), {AniIDDef, Digit(1), AniIDDef, Digit(2)}, nullptr, true},
        {"only its end set", moved(false), {AniIDDef, Digit(1), AniIDDef, Digit(2)}, nullptr, false},
    };
    check(cases);
}

TEST_F(WholeRunConditions, Texts_ComparedOrNotEmpty)
{
    // A text on its own holds when it is not empty. Comparison goes by characters, not by length,
    // so abc is less than b. Less with equal means at most, and less with greater means not equal.
    const std::vector<Case> cases = {
        {"a text", {}, {TextAbc}, nullptr, true},
        {"the empty text", {}, {EmptyText}, nullptr, false},
        {"equal texts", {}, {TextAbc, CmdEqual, TextAbc}, nullptr, true},
        {"different texts equal", {}, {TextAbc, CmdEqual, TextB}, nullptr, false},
        {"less", {}, {TextAbc, CmdLess, TextB}, nullptr, true},
        {"greater", {}, {TextAbc, CmdGreater, TextB}, nullptr, false},
        {"less or equal", {}, {TextB, CmdLess, CmdEqual, TextB}, nullptr, true},
        {"not equal", {}, {TextB, CmdLess, CmdGreater, TextB}, nullptr, false},
    };
    check(cases);
}

TEST_F(WholeRunConditions, ItemWords_AskTheCellAheadOrTheCellGiven)
{
    // The character stands in column 1 of row 10 facing east: the cell ahead is (1, 9).
    auto ahead = [] { RunSceneRecord().cell(1, 9) = 5001; };
    // An item word without a cell asks about the cell the character faces, and with a cell about
    // that one. Cell (1, 9) is column 2, where the step leads, so the cases that hold also rely on
    // the item not blocking the step.
    const std::vector<Case> cases = {
        {"the item ahead", {}, {5001}, ahead, true},
        {"another item ahead", {}, {5002}, ahead, false},
        {"nothing ahead", {}, {5001}, nullptr, false},
        {"the item at a cell", {}, {5001, CellX, Digit(1), CellY, Digit(9)}, ahead, true},
        {"the item at another cell", {}, {5001, CellX, Digit(2), CellY, Digit(9)}, ahead, false},
        {"any item ahead", {}, {AnyObject}, ahead, true},
        {"any item ahead of nothing", {}, {AnyObject}, nullptr, false},
    };
    check(cases);
}

TEST_F(WholeRunConditions, WithErrorTrapping_ABadItemNumberIsFalseButABadConditionStops)
{
    // These cases expect an error or a second step, so they can't go through check, which wants no
    // error and adds a single step.
    struct Trapped {
        const char *name;
        std::vector<TIconCode> condition;
        bool stops;
    };
    // The condition, then two steps: the first is the one the if governs.
    const std::vector<Trapped> cases = {
        {"animated item 0", {AniIDDef, Digit(0)}, false},
        {"held without a number", {CmdPressed, CmdStep, CmdStep}, true},
    };
    for (const Trapped &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder p;
        p.add(CmdIf);
        for (TIconCode w : c.condition)
            p.add(w);
        // If the condition is false, the second step still runs and the character ends in column
        // 2; a true condition would run both and end in column 3.
        p.add({CmdStep, CmdStep});
        h.start(p);
        // Trapping turns the bad item number into a false condition, but a condition that can't be
        // read still stops the run.
        RunState().ErrorTrapping = 1;
        h.run(1000);
        if (c.stops) {
            EXPECT_EQ(h.errorClass(), "ESyntaxError");
            EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 8);
        } else {
            EXPECT_EQ(h.errorText(), "");
            EXPECT_EQ(RunSceneRecord().column, 2);
        }
    }
}

TEST_F(WholeRunConditions, AnimatedItemNumberOutsideTheHundred_StopsTheRun)
{
    // The numbers just outside 1 to 100. This test does not switch trapping on, and the bad item
    // number stops the run.
    for (int n : {0, 101}) {
        SCOPED_TRACE(n);
        ProgramBuilder p;
        p.add({CmdIf, AniIDDef}).number(n).add(CmdStep);
        h.start(p);
        h.run(1000);
        EXPECT_EQ(h.errorClass(), "ESyntaxError");
        // Compared with the program's own text, so the test does not depend on its wording.
        EXPECT_EQ(h.errorText(), std::string(GetUiText(CodedErrorText).view()));
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 7);
        EXPECT_EQ(RunSceneRecord().column, 1);
    }
}

} // namespace
} // namespace tamrie
