/*
 * Builds the picture editor window and routes what the user does in it. Commands from menus,
 * popups, fly-out buttons and keys go through Run, which turns a standard exception into a message
 * box. The canvas answers through callbacks that fill the info labels, and colour changes come
 * back as bus messages that update the two wells. Colours, tools and spray density live in the
 * shared paint context, not in the form, so the constructor ends tools still in progress and the
 * destructor withdraws the form's pointers. The build steps depend on their order, because popups
 * and callbacks use widgets made earlier.
 */
#include "paint/picture_editor_form.h"

#include "paint/animator_form.h"

#include "core/glyph_button_widget.h"
#include "core/slider_widget.h"
#include "core/ui_text.h"
#include "paint/actual_size_form.h"
#include "paint/color_well_widget.h"
#include "paint/paint_canvas_widget.h"
#include "paint/paint_context.h"
#include "paint/paint_messages.h"
#include "paint/paint_tools.h"
#include "paint/palette_bar_widget.h"
#include "paint/picture_editor_model.h"
#include "paint/tool_flyout_widget.h"
#include "paint/tool_indicator_widget.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "platform/key_codes.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

namespace tamrie {

namespace {

QString Text(int id) { return DecodeCodePage(GetStringById(id)); }
// A hint text holds two parts around a bar: "Zoom|Enlarge the page" gives the tool tip "Zoom" and
// the status text "Enlarge the page". Without a bar both parts are the whole text.
QString ShortPart(const QString &hint) { return hint.section(QLatin1Char('|'), 0, 0); }
QString StatusPart(const QString &hint)
{
    // Section 1 without an end index runs to the end of the text, so further bars stay in the
    // status part.
    return hint.contains(QLatin1Char('|')) ? hint.section(QLatin1Char('|'), 1) : hint;
}

constexpr int ToolColumnWidth = 40;
// The pitch leaves 2 pixels between two buttons of 26; the column width leaves 7 pixels on either
// side of them.
constexpr int ToolPitch = 28;
constexpr int ToolButtonSize = 26;
constexpr int FlyoutButtonSize = 26;
constexpr int TitleText = 1000, SecondTitleText = 1001;

// One button of a fly-out: its tag (or command) and hint.
struct TFlyoutEntry {
    int Tag; // tool tag; negative: a command
    TPaintGlyph Glyph;
    int Hint;
    // Read only for entries that are plain commands. Tool entries keep this default as a filler,
    // and it is not run for them.
    TPaintCommand Command = TPaintCommand::Undo;
};

constexpr int CommandTag = -1;

// The tables are static, so the returned reference stays valid after the call. Their order is the
// left-to-right order of the buttons in the panel.
const std::vector<TFlyoutEntry> &FlyoutEntries(TFlyoutPanel panel)
{
    using G = TPaintGlyph;
    static const std::vector<TFlyoutEntry> zoom = {
        {Zoom100Tag, G::Zoom100, 1050},          {ZoomToolTag(2), G::Zoom2, 1051}, {ZoomToolTag(4), G::Zoom4, 1052},
        {ZoomToolTag(6), G::Zoom6, 1053},        {ZoomToolTag(8), G::Zoom8, 1054}};
    static const std::vector<TFlyoutEntry> drawing = {
        {PixelsTool, G::Pixels, 1055},           {FreehandTool, G::Freehand, 1056},
        {RaysTool, G::Rays, 1057},               {LineTool, G::Line, 1058},
        {RectangleTool, G::Rectangle, 1059},     {FilledRectangleTool, G::FilledRectangle, 1060},
        {EllipseTool, G::Ellipse, 1061},         {FilledEllipseTool, G::FilledEllipse, 1062}};
    static const std::vector<TFlyoutEntry> painting = {
        {RoundSprayTool, G::RoundSpray, 1063},   {RectSprayTool, G::RectSpray, 1064},
        {FillTool, G::Fill, 1065},               {ColorEraserTool, G::ColorEraser, 1066},
        {RoundEraserTool, G::RoundEraser, 1067}, {RectEraserTool, G::RectEraser, 1068},
        {TextTool, G::Text, 1079}};
    static const std::vector<TFlyoutEntry> selection = {
        {SelectionTool, G::Selection, 1069},
        {CommandTag, G::FlipHorizontal, 1070, TPaintCommand::FlipHorizontal},
        {CommandTag, G::FlipVertical, 1071, TPaintCommand::FlipVertical},
        {CommandTag, G::RotateLeft, 1072, TPaintCommand::RotateLeft},
        {CommandTag, G::Rotate180, 1073, TPaintCommand::Rotate180},
        {CommandTag, G::RotateRight, 1074, TPaintCommand::RotateRight}};
    // The ManagerOff entry names Undo only as a filler: BuildToolColumn recognises it by its glyph
    // and calls ManagerOff instead.
    static const std::vector<TFlyoutEntry> items = {
        {ItemTool, G::ItemMove, 1075},
        {TransparencyTool, G::Transparency, 1076},
        {CommandTag, G::ManagerOff, 1077, TPaintCommand::Undo}};
    switch (panel) {
    case TFlyoutPanel::Zoom: return zoom;
    case TFlyoutPanel::Drawing: return drawing;
    case TFlyoutPanel::DrawingTools: return painting;
    case TFlyoutPanel::Selection: return selection;
    case TFlyoutPanel::Items: return items;
    }
    // Reached only if the value is none of the named panels; it gives the function a result on
    // that path too.
    return zoom;
}

// The parent owns the button, so callers keep plain pointers and do not delete them.
TGlyphButton *MakeGlyphButton(QWidget *parent, TPaintGlyph glyph, int hint, int size = ToolButtonSize)
{
    auto *b = new TGlyphButton(parent);
    b->SetGlyph(PaintGlyph(glyph), 2);
    b->setFixedSize(size, size);
    const QString h = Text(hint);
    b->setToolTip(ShortPart(h));
    b->setStatusTip(StatusPart(h));
    return b;
}

QLabel *MakeInfoLabel(QWidget *parent, int hint, int width)
{
    auto *l = new QLabel(parent);
    // A fixed width keeps the row from shifting when the numbers change or are blanked.
    l->setFixedWidth(width);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    const QString h = Text(hint);
    l->setToolTip(ShortPart(h));
    l->setStatusTip(StatusPart(h));
    return l;
}

} // namespace

// The two pages are members of the form, and paper_ and undoPaper_ only point into that array. The
// file handler is given the form here, before any widget exists.
TPictureEditorForm::TPictureEditorForm(TPaintDlg &owner, QWidget *parent)
    : QDialog(parent), owner_(owner), paper_(&papers_[0]), undoPaper_(&papers_[1]), files_(*this, owner)
{
    // Comes before the widgets, because the wells and the density slider take values from or write
    // values to the paint context while they are built.
    PaintUnitSetUp();
    for (TPaper &p : papers_)
        p.Picture.fill(PalettePixel(0));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setFocusPolicy(Qt::StrongFocus);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);
    BuildMenus(outer);
    auto *middle = new QHBoxLayout;
    middle->setSpacing(2);
    BuildToolColumn(middle);
    canvasWidget_ = new TPaintCanvasWidget(this);
    canvasWidget_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The form itself takes the keys and passes them to the canvas in keyPressEvent, so the canvas
    // must not take the focus away from it.
    canvasWidget_->setFocusPolicy(Qt::NoFocus);
    // The frame takes room on both sides, so it is added twice; otherwise the view would be
    // smaller than a whole bank by the width of the frame.
    canvasWidget_->setMinimumSize(BankWidth + 2 * canvasWidget_->frameWidth(),
                                  BankHeight + 2 * canvasWidget_->frameWidth());
    // In a scroll area mouse presses go to the viewport, not to the outer widget. Filtering the
    // viewport lets the form take its undo snapshot before the canvas sees the press.
    canvasWidget_->viewport()->installEventFilter(this);
    middle->addWidget(canvasWidget_, 1);
    outer->addLayout(middle, 1);
    BuildBottomRows(outer);
    // Hands the popups to canvasWidget_, so the canvas widget must exist by now.
    BuildPopups();

