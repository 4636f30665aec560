/*
 * Builds the options window and runs it as an edit of a working copy, options_. Execute fills the
 * copy from the settings and LoadControls shows it; handlers write counts and colours into it at
 * once, while the plain check boxes and the prompt are collected by ReadChecks after OK. One
 * setting changes earlier and stays changed: previewing the command colour stores it and reloads
 * the bank, which Execute undoes on a cancel. The comment preview holds a text table entry that
 * has to be given back when the dialog ends.
 */
#include "mainwindow/environment_options_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/help_window.h"
#include "core/hint_text.h"
#include "core/program_layout.h"
#include "core/program_words.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/host.h"
#include "platform/palette.h"
#include "platform/raster_draw.h"

namespace tamrie {

namespace {

// Four cells of 39 pixels, one for each of PreviewCommands, 156 in all.
constexpr int PreviewWidth = 4 * 39;
constexpr int PreviewHeight = 29;
// The commands the preview of the command colour shows.
constexpr TIconCode PreviewCommands[] = {CommandCodeBase + 1, CommandCodeBase + 123, CommandCodeBase + 78,
                                         CommandCodeBase + 17};

QString Text(int n) { return ToQString(GetUiText(n)); }

void SetHint(QWidget *w, int hint)
{
    const QString h = Text(hint);
    w->setToolTip(ShortHint(h));
    w->setStatusTip(LongHint(h));
}

QCheckBox *Check(QWidget *parent, int caption, int hint, int x, int y, int width = 260)
{
    auto *c = new QCheckBox(Text(caption), parent);
    c->setGeometry(x, y, width, 18);
    SetHint(c, hint);
    return c;
}

QGroupBox *Group(QWidget *parent, int caption, int x, int y, int w, int h)
{
    auto *g = new QGroupBox(Text(caption), parent);
    g->setGeometry(x, y, w, h);
    return g;
}

QColor ColorOf(int word)
{
    const QRgb p = ColorWordToPixel(word);
    return QColor(qRed(p), qGreen(p), qBlue(p));
}

// The Window colour of a plain child widget is painted only with autoFillBackground on; without it
// the parent's background would show through.
void Fill(QWidget *w, int word)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ColorOf(word));
    w->setPalette(p);
}

} // namespace

