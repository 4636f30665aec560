// The item, transparency and zoom tools on a whole bank page: swaps and copies by dragging,
// cancels, the item clipboard with and without transparency, and the zoom requests.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "paint/item_tools.h"
#include "paint/paint_fixture.h"
#include "paint/paint_messages.h"
#include "paint/picture_clipboard.h"

using namespace tamrie;
using namespace tamrie::test;

namespace {

// Records the requests to show an area.
struct AreaListener : TBusWindow {
    // The zoom comes in wParam and a pointer to the area in lParam. The area is copied, so the
    // tests can read it after the sender's record is gone.
    TMsgParam HandleBusMessage(uint32_t msg, TMsgParam wParam, TMsgParam lParam) override
    {
        if (msg == PM_SHOWAREA) {
            zoom = static_cast<int>(wParam);
            area = *ParamPointer<TShowAreaRecord>(lParam);
            ++count;
        }
        return 0;
    }
    int count = 0;
    int zoom = 0;
    TShowAreaRecord area;
};

// The centre of a cell in client pixels (zoom 1).
QPoint CellCentre(int cell) { return ItemCellRect(cell).center(); }

class Items : public PaintFixture {
protected:
    void SetUp() override
    {
        // The whole page of 15 by 10 cells, 585 by 290 pixels, fits into this client area. The
        // size is set before the base SetUp so that it is in place when the canvas is prepared.
        clientWidth = 600;
        clientHeight = 300;
        PaintFixture::SetUp();
        InitPaper(paper, {BankWidth, BankHeight});
        canvas->SetPaper(&paper);
        // Every item its own colour and a dot of its own place, every third one a transparent
        // colour.
        for (int cell = 0; cell < BankItemCount; ++cell) {
            const QRect r = ItemCellRect(cell);
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    paper.Picture.setPixel(x, y, Colour(cell % 16));
            // The fill colour repeats after 16 cells, so the dot tells such cells apart: items 0
            // and 16 are both colour 0, but their dots are in columns 0 and 16. Its colour is 5
            // further on and so never that of the fill.
            paper.Picture.setPixel(r.left() + cell % 39, r.top() + cell / 39, Colour((cell + 5) % 16));
            paper.TransColorTable[static_cast<size_t>(cell)] = cell % 3 == 0 ? uint8_t(cell % 16) : NoTransparency;
        }
        Use(ItemTool);
    }
    TItemTool &ItemTool_() { return *static_cast<TItemTool *>(Tool(ItemTool)); }
    // The cell is copied to a raster that starts at (0, 0), so items from different places can be
    // compared directly.
    TRaster CellPicture(const TPaper &p, int cell)
    {
        const QRect r = ItemCellRect(cell);
        TRaster out(r.width(), r.height());
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                out.setPixel(x, y, p.Picture.pixel(r.left() + x, r.top() + y));
        return out;
    }
    // A list of one cell makes a click, since no move is sent. The list must not be empty, because
    // front and back are read unchecked.
    void DragCells(const std::vector<int> &cells, TMouseButton button = TMouseButton::mbLeft)
    {
        Down(CellCentre(cells.front()).x(), CellCentre(cells.front()).y(), button);
        for (size_t i = 1; i < cells.size(); ++i)
            Move(CellCentre(cells[i]).x(), CellCentre(cells[i]).y());
        Up(CellCentre(cells.back()).x(), CellCentre(cells.back()).y(), button);
    }
};

TEST_F(Items, ADraggedItemSwapsWithTheItemUnderTheMouse)
{
    const TPaper before = paper;
    // Item 1 is only passed over, so it must end as it began, while 0 and 2 change places. Their
    // transparency entries travel with them: item 0 has one and item 2 has none.
    DragCells({0, 1, 2});
    EXPECT_EQ(CellPicture(paper, 2), CellPicture(before, 0));
    EXPECT_EQ(CellPicture(paper, 0), CellPicture(before, 2));
    EXPECT_EQ(CellPicture(paper, 1), CellPicture(before, 1));
    EXPECT_EQ(paper.TransColorTable[2], before.TransColorTable[0]);
    EXPECT_EQ(paper.TransColorTable[0], before.TransColorTable[2]);
    EXPECT_TRUE(canvas->Modified);
}

TEST_F(Items, AnItemDraggedAcrossThreeCellsAndBackLeavesThePageAsItWas)
{
    const TPaper before = paper;
    // Item 33 is in another row than 16 to 18. Each step has to undo the swap before it, or the
    // way back would leave items out of place.
    DragCells({16, 17, 18, 33, 16});
    EXPECT_EQ(paper.Picture, before.Picture);
    EXPECT_EQ(paper.TransColorTable, before.TransColorTable);
}

TEST_F(Items, TheOtherButtonCopiesTheItemAndCancelTakesTheCopyBack)
{
    const TPaper before = paper;
    DragCells({3, 4, 5}, TMouseButton::mbRight);
    EXPECT_EQ(CellPicture(paper, 5), CellPicture(before, 3));
    EXPECT_EQ(CellPicture(paper, 3), CellPicture(before, 3));
    EXPECT_EQ(CellPicture(paper, 4), CellPicture(before, 4)) << "passed over, put back";
    EXPECT_EQ(paper.TransColorTable[5], before.TransColorTable[3]);

    // Taken after the first copy, so the cancels below must undo just their own drag and not the
    // finished one.
    const TPaper copied = paper;
    Down(CellCentre(20).x(), CellCentre(20).y(), TMouseButton::mbRight);
    Move(CellCentre(21).x(), CellCentre(21).y());
    // The page is compared without a release being sent: the second press alone must put it back.
    Down(CellCentre(21).x(), CellCentre(21).y()); // a second button cancels
    EXPECT_EQ(paper.Picture, copied.Picture);
    EXPECT_EQ(paper.TransColorTable, copied.TransColorTable);

    Down(CellCentre(20).x(), CellCentre(20).y());
    Move(CellCentre(22).x(), CellCentre(22).y());
    Down(CellCentre(22).x(), CellCentre(22).y(), TMouseButton::mbRight);
    EXPECT_EQ(paper.Picture, copied.Picture);
}

TEST_F(Items, AClickShowsTheItemMagnifiedAndARightClickOpensItsPopup)
{
    AreaListener listener;
    DragCells({17});
    ASSERT_EQ(listener.count, 1);
    EXPECT_EQ(listener.zoom, 8);
    // Item 17 = 1 x 15 + 2 is in column 2 of row 1, so its corner is at (2 x 39, 29).
    EXPECT_EQ(listener.area.X, 2 * 39);
    EXPECT_EQ(listener.area.Y, 29);
    EXPECT_EQ(listener.area.Kind, ShowAreaItemClick);
    EXPECT_FALSE(canvas->Modified);

    port.cursor = CellCentre(40);
    DragCells({40}, TMouseButton::mbRight);
    MessageBus().DeliverPosted();
    ASSERT_EQ(port.popups.size(), 1u);
    EXPECT_EQ(port.popups[0].first, 2);
    // The popup's item is remembered here. Copy, paste and delete work on PopupItem, and the tests
    // below set it by hand instead of clicking.
    EXPECT_EQ(ItemTool_().PopupItem, 40);
}

TEST_F(Items, CopyAndPasteWithAndWithoutTransparency)
{
    // Item 0: colour 3 with one pixel of colour 5; target item 1: colour 9, transparent 7.
    const QRect source = ItemCellRect(0), target = ItemCellRect(1);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 39; ++x) {
            paper.Picture.setPixel(source.left() + x, source.top() + y, Colour(3));
            paper.Picture.setPixel(target.left() + x, target.top() + y, Colour(9));
        }
    paper.Picture.setPixel(source.left() + 4, source.top() + 4, Colour(5));
    struct Case {
        bool pasteTransparent;
        uint8_t sourceTrans;
        int seenAtCorner; // target pixel (0, 0) afterwards
        uint8_t targetTrans;
    };
    // A transparent paste skips source pixels of the source's transparent colour: with 3 the
    // corner stays 9, without one it becomes 3, and the target keeps its own 7 both times. A plain
    // paste replaces the corner and also takes over the source's entry. The pixel of colour 5
    // arrives in all four cases.
    const Case cases[] = {
        {true, 3, 9, 7},
        {true, NoTransparency, 3, 7},
        {false, 3, 3, 3},
        {false, NoTransparency, 3, NoTransparency},
    };
    for (const Case &c : cases) {
        // The paste of the round before changed the target, so it is painted afresh.
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 39; ++x)
                paper.Picture.setPixel(target.left() + x, target.top() + y, Colour(9));
        paper.TransColorTable[0] = c.sourceTrans;
        paper.TransColorTable[1] = 7;
        ItemTool_().PopupItem = 0;
        ASSERT_TRUE(canvas->CanCopy());
        canvas->CopyToClipboard();
        // The first byte of the block carries the source's transparency.
        ASSERT_EQ(static_cast<uint8_t>(ItemBlockFromClipboard()->at(0)), c.sourceTrans);
        ItemTool_().PopupItem = 1;
        ItemTool_().PasteTransparent = c.pasteTransparent;
        canvas->PasteFromClipboard();
        EXPECT_TRUE(SameColour(paper.Picture.pixel(target.left(), target.top()), Colour(c.seenAtCorner)))
            << c.pasteTransparent << " " << int(c.sourceTrans);
        EXPECT_TRUE(SameColour(paper.Picture.pixel(target.left() + 4, target.top() + 4), Colour(5)));
        EXPECT_EQ(paper.TransColorTable[1], c.targetTrans) << c.pasteTransparent << " " << int(c.sourceTrans);
    }
}