    TPaintCanvas &canvas = Canvas();
    canvas.SmoothScroll = true;
    canvas.Tag = CanvasHintBase;
    // The callbacks write to labels and to the palette made in BuildBottomRows, so they are
    // connected only after that call.
    canvas.OnPaperPoint = [this](TPaintCanvas &, bool none, int x, int y) { ShowPoint(none, x, y); };
    canvas.OnShapeSize = [this](TPaintCanvas &, bool none, int w, int h) { ShowSize(none, w, h); };
    canvas.OnItemNumber = [this](TPaintCanvas &, bool none, int v) { ShowItemNumber(none, v); };
    canvas.OnToolChange = [this](TPaintCanvas &, TPaintTool *tool) { ToolChangedByCanvas(tool); };
    canvas.OnHint = [this](TPaintCanvas &c) { ShowHint(StatusPart(DecodeCodePage(c.Hint))); };
    files_.ShowTitle(QString(), QString(), false);
    NewUndoBuffer();
    // The tools are shared by every editor window: a frame the last one left floating (also
    // under the zoom tool) must not be painted into this window's page.
    EndAllTools(PaintContext());
    canvas.SetPaper(paper_);
    // Both pointers name a real button before SelectTool runs, so that the first change of tool
    // has a previous tool to start from. Freehand is the tool the window opens with.
    currentTool_ = ButtonOfTag(PixelsTool);
    lastDrawingTool_ = currentTool_;
    SelectTool(*ButtonOfTag(FreehandTool));
    InstallApplicationHandlers();
    SetBeginnerMode(false);
    resize(sizeHint());
}

TPictureEditorForm::~TPictureEditorForm()
{
    if (actualSize_) {
        // The canvas lets go of the window before it is deleted, so it cannot draw into a dead
        // one. After a hide the pointer is already null and this block is skipped.
        Canvas().ActualSizeWindow = nullptr;
        delete actualSize_;
        actualSize_ = nullptr;
    }
    TApplicationEvents &app = ApplicationEvents();
    // The idle handler captures this form, and the application events outlive it; left in place,
    // the next idle moment would call into a destroyed object.
    app.OnMessage = nullptr;
    app.OnHint = nullptr;
    app.OnIdle = nullptr;
    // The pages are members and die before Qt deletes the child widgets, so the canvas must give
    // up its page while the page still exists.
    Canvas().SetPaper(nullptr);
    TPaintContext &ctx = PaintContext();
    // The context is shared with other editor windows. It is cleared only where it still points at
    // this form's canvas or pages, so that another window's pointers are left alone.
    if (ctx.CanvasWindow == &Canvas())
        ctx.CanvasWindow = nullptr;
    if (ctx.Paper == paper_ || ctx.Paper == undoPaper_)
        ctx.Paper = nullptr;
}

