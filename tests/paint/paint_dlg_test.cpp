// The picture editor component run with a scripted editor window.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "paint/paint_canvas.h"
#include "paint/paint_dlg.h"
#include "paint/paint_paper.h"
#include "paint/paint_tools.h"
#include "platform/message_bus.h"

using namespace tamrie;

namespace {

// An editor window that records what it is asked and does, while "shown", what the test says.
class FakeEditor : public TPictureEditor {
public:
    // The log belongs to the fixture and is held by reference, so the entries can still be read
    // after the dialog has freed this editor.
    explicit FakeEditor(std::vector<std::string> &log) : log_(log)
    {
        InitPaper(paper, {BankWidth, BankHeight});
        canvas.Resize(200, 100);
        canvas.SetPaper(&paper);
        ++alive;
    }
    ~FakeEditor() override { --alive; }

    bool IsVisible() const override { return visible; }
    void InstallApplicationHandlers() override
    {
        log_.push_back("handlers");
        // An empty handler put in place of the host's, so a test can see whether the dialog takes
        // it away again after the call.
        ApplicationEvents().OnHint = [] {};
    }
    TPaintCanvas &Canvas() override { return canvas; }
    void SetFileEvents(const TPaintFileEvents &e) override { events = e; }
    void SetSequenceCallback(TSequenceCallback c) override { sequenceCallback = std::move(c); }
    void SetActualSizeBounds(const QRect &b) override { bounds = b; }
    QRect ActualSizeBounds() const override { return bounds; }
    void SetAnimatorOrigin(QPoint o) override { origin = o; }
    QPoint AnimatorOrigin() const override { return origin; }
    void SetDefaultBanks(const ShortString &b) override { defaultBanks = b; }
    void LoadBankFile(const ShortString &name, bool askedFor) override
    {
        // Logged before the failure is raised, so a failed attempt still appears in the log, while
        // the file name changes on success alone.
        log_.push_back("load " + name.str() + (askedFor ? " asked" : ""));
        if (failLoad)
            throw std::runtime_error("damaged bank");
        fileName = name;
    }
    void ImportBmp(const ShortString &name, bool reset) override
    {
        log_.push_back("import " + name.str() + (reset ? " reset" : ""));
    }
    void TakePicture(const TRaster &bitmap, const TTransColorTable *trans) override
    {
        log_.push_back("take");
        paper.Picture = bitmap;
        // Without a table the paper keeps the one it has.
        if (trans)
            paper.TransColorTable = *trans;
    }
    void ShowFileName(const ShortString &name, bool internal) override
    {
        log_.push_back("title " + name.str() + (internal ? " internal" : ""));
    }
    void UpdateBankNumber() override { log_.push_back("bank number"); }
    void ShowItem(int item) override { log_.push_back("show item " + std::to_string(item)); }
    void SetUseButtonVisible(bool v) override { useVisible = v; }
    void SetBeginnerMode(bool b) override { beginner = b; }
    int Tag() const override { return tag; }
    void SetTag(int t) override { tag = t; }
    void SetSequenceGiven(bool g) override { sequenceGiven = g; }
    void OpenAnimator(const TSequence &s) override { animatorSequence = s; }
    void ShowModal() override
    {
        log_.push_back("modal");
        // The editor counts as visible just while the test's callback runs. That callback plays
        // the user's part, and what it does happens inside Execute.
        visible = true;
        if (whileShown)
            whileShown(*this);
        visible = false;
    }
    ShortString CurrentFileName() const override { return fileName; }
    std::vector<int> ToolButtonTags(TFlyoutPanel panel) const override
    {
        switch (panel) {
        // LineTool is listed under both Drawing and Items on purpose, so a test can tell which
        // fly-out is searched first.
        case TFlyoutPanel::Zoom: return {15 | (2 << 8), 15 | (4 << 8)};
        case TFlyoutPanel::Drawing: return {PixelsTool, FreehandTool, LineTool};
        case TFlyoutPanel::DrawingTools: return {RectSprayTool, ColorEraserTool};
        case TFlyoutPanel::Selection: return {SelectionTool};
        case TFlyoutPanel::Items: return {ItemTool, TransparencyTool, LineTool};
        }
        return {};
    }
    void ClickToolButton(TFlyoutPanel panel, int position) override
    {
        // The position is an index into the list above, so a click records the tag found there,
        // both as the current tool and in the list of clicks.
        currentTag = ToolButtonTags(panel)[static_cast<size_t>(position)];
        clicks.push_back(currentTag);
    }
    // Position 1 of the drawing fly-out is FreehandTool.
    void ClickFreehandButton() override { ClickToolButton(TFlyoutPanel::Drawing, 1); }
    int CurrentToolTag() const override { return currentTag; }
    // The conditional picks the variable itself, so the assignment goes to the chosen well.
    void SetWellColor(TColorWellKind w, TColorWord c) override { (w == TColorWellKind::Foreground ? fore : back) = c; }
    TColorWord WellColor(TColorWellKind w) const override { return w == TColorWellKind::Foreground ? fore : back; }
    void SetLineWidthSlider(int v) override { lineWidth = v; }
    int LineWidthSlider() const override { return lineWidth; }
    void SetSprayDensitySlider(int v) override { density = v; }
    int SprayDensitySlider() const override { return density; }
    bool ItemGridDown() const override { return itemGrid; }
    void ToggleItemGrid() override { itemGrid = !itemGrid; }

