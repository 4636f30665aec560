// The picture editor window's rules without the window: keys, the panels each tool shows,
// the Edit menu's states, the centring of an item, the zoom of a show-area request, and the
// naming of bank files.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "paint/paint_files.h"
#include "paint/paint_tools.h"
#include "paint/picture_editor_model.h"

using namespace tamrie;

TEST(PictureEditorModel, KeysTableOfCases)
{
    using A = TEditorKeyAction;
    // Focus in the box outranks the key and Ctrl: Ctrl+Z is Undo elsewhere but Ignore there, and
    // so are Left and Delete. Away from the box, X and Z act only with Ctrl and are dropped
    // without it, while Left and Escape go on to the canvas.
    const struct {
        int key;
        bool ctrl, boxFocused;
        A action;
    } cases[] = {
        {Qt::Key_Return, false, false, A::FocusBankBox}, {Qt::Key_Delete, false, false, A::Delete},
        {Qt::Key_C, true, false, A::Copy},               {Qt::Key_V, true, false, A::Paste},
        {Qt::Key_X, true, false, A::Cut},                {Qt::Key_Z, true, false, A::Undo},
        {Qt::Key_X, false, false, A::Ignore},            {Qt::Key_Z, false, false, A::Ignore},
        {Qt::Key_Left, false, false, A::ToCanvas},       {Qt::Key_Escape, false, false, A::ToCanvas},
        {Qt::Key_A, true, false, A::ToCanvas},           {Qt::Key_Z, true, true, A::Ignore},
        {Qt::Key_Left, false, true, A::Ignore},          {Qt::Key_Delete, false, true, A::Ignore},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EditorKeyAction(c.key, c.ctrl, c.boxFocused), c.action) << c.key << " ctrl " << c.ctrl;
}

TEST(PictureEditorModel, PanelsOfEachTool)
{
    // Each tag is checked for the panels it must hide as well as those it must show, so tag 9 has
    // to give Density and no LineWidth.
    for (int t = 0; t < PaintToolCount; ++t) {
        const TToolPanels p = ToolPanelsOf(t);
        EXPECT_EQ(p.LineWidth, t >= 2 && t <= 8) << t;
        EXPECT_EQ(p.Density, t == 9 || t == 10) << t;
        EXPECT_EQ(p.StampMode, t == SelectionTool) << t;
        EXPECT_EQ(p.ForegroundCrossed, t == TransparencyTool) << t;
        EXPECT_EQ(p.ManagerOff, t == ItemTool || t == TransparencyTool) << t;
    }
}

TEST(PictureEditorModel, EditMenuFollowsTheCanvasExceptWithTheItemTool)
{
    // With the second argument true and the third false, Paste alone is off. The item tool below
    // turns all four entries off even with both arguments true.
    const TEditMenuState s = EditMenuStateOf(SelectionTool, true, false);
    EXPECT_TRUE(s.Cut && s.Copy && s.Delete);
    EXPECT_FALSE(s.Paste);
    const TEditMenuState item = EditMenuStateOf(ItemTool, true, true);
    EXPECT_FALSE(item.Cut || item.Copy || item.Paste || item.Delete);
}

TEST(PictureEditorModel, ItemCentringAndShowAreaZoom)
{
    // Items run 15 to a row in cells of 39 x 29. Item 16 is column 1 of row 1, hence (39, 29);
    // item 149 is column 14 of row 9, hence (14 * 39, 9 * 29) = (546, 261).
    EXPECT_EQ(ItemTopLeft(0), QPoint(0, 0));
    EXPECT_EQ(ItemTopLeft(16), QPoint(39, 29));
    EXPECT_EQ(ItemTopLeft(149), QPoint(546, 261));
    // 585 x 290 client pixels at zoom 8 show 73 x 36 paper pixels.
    EXPECT_EQ(CellCentredScroll(QPoint(39, 29), 585, 290, 8), QPoint(39 - (73 - 39) / 2, 29 - (36 - 29) / 2));
    // Pairs of the zoom asked for and the zoom given. 1, 2, 4, 6 and 8 pass unchanged; 3, 0 and 16
    // fall back to 8.
    const int zooms[][2] = {{1, 1}, {2, 2}, {4, 4}, {6, 6}, {8, 8}, {3, 8}, {0, 8}, {16, 8}};
    for (const auto &z : zooms)
        EXPECT_EQ(ShowAreaZoom(z[0]), z[1]) << z[0];
    // A zoom tag packs the zoom above the low byte and tool 15 in it: 1039 is 4 * 256 + 15, and
    // 2063 is 8 * 256 + 15.
    EXPECT_EQ(ToolOfTag(1039), 15);
    EXPECT_EQ(ZoomOfTag(1039), 4);
    EXPECT_EQ(ZoomToolTag(8), 2063);
}

TEST(PaintBankNames, NumberOfTheExtension)
{
    // A C adds 100 to the two digits after it, a B adds nothing. One digit or a non-digit gives
    // -1, digits past the second are not read (B123 is 12), and a dot in a directory name does not
    // count as the extension.
    const struct {
        const char *name;
        int bank;
    } cases[] = {{"PICTURE.C12", 112}, {"picture.c12", 112}, {"x.B05", 5}, {"/a/b.c/X.B99", 99}, {"x.C99", 199},
                 {"PICTURE.BMP", -1},  {"x.B5", -1},         {"x.B123", 12}, {"noext", -1},     {"x.Bx1", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(BankNumberOfFileName(QString::fromLatin1(c.name)), c.bank) << c.name;
}

TEST(PaintBankNames, FamilyAndExtensionLess)
{
    EXPECT_EQ(FileNameWithoutExtension("/a.b/X.B03"), QString("/a.b/X"));
    EXPECT_EQ(FileNameWithoutExtension("/a.b/X"), QString("/a.b/X"));
    // Letter case, the bank's letter and number, and the direction of the slashes do not matter;
    // the directory and the name before the extension do.
    EXPECT_TRUE(IsSameBankFamily("/d/Prog.B03", "/d/PROG.C44"));
    EXPECT_TRUE(IsSameBankFamily("C:\\d\\prog.b03", "C:/d/PROG.B01"));
    EXPECT_FALSE(IsSameBankFamily("/d/prog.B03", "/e/prog.B03"));
    EXPECT_FALSE(IsSameBankFamily("/d/prog.B03", "/d/other.B03"));
}

TEST(PaintBankNames, SaveTargetPathsLoseTheirStart)
{
    // One pixel a character keeps the arithmetic plain: 200 less the 3 of "..." leaves 197.
    const auto measure = [](const QString &s) { return static_cast<int>(s.size()); };
    const QString fits(197, QLatin1Char('a'));
    EXPECT_EQ(ElidePathStart(fits, 200, measure), fits);
    // 50 + 190 + 9 makes 249 characters, so the first 52 go: every d and two of the e's. The 197
    // left and the three dots fill the 200 exactly.
    const QString longer = QString(50, QLatin1Char('d')) + QString(190, QLatin1Char('e')) + QStringLiteral("/BANK.B05");
    const QString shown = ElidePathStart(longer, 200, measure);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("...")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/BANK.B05")));
    EXPECT_EQ(shown.size(), 3 + 197);
}