// Makes, places and connects the controls but gives them no option values; Execute does that
// through LoadControls each time the dialog is opened.
TEnvironmentOptionsForm::TEnvironmentOptionsForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EnvironmentOptionsForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(Text(3024));
    QFont arial(SubstituteFontFamily(QStringLiteral("Arial")));
    arial.setPixelSize(PointsToPixels(8));
    setFont(arial);
    setFixedSize(597, 433);

    QGroupBox *show = Group(this, 3025, 8, 6, 290, 82);
    ShowTransparent = Check(show, 2721, 2722, 12, 20);
    WholeCommands = Check(show, 3004, 3005, 12, 40);
    ShowErrors = Check(show, 3006, 3007, 12, 60);

    QGroupBox *editor = Group(this, 3026, 8, 94, 290, 82);
    AutoIndent = Check(editor, 2723, 2724, 12, 20);
    AutoPopup = Check(editor, 2727, 2728, 12, 40);
    ShowPosition = Check(editor, 3074, 3075, 12, 60);

    QGroupBox *program = Group(this, 3027, 8, 182, 290, 200);
    MinimizeAtRun = Check(program, 2708, 2709, 12, 20);
    SaveProgramAtRun = Check(program, 3022, 3023, 12, 40);
    // Stands 20 pixels further in than its neighbours because it depends on the box above it.
    PromptBeforeSaving = Check(program, 3035, 3036, 32, 60, 240);
    AutoOpenLast = Check(program, 3119, 3120, 12, 80, 270);
    // Makes a number edit with its two arrow buttons. The handlers hold count by reference and run
    // long after this call, so it has to be a member of the form, as History and Tabs are, and not
    // a local variable.
    auto makeCount = [this](QWidget *parent, TCountEdit &count, int x, int y, int hint) {
        count.Edit = new QLineEdit(parent);
        // Two characters are enough for the limit of 20; 99 can still be typed and becomes 20 when
        // the edit is left.
        count.Edit->setMaxLength(2);
        count.Edit->setGeometry(x, y, 28, 20);
        count.Edit->installEventFilter(this);
        SetHint(count.Edit, hint);
        count.Up = new QToolButton(parent);
        count.Up->setArrowType(Qt::UpArrow);
        count.Up->setGeometry(x + 29, y, 16, 10);
        count.Down = new QToolButton(parent);
        count.Down->setArrowType(Qt::DownArrow);
        count.Down->setGeometry(x + 29, y + 10, 16, 10);
        connect(count.Up, &QToolButton::clicked, this, [this, &count] { SetCount(count, StepOptionsCount(count.Value, 1)); });
        connect(count.Down, &QToolButton::clicked, this,
                [this, &count] { SetCount(count, StepOptionsCount(count.Value, -1)); });
        connect(count.Edit, &QLineEdit::editingFinished, this,
                [this, &count] { SetCount(count, ReadOptionsCount(count.Edit->text(), count.Value)); });
    };
    makeCount(program, History, 12, 102, 3038);
    auto *historyLabel = new QLabel(Text(3037), program);
    historyLabel->setGeometry(64, 104, 220, 16);
    ProgramSounds = Check(program, 2730, 2731, 12, 128);
    ExitPrompt = Check(program, 2736, 2737, 12, 148);

    QGroupBox *colors = Group(this, 3030, 306, 6, 283, 132);
    ItemColorChoice = new QComboBox(colors);
    // The first item moves the index from -1 to 0. The signal is connected only further down, so
    // ShowColors does not run here, before the panel, the preview and the samples exist.
    ItemColorChoice->addItems({Text(4800), Text(4801), Text(4802)});
    ItemColorChoice->setGeometry(12, 20, 160, 22);
    auto *previewLabel = new QLabel(Text(3107), colors);
    previewLabel->setGeometry(12, 50, 160, 14);
    Preview = new QLabel(colors);
    Preview->setGeometry(12, 66, PreviewWidth, PreviewHeight);
    ColorPanel = new QFrame(colors);
    ColorPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ColorPanel->setGeometry(182, 20, 88, 22);
    // A QFrame has no clicked signal, so eventFilter catches the mouse press and makes the panel
    // act like the button below it.
    ColorPanel->installEventFilter(this);
    SetHint(ColorPanel, 3032);
    ChangeColorButton = new QPushButton(Text(3031), colors);
    ChangeColorButton->setGeometry(182, 50, 88, 24);
    SetHint(ChangeColorButton, 3032);
    DefaultColorsButton = new QPushButton(Text(3039), colors);
    DefaultColorsButton->setGeometry(182, 80, 88, 24);
    SetHint(DefaultColorsButton, 3040);
    connect(ItemColorChoice, &QComboBox::currentIndexChanged, this, [this](int i) { SelectItemColor(i); });
    connect(ChangeColorButton, &QPushButton::clicked, this, [this] { ChangeItemColor(); });
    connect(DefaultColorsButton, &QPushButton::clicked, this, [this] {
        options_.SetDefaultItemColors();
        ShowColors();
    });

    QGroupBox *files = Group(this, 3062, 306, 144, 283, 52);
    TabsAsSpaces = Check(files, 3063, 3064, 12, 22, 190);
    makeCount(files, Tabs, 208, 21, 3064);
    connect(TabsAsSpaces, &QCheckBox::toggled, this, [this](bool on) {
        // Stored first, because ShowCount reads the option to enable or grey the tab count.
        options_.TabsAsSpaces = on;
        ShowCount(Tabs);
    });

    QGroupBox *debug = Group(this, 3093, 306, 202, 283, 148);
    const int captions[3] = {3094, 3096, 3098};
    const int hints[3] = {3095, 3097, 3099};
    const int samples[3] = {2732, 2733, 2734};
    for (int i = 0; i < 3; ++i) {
        DebugButtons[i] = new QPushButton(Text(captions[i]), debug);
        DebugButtons[i]->setGeometry(12, 20 + 30 * i, 110, 24);
        SetHint(DebugButtons[i], hints[i]);
        DebugSamples[i] = new QLabel(Text(samples[i]), debug);
        DebugSamples[i]->setGeometry(134, 22 + 30 * i, 100, 20);
        DebugSamples[i]->setAlignment(Qt::AlignCenter);
        // The index is captured by value, so each button keeps its own; a reference would point to
        // a loop variable that is gone.
        connect(DebugButtons[i], &QPushButton::clicked, this, [this, i] { ChangeDebugColor(i); });
    }
    DefaultDebugButton = new QPushButton(Text(3100), debug);
    DefaultDebugButton->setGeometry(12, 112, 110, 24);
    SetHint(DefaultDebugButton, 3101);
    connect(DefaultDebugButton, &QPushButton::clicked, this, [this] {
        options_.SetDefaultDebugColors();
        ShowColors();
    });

    OkButton = new QPushButton(Text(4002), this);
    OkButton->setGeometry(306, 396, 88, 26);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(Text(4003), this);
    CancelButton->setGeometry(403, 396, 88, 26);
    HelpButton = new QPushButton(Text(4005), this);
    HelpButton->setGeometry(500, 396, 88, 26);
    // Accept and reject only end the dialog with a result. Storing the options or undoing the
    // preview is left to Execute.
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this,
            [] { HelpBinding().ShowHelpKeyword(QStringLiteral("Environment")); });
    // Unticking the save clears the prompt in options_, and the box follows it here. A tick the
    // user puts into the prompt box itself has no handler and stays in the box until ReadChecks.
    connect(SaveProgramAtRun, &QCheckBox::toggled, this, [this](bool on) {
        options_.SetSaveProgramAtRun(on);
        PromptBeforeSaving->setChecked(options_.PromptBeforeSaving);
        PromptBeforeSaving->setEnabled(options_.PromptEnabled());
    });
}