    // Counts the editors in existence: up in the constructor, down in the destructor. Tests read
    // it to see whether the dialog freed its editor; being static, it carries over from one test
    // to the next.
    static int alive;
    TPaper paper;
    TPaintCanvas canvas;
    TPaintFileEvents events;
    TSequenceCallback sequenceCallback;
    QRect bounds;
    QPoint origin;
    ShortString defaultBanks, fileName;
    bool visible = false, useVisible = false, beginner = false, sequenceGiven = false, failLoad = false;
    bool itemGrid = false;
    int tag = 0, currentTag = -1, lineWidth = 0, density = 0;
    TColorWord fore = 0, back = 0;
    TSequence animatorSequence;
    std::vector<int> clicks;
    std::function<void(FakeEditor &)> whileShown;

private:
    std::vector<std::string> &log_;
};
int FakeEditor::alive = 0;

// Runs the dialog against FakeEditor by way of the shared Factory. Each editor made is noted in
// last and passed to prepare before the dialog receives it, so a test can script it in advance.
class PaintDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPaintContext(*ctx);
        globals->Factory = [this](TPaintDlg &) {
            auto e = std::make_unique<FakeEditor>(log);
            // A plain pointer to an editor the dialog will own. It is good after Execute only if
            // SetLoadOnce(true) keeps the editor; otherwise it points to a freed object.
            last = e.get();
            if (prepare)
                prepare(*e);
            return e;
        };
    }

    TCurrent<TMessageBus>::Scoped bus;
    TCurrent<TPaintTools>::Scoped tools;
    TCurrent<TPaintContext>::Scoped ctx;
    TCurrent<TPictureEditorGlobals>::Scoped globals;
    TCurrent<TApplicationEvents>::Scoped events;
    std::vector<std::string> log;
    FakeEditor *last = nullptr;
    // Runs when an editor is made, not when a kept one is shown again.
    std::function<void(FakeEditor &)> prepare;
};