TPaintCanvas &TPictureEditorForm::Canvas() { return canvasWidget_->Canvas(); }

// Text numbers come in pairs: the caption, then the hint one higher. Undo, for example, has
// caption 1150 and hint 1151.
void TPictureEditorForm::BuildMenus(QVBoxLayout *layout)
{
    auto *bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    auto add = [this](QMenu *menu, int caption, TPaintCommand command, const char *keys = nullptr) {
        QString text = Text(caption);
        // Text after a tab is shown in the shortcut column of the menu but sets no shortcut. The
        // edit keys are handled in keyPressEvent, where the focus of the bank box can be taken
        // into account.
        if (keys)
            text += QLatin1Char('\t') + QLatin1String(keys);
        QAction *a = menu->addAction(text);
        a->setStatusTip(StatusPart(Text(caption + 1)));
        a->setData(static_cast<int>(command));
        connect(a, &QAction::triggered, this, [this, command] { Run(command); });
        // Recorded so that Action can find the menu entry of a command later, to check it for
        // instance.
        actions_.emplace_back(command, a);
        return a;
    };
    auto menu = [bar](int caption) {
        QMenu *m = bar->addMenu(Text(caption));
        m->menuAction()->setStatusTip(StatusPart(Text(caption + 1)));
        return m;
    };
    QMenu *file = menu(1100);
    add(file, 1120, TPaintCommand::FileNew);
    add(file, 1122, TPaintCommand::FileOpen);
    add(file, 1124, TPaintCommand::FileSave);
    add(file, 1126, TPaintCommand::FileSaveAs);
    file->addSeparator();
    add(file, 1128, TPaintCommand::FileImportBmp);
    add(file, 1130, TPaintCommand::FileExportBmp);
    file->addSeparator();
    add(file, 1132, TPaintCommand::FileExit);
    editMenu_ = menu(1102);
    add(editMenu_, 1150, TPaintCommand::Undo, "Ctrl+Z");
    editMenu_->addSeparator();
    add(editMenu_, 1152, TPaintCommand::Cut, "Ctrl+X");
    add(editMenu_, 1154, TPaintCommand::Copy, "Ctrl+C");
    add(editMenu_, 1156, TPaintCommand::Paste, "Ctrl+V");
    add(editMenu_, 1158, TPaintCommand::Delete, "Del");
    editMenu_->addSeparator();
    add(editMenu_, 1160, TPaintCommand::SelectAll);
    add(editMenu_, 1162, TPaintCommand::EraseAll);
    editMenu_->addSeparator();
    add(editMenu_, 1164, TPaintCommand::FlipHorizontal);
    add(editMenu_, 1166, TPaintCommand::FlipVertical);
    add(editMenu_, 1168, TPaintCommand::RotateLeft);
    add(editMenu_, 1170, TPaintCommand::Rotate180);
    add(editMenu_, 1172, TPaintCommand::RotateRight);
    // The entries are brought up to date each time the menu is about to open, so code that changes
    // the selection or clipboard need not touch the menu.
    connect(editMenu_, &QMenu::aboutToShow, this, [this] { UpdateEditMenu(); });
    QMenu *view = menu(1104);
    // An action group is exclusive by default, so checking one zoom entry unchecks the others.
    zoomGroup_ = new QActionGroup(this);
    static constexpr int zooms[] = {1, 2, 4, 6, 8};
    for (size_t i = 0; i < 5; ++i) {
        const int z = zooms[i];
        // Captions and hints alternate here too: index 2 gives caption 1178 and hint 1179, and
        // belongs to zoom factor 4.
        QAction *a = view->addAction(Text(1174 + 2 * static_cast<int>(i)));
        a->setStatusTip(StatusPart(Text(1175 + 2 * static_cast<int>(i))));
        a->setCheckable(true);
        a->setData(z);
        zoomGroup_->addAction(a);
        connect(a, &QAction::triggered, this, [this, z] { SetZoom(z); });
        zoomActions_[i] = a;
    }
    zoomActions_[0]->setChecked(true);
    view->addSeparator();
    add(view, 1184, TPaintCommand::ItemGrid)->setCheckable(true);
    QAction *grid = add(view, 1186, TPaintCommand::ShowGrid);
    grid->setCheckable(true);
    // Unlike the edit keys this is a real Qt shortcut, so Qt triggers the action itself instead of
    // leaving the key to keyPressEvent.
    grid->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    add(view, 1188, TPaintCommand::SmoothScroll)->setCheckable(true);
    // Matches the SmoothScroll flag the constructor sets on the canvas; the check mark and the
    // flag must start out equal.
    Action(TPaintCommand::SmoothScroll)->setChecked(true);
    view->addSeparator();
    add(view, 1190, TPaintCommand::Animator);
    QMenu *help = menu(1106);
    add(help, 1192, TPaintCommand::HelpContents);
    add(help, 1194, TPaintCommand::HelpAbout);
}