// Gives the sample's entry back if the form goes while still holding one; after a finished Execute
// the call does nothing.
TEnvironmentOptionsForm::~TEnvironmentOptionsForm() { FreeSampleComment(); }

// Takes a text code for the sample comment when a preview first needs it and keeps it, so later
// redraws use the same table entry. If no code can be had, sampleComment_ stays 0, which stands
// for no entry, and DrawPreview leaves the comment out.
void TEnvironmentOptionsForm::MakeSampleComment()
{
    if (sampleComment_ != 0)
        return;
    TIconCode code = CommentIcon;
    if (!AllocateTextCode(code) || code == CommentIcon)
        return;
    sampleComment_ = code;
    // The remainder of the code is the entry's index, so a code of 300017 would give entry 17.
    // FreeSampleComment has to use the same division.
    TTextEntry &entry = TextTableEntry(code % 100000);
    // Spaces follow until the icon is at least 117 pixels wide (116 / 39 is still 2). The bound of
    // 255 ends the loop even if the width never gets there.
    entry.text = GetUiText(2729);
    // Wide enough to show both comment colours: at least three cells.
    for (int spaces = 0; spaces < 255 && IconPixelWidth(code) / 39 <= 2; ++spaces)
        entry.text += ' ';
}

void TEnvironmentOptionsForm::FreeSampleComment()
{
    if (sampleComment_ == 0)
        return;
    TextTableDelete(sampleComment_ % 100000);
    // Cleared so that a second call cannot delete an index that may belong to another text by
    // then.
    sampleComment_ = 0;
}

// Loading and reading both go through this list, so a box missing here would neither show its
// option nor change it. The prompt and the tab box are left out because other controls hang on
// them or they on others.
std::vector<std::pair<QCheckBox *, bool TEnvironmentOptions::*>> TEnvironmentOptionsForm::Checks() const
{
    return {{ShowTransparent, &TEnvironmentOptions::ShowTransparent}, {WholeCommands, &TEnvironmentOptions::WholeCommands},
            {ShowErrors, &TEnvironmentOptions::ShowErrors},           {AutoIndent, &TEnvironmentOptions::AutoIndent},
            {AutoPopup, &TEnvironmentOptions::AutoPopup},             {ShowPosition, &TEnvironmentOptions::ShowPosition},
            {MinimizeAtRun, &TEnvironmentOptions::MinimizeAtRun},     {SaveProgramAtRun, &TEnvironmentOptions::SaveProgramAtRun},
            {AutoOpenLast, &TEnvironmentOptions::AutoOpenLast},       {ProgramSounds, &TEnvironmentOptions::ProgramSounds},
            {ExitPrompt, &TEnvironmentOptions::ExitPrompt}};
}