TEST_F(PaintDlgTest, OpensTheBankFileShowsTheEditorAndFreesItAfterwards)
{
    TPaintDlg dlg;
    EXPECT_EQ(dlg.ActualSizeBounds, QRect(20, 20, 120, 60));
    dlg.ApplyOn = true;
    dlg.DefaultBanks = "/data/TAMRIE";
    ASSERT_TRUE(dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, "PROG.B05"));
    // A newly made editor is not asked for its handlers; that entry appears when a kept one is
    // reused.
    EXPECT_EQ(log, (std::vector<std::string>{"load PROG.B05 asked", "modal"}));
    EXPECT_EQ(FakeEditor::alive, 0);
    EXPECT_EQ(dlg.EditorForm(), nullptr);
    EXPECT_FALSE(dlg.IsEditorVisible());
    // The fake's tag stayed 0, which means no result, so the loaded name is not reported as saved.
    EXPECT_TRUE(dlg.SavedFileName.empty()) << "the editor was left without a result";
}

TEST_F(PaintDlgTest, AnEmptyFileNameOpensWithoutLoading)
{
    TPaintDlg dlg;
    ASSERT_TRUE(dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, ""));
    // With no name there is no load entry at all, not even a failed one.
    EXPECT_EQ(log, (std::vector<std::string>{"modal"}));
}

TEST_F(PaintDlgTest, TheHostsPictureIsTakenAndItsNameShownAsInternal)
{
    TPaintDlg dlg;
    TRaster picture(BankWidth, BankHeight, MakePixel(0, 0, 255));
    TTransColorTable trans;
    trans.fill(3);
    prepare = [](FakeEditor &e) {
        // Checked while the editor is shown, since it is freed before Execute returns.
        e.whileShown = [](FakeEditor &ed) { EXPECT_EQ(ed.paper.TransColorTable[149], 3); };
    };
    ASSERT_TRUE(dlg.Execute(PaintTakeBitmap, &picture, nullptr, &trans, "SCENE.C01"));
    // The order counts as well: the picture is taken first, then the title and bank number are
    // shown, and the window opens last.
    EXPECT_EQ(log, (std::vector<std::string>{"take", "title SCENE.C01 internal", "bank number", "modal"}));
}

TEST_F(PaintDlgTest, ASecondExecuteWhileTheEditorIsShownChangesNothing)
{
    TPaintDlg dlg;
    // Starts as true, so the test also fails if the nested call never happens.
    bool second = true;
    prepare = [&](FakeEditor &e) {
        // Called from inside the first Execute, while the editor is visible. It must return false
        // and leave no load entry for X.B01.
        e.whileShown = [&](FakeEditor &) { second = dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, "X.B01"); };
    };
    ASSERT_TRUE(dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, "PROG.B05"));
    EXPECT_FALSE(second);
    EXPECT_EQ(log, (std::vector<std::string>{"load PROG.B05 asked", "modal"}));
}

TEST_F(PaintDlgTest, ALoadFailureGoesToTheFailureEventAndTheEditorStillOpens)
{
    TPaintDlg dlg;
    std::string failure;
    // The exception from LoadBankFile ends up here and does not leave Execute, which still returns
    // true.
    dlg.OnExecutionFailure = [&](TPaintDlg &, const std::exception &e) { failure = e.what(); };
    prepare = [](FakeEditor &e) { e.failLoad = true; };
    ASSERT_TRUE(dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, "BAD.B01"));
    EXPECT_EQ(failure, "damaged bank");
    EXPECT_EQ(log.back(), "modal");
    // Without a failure event the failure is dropped and the editor opens all the same.
    TPaintDlg quiet;
    // Cleared because the first dialog already left a "modal" entry at the end, which would
    // satisfy the last check by itself.
    log.clear();
    EXPECT_TRUE(quiet.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, "BAD.B01"));
    EXPECT_EQ(log.back(), "modal");
}

