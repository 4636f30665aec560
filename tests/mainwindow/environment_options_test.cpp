/*
 * Checks the environment options from the plain conversion functions up to the real window.
 * Settings are turned into options, options are stored back, and the work that storing sets off
 * goes through an effects interface, which TRecordedEffects replaces with a list of words. The
 * window tests run the form through Execute, with the AnswerForTest callback playing the user
 * while the form is open. They use scoped settings and a scoped document, and reload the command
 * banks before and after, because a colour preview reaches beyond the form itself.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "mainwindow/environment_options.h"
#include "mainwindow/environment_options_form.h"
#include "platform/ini_file.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "support/keep_grab.h"

using namespace tamrie;
using tamrie::test::ScriptedHost;

namespace {

// Appends one word for each call, so a single vector comparison checks both which effects ran and
// in what order. The argument of ShowPositionPanel is kept apart, as the word alone does not tell
// whether the panel was shown or hidden.
struct TRecordedEffects final : TOptionsEffects {
    std::vector<std::string> calls;
    bool positionShown = false;
    void ShowPositionPanel(bool shown) override
    {
        positionShown = shown;
        calls.push_back("position");
    }
    void ReloadCommandBanks() override { calls.push_back("reload"); }
    void RedrawEditorBanks() override { calls.push_back("redraw"); }
    void RepaintProgramView() override { calls.push_back("repaint"); }
    void RebuildRecentList() override { calls.push_back("recent"); }
};

// A typed count is held to 0..20: "35" becomes 20 and "-3" becomes 0. Text that is no number, or
// empty, gives back the previous count, so "x" after 4 stays 4; blanks around a number do not
// matter.
TEST(EnvironmentOptionsCounts, TypedAndSteppedCountsStayInRange)
{
    struct Case {
        const char *typed;
        int previous, shown;
    } cases[] = {{"35", 4, 20}, {"7", 4, 7}, {" 12 ", 4, 12}, {"x", 4, 4}, {"", 9, 9}, {"-3", 4, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(ReadOptionsCount(QString::fromLatin1(c.typed), c.previous), c.shown) << c.typed;
    // Stepping stops at the same two ends, and the arrow that would leave the range is disabled
    // there: 20 cannot go up and 0 cannot go down.
    EXPECT_EQ(StepOptionsCount(20, 1), 20);
    EXPECT_EQ(StepOptionsCount(0, -1), 0);
    EXPECT_EQ(StepOptionsCount(5, 1), 6);
    EXPECT_FALSE(CountUpEnabled(20));
    EXPECT_TRUE(CountUpEnabled(19));
    EXPECT_FALSE(CountDownEnabled(0));
    EXPECT_TRUE(CountDownEnabled(1));
}

TEST(EnvironmentOptionsLoad, ControlsFromTheSettings)
{
    // The sign of SpacesInTab carries the tick: a negative value is unticked and its size is the
    // number shown, so -1 shows 1 and -30 becomes 30, then 20 by the limit. Zero counts as ticked.
    // The history count has no such sign rule, so -2 simply becomes 0. The prompt is shown ticked
    // only when saving at run is on as well.
    struct Case {
        bool save, prompt;
        int tabs, history;
        bool promptShown, tabsTicked;
        int tabsShown, historyShown;
    } cases[] = {
        {true, true, 4, 5, true, true, 4, 5},
        {false, true, -1, 35, false, false, 1, 20},
        {true, false, -30, -2, false, false, 20, 0},
        {false, false, 0, 0, false, true, 0, 0},
    };
    for (const Case &c : cases) {
        TSettings s;
        s.SaveProgramAtRun = c.save;
        s.PromptBeforeSaving = c.prompt;
        s.SpacesInTab = c.tabs;
        s.HistoryCount = c.history;
        const TEnvironmentOptions o = OptionsFromSettings(s);
        EXPECT_EQ(o.PromptBeforeSaving, c.promptShown);
        EXPECT_EQ(o.PromptEnabled(), c.save);
        EXPECT_EQ(o.TabsAsSpaces, c.tabsTicked);
        EXPECT_EQ(o.TabSpaces, c.tabsShown);
        EXPECT_EQ(o.HistoryCount, c.historyShown);
    }
    // The two flags are set directly here, then saving is switched off through the setter, which
    // must take the prompt with it.
    TEnvironmentOptions o;
    o.SaveProgramAtRun = o.PromptBeforeSaving = true;
    o.SetSaveProgramAtRun(false);
    EXPECT_FALSE(o.PromptBeforeSaving);
}

TEST(EnvironmentOptionsStore, RedrawsWhatTheColoursChanged)
{
    // Position, repaint and recent are expected on every store, in that order. A new command
    // colour adds a reload of the banks and a redraw, the reload first; a new comment background
    // adds the redraw alone.
    struct Case {
        int commandColor, commentBackground;
        std::vector<std::string> calls;
    } cases[] = {
        {DefaultCommandColor, DefaultCommentBackgroundColor, {"position", "repaint", "recent"}},
        {0x0000FF, DefaultCommentBackgroundColor, {"position", "reload", "redraw", "repaint", "recent"}},
        {DefaultCommandColor, 0xFFFFFF, {"position", "redraw", "repaint", "recent"}},
    };
    for (const Case &c : cases) {
        TSettings s;
        TEnvironmentOptions o = OptionsFromSettings(s);
        o.ItemColors[CommandItemColor] = c.commandColor;
        o.ItemColors[CommentBackgroundItemColor] = c.commentBackground;
        o.ShowPosition = false;
        TRecordedEffects effects;
        // The command colour to compare with is passed beside the settings. The window's preview
        // writes its colour into Settings() before OK is pressed, as the cancel test below shows,
        // so by then the settings no longer hold the old one.
        StoreEnvironmentOptions(o, s, DefaultCommandColor, effects);
        EXPECT_EQ(effects.calls, c.calls);
        EXPECT_FALSE(effects.positionShown);
        EXPECT_EQ(s.CommandColor, c.commandColor);
    }
}

TEST(EnvironmentOptionsStore, UntickedTabsStoreMinusOne)
{
    TSettings s;
    s.SpacesInTab = 6;
    // Loading 6 gives a ticked box, so the untick on the next line is what makes the store write
    // -1; the 6 is not kept in the settings.
    TEnvironmentOptions o = OptionsFromSettings(s);
    o.TabsAsSpaces = false;
    TRecordedEffects effects;
    StoreEnvironmentOptions(o, s, s.CommandColor, effects);
    EXPECT_EQ(s.SpacesInTab, -1);
}

// Takes every option through the whole chain: options to settings, settings to the INI file, and
// back through a fresh settings object.
TEST(EnvironmentOptionsStore, RoundTripThroughTheSettingsFile)
{
    test::TempDir dir;
    const QString path = dir.file("TAMRIE.INI");
    const ShortString programFolder(dir.pathStd() + "/prog/");
    TEnvironmentOptions chosen;
    chosen.ShowTransparent = false;
    chosen.WholeCommands = false;
    chosen.ShowErrors = false;
    chosen.AutoIndent = false;
    chosen.AutoPopup = true;
    chosen.ShowPosition = false;
    chosen.MinimizeAtRun = true;
    chosen.SaveProgramAtRun = true;
    chosen.PromptBeforeSaving = true;
    chosen.AutoOpenLast = true;
    chosen.ProgramSounds = false;
    chosen.ExitPrompt = true;
    chosen.HistoryCount = 12;
    chosen.TabsAsSpaces = true;
    chosen.TabSpaces = 8;
    // The last colour has a non-zero top byte, so the comparison also shows that the value
    // survives in full and not just its lower 24 bits.
    chosen.ItemColors = {0x0000FF, 0x00FF00, 0x02112233};
    chosen.DebugColors = {1, 2, 3};
    {
        // The writing objects live only in this block, and UpdateFile runs before the path is
        // opened again, so the values read below must have come through the file.
        TSettings s;
        TRecordedEffects effects;
        StoreEnvironmentOptions(chosen, s, s.CommandColor, effects);
        TIniFile file(path);
        WriteSettings(file, s, programFolder);
        file.UpdateFile();
    }
    TSettings read;
    TIniFile file(path);
    ReadSettings(read, file, programFolder);
    // The history count is read here from its own section, separately from ReadSettings; the
    // default would be used if the key were absent, and 12 shows that it was written.
    read.HistoryCount = file.ReadInteger("History", "Count", DefaultHistoryCount);
    const TEnvironmentOptions back = OptionsFromSettings(read);
    EXPECT_EQ(back.ShowTransparent, chosen.ShowTransparent);
    EXPECT_EQ(back.WholeCommands, chosen.WholeCommands);
    EXPECT_EQ(back.ShowErrors, chosen.ShowErrors);
    EXPECT_EQ(back.AutoIndent, chosen.AutoIndent);
    EXPECT_EQ(back.AutoPopup, chosen.AutoPopup);
    EXPECT_EQ(back.ShowPosition, chosen.ShowPosition);
    EXPECT_EQ(back.MinimizeAtRun, chosen.MinimizeAtRun);
    EXPECT_EQ(back.SaveProgramAtRun, chosen.SaveProgramAtRun);
    EXPECT_EQ(back.PromptBeforeSaving, chosen.PromptBeforeSaving);
    EXPECT_EQ(back.AutoOpenLast, chosen.AutoOpenLast);
    EXPECT_EQ(back.ProgramSounds, chosen.ProgramSounds);
    EXPECT_EQ(back.ExitPrompt, chosen.ExitPrompt);
    EXPECT_EQ(back.HistoryCount, chosen.HistoryCount);
    EXPECT_EQ(back.TabsAsSpaces, chosen.TabsAsSpaces);
    EXPECT_EQ(back.TabSpaces, chosen.TabSpaces);
    EXPECT_EQ(back.ItemColors, chosen.ItemColors);
    EXPECT_EQ(back.DebugColors, chosen.DebugColors);
}

// The scoped members are built before SetUp and destroyed after TearDown, so both bank loads run
// while the scoped settings are current. TearDown puts the default command colour back first, so
// that the banks are not left loaded with a colour that a test chose.
class EnvironmentOptionsWindow : public ::testing::Test {
protected:
    void SetUp() override { LoadCommandBanks(-1); }
    void TearDown() override
    {
        Settings().CommandColor = DefaultCommandColor;
        LoadCommandBanks(-1);
    }
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
};

TEST_F(EnvironmentOptionsWindow, CancelAfterACommandColourPreviewKeepsTheOldColour)
{
    ScriptedHost host;
    host.answerColor(0x0000FF);
    TScopedHost scoped(host);
    TEnvironmentOptionsForm form;
    TRecordedEffects effects;
    // The open form adds entries to the text table for its sample, so the size is taken before
    // Execute and compared again after it.
    const size_t entriesBefore = CurrentTextTable().size();
    form.AnswerForTest = [&](TEnvironmentOptionsForm &f) {
        // The comment sample stands in the preview first.
        EXPECT_GT(CurrentTextTable().size(), entriesBefore);
        f.ItemColorChoice->setCurrentIndex(CommandItemColor);
        // The picture is taken before the click, since the scripted colour is applied to the
        // preview at once.
        const QImage before = f.PreviewImage();
        f.ChangeColorButton->click();
        EXPECT_EQ(Settings().CommandColor, 0x0000FF);
        EXPECT_NE(f.PreviewImage(), before);
        f.CancelButton->click();
    };
    // Cancel has to undo what the preview did: the command colour is the default again, the
    // sample's texts are gone and no effect was called.
    EXPECT_FALSE(form.Execute(effects));
    EXPECT_EQ(Settings().CommandColor, DefaultCommandColor);
    EXPECT_TRUE(effects.calls.empty());
    EXPECT_EQ(CurrentTextTable().size(), entriesBefore);
}

TEST_F(EnvironmentOptionsWindow, OkStoresWhatTheControlsShow)
{
    // A positive 3 opens the form with the tabs box ticked and 3 in its field, which the steps
    // below rely on.
    Settings().SpacesInTab = 3;
    TEnvironmentOptionsForm form;
    TRecordedEffects effects;
    form.AnswerForTest = [&](TEnvironmentOptionsForm &f) {
        EXPECT_EQ(f.size(), QSize(597, 433));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Opcje środowiska"));
        EXPECT_FALSE(f.PromptBeforeSaving->isEnabled());
        f.SaveProgramAtRun->setChecked(true);
        EXPECT_TRUE(f.PromptBeforeSaving->isEnabled());
        f.PromptBeforeSaving->setChecked(true);
        f.SaveProgramAtRun->setChecked(false);
        EXPECT_FALSE(f.PromptBeforeSaving->isChecked());
        // setText does not emit editingFinished, so the signal is sent by hand to make the form
        // bring 35 down to 20.
        f.History.Edit->setText(QStringLiteral("35"));
        emit f.History.Edit->editingFinished();
        EXPECT_EQ(f.History.Edit->text(), QStringLiteral("20"));
        EXPECT_FALSE(f.History.Up->isEnabled());
        f.History.Down->click();
        EXPECT_EQ(f.History.Edit->text(), QStringLiteral("19"));
        EXPECT_EQ(f.Tabs.Edit->text(), QStringLiteral("3"));
        // Unticking disables the field but keeps its number, so ticking again brings back 3. The
        // final untick is the one stored, as -1.
        f.TabsAsSpaces->setChecked(false);
        EXPECT_FALSE(f.Tabs.Edit->isEnabled());
        f.TabsAsSpaces->setChecked(true);
        EXPECT_EQ(f.Tabs.Edit->text(), QStringLiteral("3"));
        f.TabsAsSpaces->setChecked(false);
        f.ExitPrompt->setChecked(true);
        tamrie::test::KeepGrab(f, QStringLiteral("environment_options.png"));
        f.OkButton->click();
    };
    EXPECT_TRUE(form.Execute(effects));
    EXPECT_EQ(Settings().HistoryCount, 19);
    EXPECT_EQ(Settings().SpacesInTab, -1);
    EXPECT_TRUE(Settings().ExitPrompt);
    EXPECT_FALSE(Settings().SaveProgramAtRun);
    EXPECT_FALSE(Settings().PromptBeforeSaving);
    // No colour was changed, so neither the reload nor the redraw appears.
    EXPECT_EQ(effects.calls, (std::vector<std::string>{"position", "repaint", "recent"}));
}

} // namespace