// Places the buttons by hand, with y running down the column: groups at 2, 30, 58, 86 and 114, the
// item grid at 142, the animator at 170, and the option panels from 202 on.
void TPictureEditorForm::BuildToolColumn(QHBoxLayout *layout)
{
    auto *column = new QWidget(this);
    column->setFixedWidth(ToolColumnWidth);
    static const struct {
        TFlyoutPanel Panel;
        TPaintGlyph Glyph;
        int Hint;
    } groups[] = {{TFlyoutPanel::Zoom, TPaintGlyph::ZoomGroup, 1040},
                  {TFlyoutPanel::Drawing, TPaintGlyph::DrawGroup, 1041},
                  {TFlyoutPanel::DrawingTools, TPaintGlyph::PaintGroup, 1042},
                  {TFlyoutPanel::Selection, TPaintGlyph::SelectGroup, 1043},
                  {TFlyoutPanel::Items, TPaintGlyph::ItemGroup, 1044}};
    int y = 2;
    const int x = (ToolColumnWidth - ToolButtonSize) / 2;
    for (const auto &g : groups) {
        TFlyoutGroup &group = Group(g.Panel);
        group.GroupButton = MakeGlyphButton(column, g.Glyph, g.Hint);
        group.GroupButton->Options |= boRightClicks;
        group.GroupButton->move(x, y);
        y += ToolPitch;
        const TFlyoutPanel panel = g.Panel;
        group.GroupButton->OnClick = [this, panel] { OpenGroup(panel); };
        group.GroupButton->OnRightClick = [this, panel] { RightClickGroup(panel); };
        // The fly-out is a child of the form, not of the column, because it is wider than the
        // column and would not fit inside it.
        group.Flyout = new TToolFlyout(this);
        group.Flyout->setFrameStyle(QFrame::Panel | QFrame::Raised);
        const std::vector<TFlyoutEntry> &entries = FlyoutEntries(panel);
        int bx = 2;
        for (const TFlyoutEntry &e : entries) {
            TGlyphButton *b = MakeGlyphButton(group.Flyout, e.Glyph, e.Hint, FlyoutButtonSize);
            b->move(bx, 2);
            bx += FlyoutButtonSize;
            // Tools are the entries with a tag of zero or more, apart from Zoom100Tag, which acts
            // at once like a command. Group index 1 marks a tool, and the second loop below relies
            // on that mark.
            const bool tool = e.Tag >= 0 && e.Tag != Zoom100Tag;
            b->GroupIndex = tool ? 1 : 0;
            group.Buttons.push_back({b, e.Tag, e.Glyph});
            if (!tool) {
                const TPaintCommand command = e.Command;
                const bool zoom100 = e.Tag == Zoom100Tag;
                const bool managerOff = e.Glyph == TPaintGlyph::ManagerOff;
                b->OnClick = [this, panel, command, zoom100, managerOff] {
                    Group(panel).Flyout->hide();
                    // The two special cases are tested before the command, since their table
                    // entries carry only the default Undo. Testing the command first would undo
                    // instead of zooming or switching the manager off.
                    if (zoom100)
                        Zoom100Clicked();
                    else if (managerOff)
                        ManagerOff();
                    else
                        Run(command);
                };
            }
        }
        // bx already includes the left margin of 2. Five zoom buttons give 2 + 5 * 26 + 2 = 134
        // pixels in width, and the height is 26 + 4 = 30.
        group.Flyout->setFixedSize(bx + 2, FlyoutButtonSize + 4);
        group.Flyout->hide();
        // Gives the tool buttons their click handler. It keeps the tag and looks the button up at
        // click time, so it holds no pointer into group.Buttons that would go stale if the list
        // moved.
        for (TToolButton &tb : group.Buttons)
            if (tb.Button->GroupIndex == 1)
                tb.Button->OnClick = [this, panel, tag = tb.Tag] {
                    Group(panel).Flyout->hide();
                    if (TToolButton *t = ButtonOfTag(tag))
                        ToolButtonClicked(*t);
                };
    }
    itemGridButton_ = MakeGlyphButton(column, TPaintGlyph::ItemGrid, 1045);
    itemGridButton_->GroupIndex = 7;
    // A lone button that switches something on and off must be able to come up again, so it has a
    // group of its own in which no button needs to be down.
    itemGridButton_->AllowAllUp = true;
    itemGridButton_->move(x, y);
    itemGridButton_->OnClick = [this] { ToggleItemGrid(); };
    y += ToolPitch;
    animatorButton_ = MakeGlyphButton(column, TPaintGlyph::Animator, 1046);
    animatorButton_->move(x, y);
    animatorButton_->OnClick = [this] { Run(TPaintCommand::Animator); };
    y += ToolPitch + 4;

    // Makes a panel with one slider and stores the slider through the reference argument. All
    // calls use the same y, and so does the stamp panel, so these panels lie on top of each other
    // and only one should be visible at a time.
    auto sliderPanel = [&](int hint, int low, int high, TSlider *&slider) {
        auto *panel = new QWidget(column);
        panel->setGeometry(0, y, ToolColumnWidth, 120);
        slider = new TSlider(panel);
        slider->SetMinValue(low);
        slider->SetMaxValue(high);
        slider->setGeometry((ToolColumnWidth - 20) / 2, 0, 20, 120);
        const QString h = Text(hint);
        slider->setToolTip(ShortPart(h));
        slider->setStatusTip(StatusPart(h));
        return panel;
    };
    lineWidthPanel_ = sliderPanel(1097, 0, 17, lineWidth_);
    lineWidth_->SetValue(0);
    // Connected after SetValue, so the starting value does not reach the paint context through
    // this handler.
    lineWidth_->OnChange = [this] { PaintContext().LineWidth = lineWidth_->Value(); };
    densityPanel_ = sliderPanel(1098, 1, 35, density_);
    density_->SetValue(12);
    // The slider runs from 1 to 35 in steps of four density units, so the context receives 4 to
    // 140.
    density_->OnChange = [this] { PaintContext().SprayDensity = 4 * density_->Value(); };
    // The handler was not connected yet when 12 was set, so the matching density of 48 is written
    // here; otherwise slider and context would disagree until the first move.
    PaintContext().SprayDensity = 4 * density_->Value();
    stampPanel_ = new QWidget(column);
    stampPanel_->setGeometry(0, y, ToolColumnWidth, 2 * ToolPitch);
    stampOpaque_ = MakeGlyphButton(stampPanel_, TPaintGlyph::StampOpaque, 1095);
    stampTransparent_ = MakeGlyphButton(stampPanel_, TPaintGlyph::StampTransparent, 1096);
    stampOpaque_->move(x, 0);
    stampTransparent_->move(x, ToolPitch);
    stampOpaque_->GroupIndex = stampTransparent_->GroupIndex = 1;
    stampOpaque_->SetDown(true);
    stampOpaque_->OnClick = [this] { SetStampMode(false); };
    stampTransparent_->OnClick = [this] { SetStampMode(true); };
    column->setMinimumHeight(y + 2 * ToolPitch);
    layout->addWidget(column);
}