TEST_F(PaintDlgTest, ASequenceReachesTheHostOnceAfterItsHandlersAreBack)
{
    int hostHints = 0;
    // Installed before Execute, so it is the handler the dialog has to put back.
    ApplicationEvents().OnHint = [&] { ++hostHints; };
    TPaintDlg dlg;
    std::vector<std::string> delivered;
    dlg.OnSaveSequence = [&](TPaintDlg &, const ShortString &name, const TSequence &s) {
        ApplicationEvents().OnHint(); // the host's own handler is in place again
        delivered.push_back(name.str() + " " + std::to_string(s.FirstItem) + "-" + std::to_string(s.LastItem));
    };
    prepare = [](FakeEditor &e) {
        e.whileShown = [](FakeEditor &ed) {
            TSequence s;
            s.FirstItem = 4;
            s.LastItem = 9;
            ASSERT_TRUE(ed.sequenceCallback);
            // The callback does not pass the sequence on at once. The dialog holds it until the
            // editor has closed and the host's handlers are back, then raises OnSaveSequence.
            ed.sequenceCallback("PROG.B05", s);
        };
    };
    ASSERT_TRUE(dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, ""));
    EXPECT_EQ(delivered, (std::vector<std::string>{"PROG.B05 4-9"}));
    EXPECT_EQ(hostHints, 1);
    // The held name is cleared on delivery, which is what stops the next Execute from delivering
    // the sequence again.
    EXPECT_TRUE(dlg.SequenceFileName.empty());
    // Without this the second editor would be scripted to send a sequence of its own, and the
    // count would prove nothing.
    prepare = nullptr;
    ASSERT_TRUE(dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, ""));
    EXPECT_EQ(delivered.size(), 1u) << "delivered once";
}

TEST_F(PaintDlgTest, WithoutASequenceEventTheEditorGetsNoCallback)
{
    TPaintDlg dlg;
    // Starts as true, so the test fails if the editor is never shown.
    bool hadCallback = true;
    prepare = [&](FakeEditor &e) { e.whileShown = [&](FakeEditor &ed) { hadCallback = bool(ed.sequenceCallback); }; };
    dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, "");
    EXPECT_FALSE(hadCallback);
}

TEST_F(PaintDlgTest, AGivenSequenceOpensTheAnimator)
{
    TPaintDlg dlg;
    TSequence s;
    s.FirstItem = 20;
    dlg.Execute(PaintOpenBankFile, nullptr, &s, nullptr, "");
    // The fake was freed; check what it was given through a kept one.
    dlg.SetLoadOnce(true);
    dlg.Execute(PaintOpenBankFile, nullptr, &s, nullptr, "");
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->sequenceGiven);
    EXPECT_EQ(last->animatorSequence.FirstItem, 20);
    // The same editor is used again, so the flag from the call before must be reset when no
    // sequence is given.
    dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, "");
    EXPECT_FALSE(last->sequenceGiven);
}

TEST_F(PaintDlgTest, SettingsGoIntoTheEditorAndComeBackOut)
{
    TPaintDlg dlg;
    // Keeps the editor after Execute, both to look inside it and so that CollectSettings has
    // something to read.
    dlg.SetLoadOnce(true);
    dlg.Settings.Tool = ColorEraserTool;
    dlg.Settings.ForeColor = PaletteIndexWord(4);
    dlg.Settings.BackColor = PaletteIndexWord(9);
    dlg.Settings.Font = TFontSpec{QStringLiteral("Times New Roman"), 14};
    dlg.Settings.LineWidth = 3;
    dlg.Settings.SprayDensity = 20;
    dlg.Settings.ItemGrid = true;
    dlg.Settings.Zoom = 4;
    dlg.Settings.ScrollPos = {100, 50};
    ASSERT_TRUE(dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, ""));
    ASSERT_NE(dlg.EditorForm(), nullptr);
    // The tool is chosen by clicking its button, found by tag on the DrawingTools fly-out, and
    // exactly one click is expected.
    EXPECT_EQ(last->clicks, (std::vector<int>{ColorEraserTool}));
    // The colours and the font are checked in the shared paint context, where the tools get them,
    // rather than in the editor.
    EXPECT_EQ(PaintContext().ForeColor, PaletteIndexWord(4));
    EXPECT_EQ(PaintContext().BackColor, PaletteIndexWord(9));
    EXPECT_EQ(PaintContext().Font.name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(last->lineWidth, 3);
    EXPECT_EQ(last->density, 20);
    EXPECT_TRUE(last->itemGrid);
    EXPECT_EQ(last->canvas.Zoom(), 4);
    EXPECT_EQ(QPoint(last->canvas.ScrollX(), last->canvas.ScrollY()), QPoint(100, 50));
    const TPaintSettings applied = dlg.Settings;
    // Wiped to defaults first, so the settings compared below can have come from nowhere but the
    // editor and its context.
    dlg.Settings = TPaintSettings();
    dlg.CollectSettings();
    EXPECT_EQ(dlg.Settings, applied);
}