void TEnvironmentOptionsForm::LoadControls()
{
    // A copy, because setChecked fires the toggled handlers, and these write into options_ while
    // the loop is still reading.
    const TEnvironmentOptions o = options_;
    // Ticking the save before a run changes the prompt: the prompt is shown after it.
    for (const auto &[box, option] : Checks())
        box->setChecked(o.*option);
    options_.PromptBeforeSaving = o.PromptBeforeSaving;
    PromptBeforeSaving->setChecked(o.PromptBeforeSaving);
    PromptBeforeSaving->setEnabled(o.PromptEnabled());
    TabsAsSpaces->setChecked(o.TabsAsSpaces);
    options_.TabsAsSpaces = o.TabsAsSpaces;
    SetCount(History, o.HistoryCount);
    SetCount(Tabs, o.TabSpaces);
    ItemColorChoice->setCurrentIndex(0);
    // Called even though a change of index shows the colours too: when the index was 0 already, no
    // signal comes.
    ShowColors();
}

void TEnvironmentOptionsForm::ReadChecks()
{
    for (const auto &[box, option] : Checks())
        options_.*option = box->isChecked();
    // Read after the loop, since it needs the value of SaveProgramAtRun just collected; a ticked
    // prompt without the save is stored as off.
    options_.PromptBeforeSaving = options_.SaveProgramAtRun && PromptBeforeSaving->isChecked();
    options_.TabsAsSpaces = TabsAsSpaces->isChecked();
    // A count still being typed counts as left.
    SetCount(History, ReadOptionsCount(History.Edit->text(), History.Value));
    SetCount(Tabs, ReadOptionsCount(Tabs.Edit->text(), Tabs.Value));
}

// Changes a count in its three places together: the limited value, the matching option and the
// controls. The edit is recognised by its address, and whatever is not History goes to TabSpaces,
// so a third count would need a branch of its own.
void TEnvironmentOptionsForm::SetCount(TCountEdit &count, int value)
{
    count.Value = LimitOptionsCount(value);
    if (&count == &History)
        options_.HistoryCount = count.Value;
    else
        options_.TabSpaces = count.Value;
    ShowCount(count);
}

void TEnvironmentOptionsForm::ShowCount(TCountEdit &count)
{
    count.Edit->setText(QString::number(count.Value));
    // The history count can be edited at any time, the tab count only while its box is ticked.
    // Greying keeps the number, so ticking the box again brings the same one back. At 20 only the
    // down button works, at 0 only the up button.
    const bool enabled = &count != &Tabs || options_.TabsAsSpaces;
    count.Edit->setEnabled(enabled);
    count.Up->setEnabled(enabled && CountUpEnabled(count.Value));
    count.Down->setEnabled(enabled && CountDownEnabled(count.Value));
}

void TEnvironmentOptionsForm::ShowColors()
{
    // A combo box without a selection has index -1; it is raised to 0 to stay inside the array.
    Fill(ColorPanel, options_.ItemColors[static_cast<size_t>(std::max(ItemColorChoice->currentIndex(), 0))]);
    for (int i = 0; i < 3; ++i)
        Fill(DebugSamples[i], options_.DebugColors[static_cast<size_t>(i)]);
    DrawPreview();
}

void TEnvironmentOptionsForm::SelectItemColor(int)
{
    ShowColors();
}