void TPictureEditorForm::BuildBottomRows(QVBoxLayout *layout)
{
    auto *row1 = new QHBoxLayout;
    row1->setSpacing(3);
    palette_ = new TPaletteBar(this);
    palette_->setFixedSize(16 * 16 + 4, 24);
    {
        const QString h = Text(1083);
        palette_->setToolTip(ShortPart(h));
        palette_->setStatusTip(StatusPart(h));
    }
    // The right button sets the back colour, any other button the fore colour. The wells are not
    // touched here: they follow when PM_COLORCHANGED arrives in HandleBusMessage.
    palette_->OnColorClick = [](TColorWord color, TMouseButton button, TShiftState) {
        if (button == TMouseButton::mbRight)
            SetBackColor(PaintContext(), color);
        else
            SetForeColor(PaintContext(), color);
    };
    row1->addWidget(palette_);
    foreWell_ = new TColorWell(this);
    backWell_ = new TColorWell(this);
    for (auto [well, hint] : {std::pair{foreWell_, 1081}, std::pair{backWell_, 1082}}) {
        well->setFixedSize(24, 24);
        const QString h = Text(hint);
        well->setToolTip(ShortPart(h));
        well->setStatusTip(StatusPart(h));
    }
    // Colour messages sent before the wells existed were dropped, so the current colours are
    // fetched once by hand.
    foreWell_->SetWellColor(PaintContext().ForeColor);
    backWell_->SetWellColor(PaintContext().BackColor);
    row1->addWidget(foreWell_);
    row1->addWidget(backWell_);
    row1->addSpacing(8);
    previousBank_ = MakeGlyphButton(this, TPaintGlyph::PreviousBank, 1084, 24);
    nextBank_ = MakeGlyphButton(this, TPaintGlyph::NextBank, 1085, 24);
    previousBank_->OnClick = [this] { Run(TPaintCommand::PreviousBank); };
    nextBank_->OnClick = [this] { Run(TPaintCommand::NextBank); };
    bankBox_ = new QLineEdit(QStringLiteral("000"), this);
    bankBox_->setMaxLength(3);
    // Room for four digits and a margin although only three can be typed, measured from the font
    // so that it holds for other font sizes too.
    bankBox_->setFixedWidth(bankBox_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 10);
    bankBox_->setAlignment(Qt::AlignCenter);
    {
        const QString h = Text(1086);
        bankBox_->setToolTip(ShortPart(h));
        bankBox_->setStatusTip(StatusPart(h));
    }
    bankBox_->installEventFilter(this);
    // Keys belong to the canvas until the box is clicked or Enter is pressed.
    bankBox_->setFocusPolicy(Qt::ClickFocus);
    row1->addWidget(previousBank_);
    row1->addWidget(bankBox_);
    row1->addWidget(nextBank_);
    row1->addStretch(1);
    itemLabel_ = MakeInfoLabel(this, 1090, 36);
    pointX_ = MakeInfoLabel(this, 1091, 34);
    pointY_ = MakeInfoLabel(this, 1091, 34);
    sizeW_ = MakeInfoLabel(this, 1092, 34);
    sizeH_ = MakeInfoLabel(this, 1092, 34);
    for (QLabel *l : {itemLabel_, pointX_, pointY_, sizeW_, sizeH_})
        row1->addWidget(l);
    layout->addLayout(row1);

    auto *row2 = new QHBoxLayout;
    row2->setSpacing(4);
    titleLabel_ = new QLabel(Text(TitleText), this);
    QFont bold = titleLabel_->font();
    bold.setBold(true);
    titleLabel_->setFont(bold);
    secondLabel_ = new QLabel(Text(SecondTitleText), this);
    hintLabel_ = new QLabel(this);
    hintLabel_->hide();
    hintLabel_->setMinimumWidth(0);
    // With the Ignored policy the length of the text plays no part in the layout, so a long hint
    // is cut off instead of widening the window.
    hintLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row2->addWidget(titleLabel_);
    row2->addWidget(secondLabel_);
    row2->addWidget(hintLabel_, 1);
    // Only while no hint is shown: a hint takes the whole width beside the buttons.
    row2->addStretch(0);
    indicator_ = new TToolIndicator(this);
    indicator_->setFixedSize(26, 26);
    {
        const QString h = Text(1080);
        indicator_->setToolTip(ShortPart(h));
        indicator_->setStatusTip(StatusPart(h));
    }
    row2->addWidget(indicator_);
    exitButton_ = MakeGlyphButton(this, TPaintGlyph::Exit, 1088, 26);
    useButton_ = MakeGlyphButton(this, TPaintGlyph::Use, 1087, 26);
    // Leaving by this button does not go through Run; the tag 0 tells it apart from Use, which is
    // run as a command.
    exitButton_->OnClick = [this] { CloseWithTag(0); };
    useButton_->OnClick = [this] { Run(TPaintCommand::Use); };
    useButton_->hide();
    row2->addWidget(exitButton_);
    row2->addWidget(useButton_);
    layout->addLayout(row2);
}