TEST_F(PaintDlgTest, TheFirstFlyoutWithTheStoredToolWinsAndNoMatchMeansFreehand)
{
    TPaintDlg dlg;
    dlg.SetLoadOnce(true);
    dlg.Settings.Tool = LineTool; // on the drawing fly-out and on the items one
    dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, "");
    // One click in all: the search stops at the drawing fly-out and does not press the second
    // LineTool button on the items one.
    EXPECT_EQ(last->clicks, (std::vector<int>{LineTool}));
    // This tag is the second on the zoom fly-out, so the search covers that one too.
    dlg.Settings.Tool = 15 | (4 << 8);
    dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, "");
    // The kept editor goes on adding to its list of clicks, so the last entry is the one to look
    // at.
    EXPECT_EQ(last->clicks.back(), 15 | (4 << 8));
    // No button carries -1, so the dialog falls back on ClickFreehandButton.
    dlg.Settings.Tool = -1;
    dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, "");
    EXPECT_EQ(last->clicks.back(), FreehandTool);
}

TEST_F(PaintDlgTest, OpeningOnAnItemIgnoresTheStoredZoomAndScroll)
{
    TPaintDlg dlg;
    dlg.SetLoadOnce(true);
    dlg.InitGrid = true;
    dlg.InitZoomed = -1;
    dlg.Settings.Zoom = 4;
    dlg.Settings.ScrollPos = {100, 50};
    dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, "");
    // The fake's ShowItem just logs, so an untouched zoom of 1 and scroll of 0 show that the
    // stored view was not applied.
    EXPECT_EQ(last->canvas.Zoom(), 1);
    EXPECT_EQ(last->canvas.ScrollX(), 0);
    // The value of InitZoomed reaches ShowItem as it is, -1 included.
    EXPECT_EQ(log, (std::vector<std::string>{"show item -1", "modal"}));
}

TEST_F(PaintDlgTest, AKeptEditorIsReusedWithItsHandlersAndFreedWhenLoadOnceGoesOff)
{
    TPaintDlg dlg;
    dlg.SetLoadOnce(true);
    dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, "");
    FakeEditor *first = last;
    dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, "");
    EXPECT_EQ(last, first);
    // The second run asks the kept editor to install its handlers again, because they were taken
    // away when the first run ended.
    EXPECT_EQ(log, (std::vector<std::string>{"modal", "handlers", "modal"}));
    EXPECT_EQ(FakeEditor::alive, 1);
    EXPECT_FALSE(ApplicationEvents().OnHint) << "the editor's handlers are gone after the call";
    // Turning this off frees the kept editor at once, without waiting for another Execute or for
    // the dialog to go, and clears the shared form pointer.
    dlg.SetLoadOnce(false);
    EXPECT_EQ(FakeEditor::alive, 0);
    EXPECT_EQ(PictureEditorForm(), nullptr);
}