// Draws the sample with DrawProgramWord, which is given no colours, so the edited ones have to
// reach it through the settings. The comment colours are lent for the length of one draw; the
// command colour belongs to the loaded bank and needs a reload. The raster starts out filled, so
// nothing of the former preview remains.
void TEnvironmentOptionsForm::DrawPreview()
{
    TRaster raster(PreviewWidth, PreviewHeight, PalettePixel(7));
    TCanvas canvas(raster);
    canvas.setStandardPalette(true);
    TSettings &s = Settings();
    if (ItemColorChoice->currentIndex() == CommandItemColor) {
        // The command colour is shown in the bank itself: the setting changes now, and Cancel
        // puts it back.
        if (s.CommandColor != options_.ItemColors[CommandItemColor]) {
            // The setting is written before the reload so that the bank is made in the new colour.
            // The comparison above spares a reload at redraws where the colour is the same.
            s.CommandColor = options_.ItemColors[CommandItemColor];
            LoadCommandBanks(CommandBank);
        }
        for (int i = 0; i < 4; ++i)
            DrawProgramWord(canvas, PreviewCommands[i], 39 * i, 0, 0, false, false, true);
    } else {
        MakeSampleComment();
        // Kept to be put back straight after the draw, so comment colours that are only being
        // tried do not stay in the settings before OK.
        const int text = s.CommentTextColor, back = s.CommentBackgroundColor;
        s.CommentTextColor = options_.ItemColors[CommentTextItemColor];
        s.CommentBackgroundColor = options_.ItemColors[CommentBackgroundItemColor];
        if (sampleComment_ != 0)
            DrawProgramWord(canvas, sampleComment_, 0, 0, 0, false, false, true);
        s.CommentTextColor = text;
        s.CommentBackgroundColor = back;
    }
    preview_ = raster.toImage();
    Preview->setPixmap(QPixmap::fromImage(preview_));
}

QImage TEnvironmentOptionsForm::PreviewImage() const { return preview_; }

void TEnvironmentOptionsForm::ChangeItemColor()
{
    const size_t which = static_cast<size_t>(std::max(ItemColorChoice->currentIndex(), 0));
    TColorDialogRequest request;
    request.Color = options_.ItemColors[which];
    // Without a chosen colour the option and the preview stay as they are. A chosen one goes into
    // options_ and reaches the settings through the preview or at OK.
    if (const std::optional<int> chosen = CurrentHost().ChooseColor(request)) {
        options_.ItemColors[which] = *chosen;
        ShowColors();
    }
}

void TEnvironmentOptionsForm::ChangeDebugColor(int which)
{
    TColorDialogRequest request;
    request.Color = options_.DebugColors[static_cast<size_t>(which)];
    if (const std::optional<int> chosen = CurrentHost().ChooseColor(request)) {
        options_.DebugColors[static_cast<size_t>(which)] = *chosen;
        ShowColors();
    }
}

bool TEnvironmentOptionsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ColorPanel && event->type() == QEvent::MouseButtonPress) {
        ChangeItemColor();
        // True ends the press here; other events take the usual way through QDialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Runs one edit from the settings to OK or cancel and returns true only when it was accepted. The
// effects are called only in that case.
bool TEnvironmentOptionsForm::Execute(TOptionsEffects &effects)
{
    TSettings &s = Settings();
    // Remembered before a preview can change the setting; both the comparison at OK and the
    // undoing on a cancel go by this value.
    commandColorBefore_ = s.CommandColor;
    options_ = OptionsFromSettings(s);
    LoadControls();
    bool ok = false;
    if (AnswerForTest) {
        // The callback plays the user while the window is shown without a loop of its own.
        // Rejected is set first, so a callback that presses nothing counts as a cancel and an
        // acceptance from an earlier run is not taken over.
        setResult(QDialog::Rejected);
        show();
        AnswerForTest(*this);
        ok = result() == QDialog::Accepted;
        hide();
    } else {
        ok = exec() == QDialog::Accepted;
    }
    if (ok) {
        // Has to come before the store, because until now options_ lacks the plain ticks and any
        // number still being typed.
        ReadChecks();
        StoreEnvironmentOptions(options_, s, commandColorBefore_, effects);
    } else if (s.CommandColor != commandColorBefore_) {
        // A command preview left its colour in the setting and in the bank. The setting goes back
        // first, then the bank is loaded again from it.
        s.CommandColor = commandColorBefore_;
        LoadCommandBanks(CommandBank);
    }
    // Reached after OK and cancel alike, so the sample does not stay in the text table; the next
    // comment preview makes a new one.
    FreeSampleComment();
    return ok;
}

} // namespace tamrie