// Unlike the main menu, these entries name caption and hint separately and are not entered in
// actions_. Action therefore finds only main menu entries, even for Cut or Paste, which occur in
// both places.
void TPictureEditorForm::BuildPopups()
{
    auto add = [this](QMenu *menu, int caption, int hint, std::function<void()> run) {
        QAction *a = menu->addAction(Text(caption));
        a->setStatusTip(StatusPart(Text(hint)));
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    canvasPopup_ = new QMenu(this);
    canvasClipboard_[0] = add(canvasPopup_, 1152, 1153, [this] { Run(TPaintCommand::Cut); });
    canvasClipboard_[1] = add(canvasPopup_, 1154, 1155, [this] { Run(TPaintCommand::Copy); });
    canvasClipboard_[2] = add(canvasPopup_, 1156, 1157, [this] { Run(TPaintCommand::Paste); });
    canvasClipboard_[3] = add(canvasPopup_, 1158, 1159, [this] { Run(TPaintCommand::Delete); });
    canvasPopup_->addSeparator();
    add(canvasPopup_, 1196, 1197, [this] { Run(TPaintCommand::SelectItem); });
    canvasNewSelection_ = add(canvasPopup_, 1198, 1199, [this] { Run(TPaintCommand::NewSelection); });
    canvasSeparator_ = canvasPopup_->addSeparator();
    canvasProperties_ = add(canvasPopup_, 1146, 1147, [this] { Run(TPaintCommand::Properties); });
    // Selection, clipboard and tool can all change between two openings, so the state is worked
    // out just before the menu shows.
    connect(canvasPopup_, &QMenu::aboutToShow, this, [this] {
        TPaintCanvas &c = Canvas();
        const bool copy = c.CanCopy();
        canvasClipboard_[0]->setEnabled(copy);
        canvasClipboard_[1]->setEnabled(copy);
        canvasClipboard_[3]->setEnabled(copy);
        canvasClipboard_[2]->setEnabled(c.CanPasteAny());
        // With the text tool the menu ends in a separator and Properties. With another tool those
        // two are hidden, and New Selection appears only if there is something to copy.
        const bool text = CurrentTool() == TextTool;
        canvasSeparator_->setVisible(text);
        canvasProperties_->setVisible(text);
        canvasNewSelection_->setVisible(!text && copy);
    });
    itemPopup_ = new QMenu(this);
    // The order differs from the canvas popup: slots 2 and 3 are the two kinds of paste and slot 4
    // is Delete. The enabling code below depends on these positions.
    itemClipboard_[0] = add(itemPopup_, 1136, 1300, [this] { Run(TPaintCommand::Cut); });
    itemClipboard_[1] = add(itemPopup_, 1138, 1301, [this] { Run(TPaintCommand::Copy); });
    itemClipboard_[2] = add(itemPopup_, 1140, 1302, [this] { ItemPaste(false); });
    itemClipboard_[3] = add(itemPopup_, 1304, 1305, [this] { ItemPaste(true); });
    itemClipboard_[4] = add(itemPopup_, 1142, 1303, [this] { Run(TPaintCommand::Delete); });
    connect(itemPopup_, &QMenu::aboutToShow, this, [this] {
        TPaintCanvas &c = Canvas();
        const bool copy = c.CanCopy();
        // Asks the item tool itself, while the canvas popup uses the wider question CanPasteAny.
        const bool paste = PaintTools().Tool(ItemTool)->CanPaste(PaintContext());
        itemClipboard_[0]->setEnabled(copy);
        itemClipboard_[1]->setEnabled(copy);
        itemClipboard_[4]->setEnabled(copy);
        itemClipboard_[2]->setEnabled(paste);
        itemClipboard_[3]->setEnabled(paste);
    });
    canvasWidget_->SelectionPopup = canvasPopup_;
    // One menu serves both the selection and the text tool; its aboutToShow handler adapts it to
    // the current tool.
    canvasWidget_->TextPopup = canvasPopup_;
    canvasWidget_->ItemPopup = itemPopup_;
}

// Returns null for a command without a main menu entry, such as Use or SelectItem, so a caller
// must know the command is in the menu or test the result.
QAction *TPictureEditorForm::Action(TPaintCommand command) const
{
    for (const auto &[c, a] : actions_)
        if (c == command)
            return a;
    return nullptr;
}

void TPictureEditorForm::InstallApplicationHandlers()
{
    TApplicationEvents &app = ApplicationEvents();
    app.OnMessage = nullptr;
    // Hints need no handler here, because they reach the form as status tip events in event().
    app.OnHint = nullptr;
    // Idle time runs the animator's step when it is due. Done stays set: the animator wakes the
    // loop for its next step, so idle time waits for that instead of keeping the processor busy.
    app.OnIdle = [this](bool &) {
        if (animator_)
            animator_->IdlePump();
    };
}

void TPictureEditorForm::Run(TPaintCommand command)
{
    // The commands run from menus, buttons and keys: no exception may leave them. What the
    // file handling does not answer itself is told here, and the editor stays as it is.
    try {
        RunCommand(command);
    } catch (const std::exception &e) {
        PaintMessageBox(QString::fromLocal8Bit(e.what()), Text(1005), TMsgButtons::Ok, TMsgIcon::Error);
    }
}

QString TPictureEditorForm::BankBoxText() const { return bankBox_->text(); }

void TPictureEditorForm::SetBankBoxText(const QString &text, bool select)
{
    bankBox_->setText(text);
    // With everything selected, the next digit typed replaces the old number.
    if (select)
        bankBox_->selectAll();
}

// Qt keeps override cursors on a stack, so each call with true needs one with false. After two
// calls with true, a single false still leaves the wait cursor showing.
void TPictureEditorForm::SetBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// The hint and the two titles share one place: a text hides the titles, an empty text brings them
// back.
void TPictureEditorForm::ShowHint(const QString &hint)
{
    const bool shown = !hint.isEmpty();
    hintLabel_->setText(hint);
    hintLabel_->setVisible(shown);
    titleLabel_->setVisible(!shown);
    secondLabel_->setVisible(!shown);
    // The hint gets the title's room before anything is painted.
    if (QLayout *l = layout())
        l->activate();
}

// isVisible is also false while the window itself is hidden, so the result is then empty even if a
// hint is set.
QString TPictureEditorForm::HintText() const { return hintLabel_->isVisible() ? hintLabel_->text() : QString(); }
QString TPictureEditorForm::PointText() const { return pointX_->text() + pointY_->text(); }
QString TPictureEditorForm::ItemText() const { return itemLabel_->text(); }

// Shows the point under the mouse as x and ":y" in two labels, and marks the colour found there in
// the palette.
void TPictureEditorForm::ShowPoint(bool none, int x, int y)
{
    pointX_->setText(none ? QString() : QString::number(x));
    pointY_->setText(none ? QString() : QLatin1Char(':') + QString::number(y));
    // Minus one stands for no mark. It stays that way outside the page and for the selection and
    // item tools.
    int mark = -1;
    const int t = CurrentTool();
    if (!none && t != SelectionTool && t != ItemTool && x >= 0 && y >= 0 && x < paper_->Width && y < paper_->Height) {
        if (t == TransparencyTool) {
            // Items are numbered row by row. A point in the second row and third column gives 1 *
            // BankColumns + 2.
            const int item = (y / BankItemHeight) * BankColumns + x / BankItemWidth;
            // The page can reach beyond the last item, so the number is checked before the table
            // is read; such a point counts as having no transparency.
            const uint8_t c = item < BankItemCount ? paper_->TransColorTable[static_cast<size_t>(item)] : NoTransparency;
            // Only 0 to 15 are palette places. A larger value from the table clears the mark.
            mark = c < 16 ? c : -1;
        } else {
            // A pixel need not match a palette entry exactly, so the nearest one is marked.
            mark = NearestPaintIndex(PixelToColorWord(paper_->Picture.pixel(x, y)));
        }
    }
    palette_->SetMarked(mark);
    // repaint draws at once, while update would wait for the event loop; the numbers thus keep up
    // with the mouse during a busy drag.
    pointX_->repaint();
    pointY_->repaint();
}

void TPictureEditorForm::ShowSize(bool none, int w, int h)
{
    sizeW_->setText(none ? QString() : QString::number(w));
    sizeH_->setText(none ? QString() : QLatin1Char(':') + QString::number(h));
}

void TPictureEditorForm::ShowItemNumber(bool none, int value)
{
    // Items are counted from zero inside and from one on screen: value 0 shows as 1.
    itemLabel_->setText(none ? QString() : QString::number(value + 1));
}

TMsgParam TPictureEditorForm::HandleBusMessage(uint32_t msg, TMsgParam wParam, TMsgParam lParam)
{
    switch (msg) {
    case PM_COLORCHANGED: {
        // The paint unit's set-up, run while this window is being built, sets the colours too.
        if (!foreWell_ || !backWell_)
            return 0;
        const TPaintContext &ctx = PaintContext();
        // A wParam other than zero means the fore colour changed, zero the back colour. The same
        // flag goes to RedrawFrame, so the canvas redraws for the colour in question.
        if (wParam != 0)
            foreWell_->SetWellColor(ctx.ForeColor);
        else
            backWell_->SetWellColor(ctx.BackColor);
        Canvas().RedrawFrame(wParam != 0);
        return 0;
    }
    case PM_SHOWAREA:
        // A message without a record is ignored.
        if (const auto *record = ParamPointer<TShowAreaRecord>(lParam))
            ShowArea(static_cast<int>(wParam), *record);
        return 0;
    default:
        return 0;
    }
}

bool TPictureEditorForm::event(QEvent *event)
{
    // Qt passes status tips up from the widget or menu under the mouse. An empty tip arrives when
    // the mouse leaves and restores the titles through ShowHint; returning true stops the event
    // from going on to a parent.
    if (event->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

bool TPictureEditorForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == canvasWidget_->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The snapshot has to be taken before the press reaches the canvas, because drawing may
        // start with that very press and undo needs the picture from before it. The selection tool
        // is left out here. The press itself is still passed on.
        if (undoStale_ && CurrentTool() != SelectionTool)
            TakeUndoSnapshot();
    } else if (watched == bankBox_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Tab counts as Enter here; left to Qt it would move the focus to another widget. Giving
        // the focus back to the form sends the next keys to the canvas again, and returning true
        // keeps Enter and Escape from the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            files_.BankBoxEnter();
            setFocus();
            return true;
        }
        if (key == Qt::Key_Escape) {
            files_.BankBoxEscape();
            setFocus();
            return true;
        }
    } else if (watched == bankBox_ && event->type() == QEvent::MouseButtonRelease) {
        // The filter runs before the line edit handles the release. Queued, the selection is made
        // after that handling and is not disturbed by it.
        QMetaObject::invokeMethod(bankBox_, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void TPictureEditorForm::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // The choice depends on the focus of the bank box as well as on the key, since the same key
    // can be meant for the number or for the canvas.
    switch (EditorKeyAction(event->key(), ctrl, bankBox_->hasFocus())) {
    case TEditorKeyAction::ToCanvas: {
        const TWinKey k = QtKeyToWindows(event->key(), event->modifiers(), event->nativeScanCode());
        uint16_t vk = static_cast<uint16_t>(k.VirtualKey);
        // A key without a virtual code is not sent. vk is looked at again after the call, and zero
        // means the key is dealt with; any other value leaves the event unaccepted, so Qt offers
        // it to the parent.
        if (vk != 0)
            Canvas().SendKey(vk, ShiftStateOf(event->modifiers(), QApplication::mouseButtons()));
        event->setAccepted(vk == 0);
        return;
    }
    case TEditorKeyAction::Ignore: break;
    case TEditorKeyAction::FocusBankBox:
        bankBox_->setFocus();
        bankBox_->selectAll();
        break;
    case TEditorKeyAction::Delete: Run(TPaintCommand::Delete); break;
    case TEditorKeyAction::Copy: Run(TPaintCommand::Copy); break;
    case TEditorKeyAction::Paste: Run(TPaintCommand::Paste); break;
    case TEditorKeyAction::Cut: Run(TPaintCommand::Cut); break;
    case TEditorKeyAction::Undo: Run(TPaintCommand::Undo); break;
    }
    // The base class is not called, so QDialog's own keys do not apply: Escape does not close the
    // editor. Keys under Ignore end here too and go no further.
    event->accept();
}

void TPictureEditorForm::closeEvent(QCloseEvent *event)
{
    // False means the window must stay, so the event is ignored and nothing is closed.
    if (!files_.QuerySaveChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::closeEvent(event);
}

void TPictureEditorForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setFocus();
    // A show event also comes when a minimised window is restored, so the test prevents a second
    // actual size window. After a hide a new one is made with the bounds saved there.
    if (!actualSize_) {
        actualSize_ = ShowActualSizeWindow(this, &Canvas(), actualBounds_);
        Canvas().ActualSizeWindow = actualSize_;
    }
}

void TPictureEditorForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    ForgetAnimator();
    if (actualSize_) {
        // The bounds are read before the window is deleted, so the next show can put it back in
        // the same place.
        actualBounds_ = actualSize_->geometry();
        Canvas().ActualSizeWindow = nullptr;
        delete actualSize_;
        actualSize_ = nullptr;
    }
}

// Has to run before an editor is requested through the globals. The factory returns the base type,
// so callers need not know the form, and the unique_ptr makes the caller responsible for the
// window's lifetime.
void InstallPictureEditorFactory()
{
    PictureEditorGlobals().Factory = [](TPaintDlg &owner) -> std::unique_ptr<TPictureEditor> {
        return std::make_unique<TPictureEditorForm>(owner);
    };
}

} // namespace tamrie