TEST_F(PaintDlgTest, ALeftEditorWithAResultNamesTheFileSavedTo)
{
    TPaintDlg dlg;
    dlg.InitFileName = "Obrazki";
    dlg.BeginnerMode = true;
    prepare = [](FakeEditor &e) {
        e.whileShown = [](FakeEditor &ed) {
            ed.fileName = "NEW.B07";
            // A nonzero tag marks a result. SavedFileName then takes the editor's current name,
            // NEW.B07, not the name that was opened.
            ed.tag = 1;
            // The bounds go back into the dialog, ready for the next time the editor is opened.
            ed.bounds = QRect(5, 6, 130, 70);
        };
    };
    ASSERT_TRUE(dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, "PROG.B05"));
    EXPECT_EQ(dlg.SavedFileName.str(), "NEW.B07");
    EXPECT_EQ(dlg.ActualSizeBounds, QRect(5, 6, 130, 70));
    // Entry 0 is the load. The title comes after it, so InitFileName replaces the name of the
    // loaded file, and it is not marked as internal.
    EXPECT_EQ(log[1], "title Obrazki");
}

TEST_F(PaintDlgTest, WithoutAnEditorWindowNothingOpens)
{
    // With no factory there is nothing to show, and Execute reports that by returning false.
    globals->Factory = nullptr;
    TPaintDlg dlg;
    EXPECT_FALSE(dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, "PROG.B05"));
}

TEST_F(PaintDlgTest, AnEditorThatRaisesIsFreedAndTheHandlersComeBack)
{
    int hostHints = 0;
    ApplicationEvents().OnHint = [&] { ++hostHints; };
    TPaintDlg dlg;
    // A kept editor is shown and freed first, so the failing run starts after a complete cycle of
    // keeping and releasing.
    dlg.SetLoadOnce(true);
    dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, "");
    dlg.SetLoadOnce(false);
    prepare = [](FakeEditor &e) {
        e.whileShown = [](FakeEditor &) {
            // Spoils the handler just before raising, so the host's can come back only if the
            // dialog restores it on the way out of an exception too.
            ApplicationEvents().OnHint = nullptr;
            throw std::logic_error("broken window");
        };
    };
    // A failure while the window is shown passes through to the caller, unlike one from loading,
    // which goes to OnExecutionFailure.
    EXPECT_THROW(dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, ""), std::logic_error);
    EXPECT_EQ(FakeEditor::alive, 0);
    // Checked with ASSERT because the next line calls the handler, which must not be empty.
    ASSERT_TRUE(ApplicationEvents().OnHint);
    ApplicationEvents().OnHint();
    EXPECT_EQ(hostHints, 1);
}

TEST(PaintSettings, DefaultsAreNoToolWhiteOnBlackAndKeepTheView)
{
    TPaintSettings s;
    // A value other than the default, to show that InitPaintSettings really overwrites it.
    s.Zoom = 9;
    InitPaintSettings(s);
    EXPECT_EQ(s.Tool, -1);
    EXPECT_EQ(s.ForeColor, PaletteIndexWord(15));
    EXPECT_EQ(s.BackColor, PaletteIndexWord(0));
    EXPECT_EQ(s.LineWidth, 0);
    EXPECT_EQ(s.SprayDensity, 12);
    EXPECT_FALSE(s.ItemGrid);
    // In the scroll position and the zoom, -1 means that no view is stored, so the editor keeps
    // the one it has.
    EXPECT_EQ(s.ScrollPos, QPoint(-1, -1));
    EXPECT_EQ(s.Zoom, -1);
}

TEST(PaintPaper, InitMakesABlackPictureWithoutTransparency)
{
    TPaper p;
    // Filled with something else first, so the check below shows that InitPaper resets the table
    // and does not rely on a new one.
    p.TransColorTable.fill(2);
    InitPaper(p, {39, 29});
    EXPECT_EQ(p.Width, 39);
    EXPECT_EQ(p.Picture.height(), 29);
    EXPECT_TRUE(SameColour(p.Picture.pixel(10, 10), MakePixel(0, 0, 0)));
    EXPECT_EQ(p.TransColorTable[0], NoTransparency);
    DonePaper(p);
    // DonePaper gives up the picture, so InitPaper is needed before the paper can be drawn on
    // again.
    EXPECT_TRUE(p.Picture.isNull());
}

} // namespace