TEST_F(Items, ADamagedItemBlockOnTheClipboardChangesNothing)
{
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(PaintClipboardFormat), QByteArray(600, '\x01'));
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    const TPaper before = paper;
    ItemTool_().PopupItem = 2;
    canvas->PasteFromClipboard();
    EXPECT_EQ(paper.Picture, before.Picture);
    EXPECT_EQ(paper.TransColorTable, before.TransColorTable);
    EXPECT_FALSE(canvas->Modified);
}

TEST_F(Items, DeleteMakesTheItemBlackAndKeepsItsTransparency)
{
    ItemTool_().PopupItem = 3;
    canvas->DeleteSelection();
    EXPECT_EQ(CellPicture(paper, 3), TRaster(39, 29, Colour(0)));
    // The fixture gave item 3 the entry 3, and only its pixels are cleared.
    EXPECT_EQ(paper.TransColorTable[3], 3);
}

TEST_F(Items, TheTransparencyToolSetsThenClearsAColourAndTheOtherButtonPicksIt)
{
    Use(TransparencyTool);
    SetForeColor(ctx(), PaletteIndexWord(12));
    // Item 5 starts without a transparent colour. The first click sets the foreground colour, and
    // a second one with the same colour takes it away again.
    DragCells({5});
    EXPECT_EQ(paper.TransColorTable[5], 12);
    DragCells({5});
    EXPECT_EQ(paper.TransColorTable[5], NoTransparency);
    EXPECT_TRUE(canvas->Modified);

    paper.TransColorTable[9] = 9;
    DragCells({9}, TMouseButton::mbRight);
    EXPECT_EQ(ctx().ForeColor, PaletteIndexWord(9));
    DragCells({10}, TMouseButton::mbRight); // none there: the colour stays
    EXPECT_EQ(ctx().ForeColor, PaletteIndexWord(9));
}

TEST_F(Items, TheZoomToolAsksForTheItemSizedAreaAroundTheClick)
{
    AreaListener listener;
    Use(ZoomTool);
    static_cast<TZoomTool *>(Tool(ZoomTool))->ZoomFactor = 4;
    Drag({{100, 50}, {100, 50}});
    ASSERT_EQ(listener.count, 1);
    EXPECT_EQ(listener.zoom, 4);
    // The area is one item in size, 39 by 29, centred on the click: 100 - 19 = 81 and 50 - 14 =
    // 36.
    EXPECT_EQ(listener.area.X, 81);
    EXPECT_EQ(listener.area.Y, 36);
    EXPECT_EQ(listener.area.Kind, ShowAreaZoomClick);
    EXPECT_EQ(listener.area.Context, &ctx());
}

TEST_F(Items, TheZoomToolOutlinesWhatTheZoomedViewWouldShowAndTakesItAwayAgain)
{
    Use(ZoomTool);
    static_cast<TZoomTool *>(Tool(ZoomTool))->ZoomFactor = 4;
    const TRaster before = canvas->Screen();
    // The outline starts at 100 - 75 = 25 and 50 - 37 = 13 and ends at 25 + 149 = 174 and 13 + 74
    // = 87. The two opposite corners are checked, and the middle must stay as it was.
    Move(100, 50);
    // 600 x 300 at a quarter: 150 x 75 round the mouse.
    EXPECT_FALSE(SameColour(canvas->Screen().pixel(25, 13), before.pixel(25, 13)));
    EXPECT_FALSE(SameColour(canvas->Screen().pixel(174, 87), before.pixel(174, 87)));
    EXPECT_TRUE(SameColour(canvas->Screen().pixel(100, 50), before.pixel(100, 50)));
    Move(300, 150);
    Move(100, 50);
    // A move to the same point must not leave a second outline behind.
    Move(100, 50);
    Move(300, 150);
    // No mouse move tells the canvas that the mouse has left. The timer tick has to notice it and
    // take the outline away, so that the whole screen is as before.
    port.over = false;
    canvas->HoverTimerTick();
    EXPECT_EQ(canvas->Screen(), before);
}

TEST_F(Items, TheCellUnderTheMouseIsWhatThePositionShows)
{
    EXPECT_EQ(Tool(ItemTool)->MapPoint(100, 50), QPoint(2, 1));
    // The last pixel of the page is in column 14 of row 9, item 9 x 15 + 14 = 149. One pixel
    // further right, at 585, there is no cell and the answer is -1.
    EXPECT_EQ(Tool(TransparencyTool)->MapPoint(584, 289), QPoint(14, 9));
    EXPECT_EQ(ItemCellAt(585, 0), -1);
    EXPECT_EQ(ItemCellAt(584, 289), 149);
}

} // namespace
