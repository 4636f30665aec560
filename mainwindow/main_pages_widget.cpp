#include "mainwindow/main_pages_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/hint_text.h"
#include "core/item_drawing.h"
#include "core/ui_text.h"
#include "mainwindow/main_form_model.h"
#include "mainwindow/raster_image_widget.h"
#include "platform/codepage.h"

namespace tamrie {

namespace {

constexpr int ButtonHeight = 33;
constexpr int GlyphWidth = 39;
constexpr int GlyphHeight = 29;

const char *PageName(int page)
{
    switch (page) {
    case ConjuringPage: return "ConjuringPage";
    case ProgrammingPage: return "ProgrammingPage";
    default: return "BuildingPage";
    }
}

// One state picture of a two-state glyph (0 normal, 1 disabled), its transparent colour (the
// glyph's bottom-left pixel) showing the button face.
QPixmap GlyphStatePixmap(const QImage &glyph, int state)
{
    const int w = glyph.width() / 2;
    const QRgb key = glyph.pixel(state * w, glyph.height() - 1) & 0xFFFFFF;
    QImage image = glyph.copy(state * w, 0, w, glyph.height()).convertToFormat(QImage::Format_ARGB32);
    // Line by line: the window builds some forty of these at every start.
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

QIcon MakeToolbarGlyph(const char *name)
{
    const TRaster glyph = LoadPaletteBitmap(ShortString(name));
    if (glyph.isNull())
        return {};
    const QImage image = glyph.toImage();
    QIcon icon;
    icon.addPixmap(GlyphStatePixmap(image, 0), QIcon::Normal);
    icon.addPixmap(GlyphStatePixmap(image, 1), QIcon::Disabled);
    return icon;
}

QIcon ToolbarGlyph(TMainCommand command, TToolbarGlyphs &glyphs)
{
    const char *name = ToolbarGlyphName(command);
    if (!name)
        return {};
    auto it = glyphs.find(name);
    if (it == glyphs.end())
        it = glyphs.emplace(name, MakeToolbarGlyph(name)).first;
    return it->second;
}

QWidget *BlackPanel(QWidget *parent, const char *name, int width, int height)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFixedSize(width, height);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::black);
    panel->setPalette(pal);
    return panel;
}

} // namespace

const char *ToolbarGlyphName(TMainCommand command)
{
    using C = TMainCommand;
    switch (command) {
    case C::OpenScene:
    case C::OpenProgram: return "TOOLOPENBITMAP";
    case C::SaveScene:
    case C::SaveProgram: return "TOOLSAVEBITMAP";
    case C::ClearScene:
    case C::ClearProgram: return "TOOLCLEARBITMAP";
    case C::Items: return "TOOLITEMSBITMAP";
    case C::PreviousScene: return "TOOLPREVBITMAP";
    case C::NextScene: return "TOOLNEXTBITMAP";
    case C::DrawBank: return "TOOLDRAWBITMAP";
    case C::ContextHelp: return "TOOLHELPBITMAP";
    case C::Exit: return "TOOLEXITBITMAP";
    case C::MoveSceneToProgram: return "TOOLMOVESCENEBITMAP";
    case C::Go: return "TOOLGOBITMAP";
    case C::TurnLeft: return "TOOLLEFTBITMAP";
    case C::TurnRight: return "TOOLRIGHTBITMAP";
    case C::ChooseAndConjure: return "TOOLCHOOSECONJUREBITMAP";
    case C::Conjure: return "TOOLCONJUREBITMAP";
    case C::Start: return "TOOLSTARTBITMAP";
    case C::CommandsPanel: return "TOOLCOMMANDSBITMAP";
    case C::KeysAndValues: return "TOOLVALUESBITMAP";
    case C::ResourceTable: return "TOOLTABLEBITMAP";
    case C::SceneForProgram: return "TOOLSCENEBITMAP";
    case C::BackPosition: return "TOOLBACKBITMAP";
    case C::HelpersList: return "TOOLHELPERSBITMAP";
    case C::UseScene: return "TOOLUSEBITMAP";
    case C::CancelScene: return "TOOLCANCELBITMAP";
    default: return nullptr;
    }
}

TMainPageWidget::TMainPageWidget(int page, TCommandHandler onCommand, QWidget *parent, TToolbarGlyphs *glyphs)
    : QWidget(parent), page_(page)
{
    setObjectName(QLatin1String(PageName(page)));
    TToolbarGlyphs own;
    TToolbarGlyphs &shared = glyphs ? *glyphs : own;
    if (page == ProgrammingPage) {
        top_ = new QWidget(this);
        top_->setObjectName(QStringLiteral("ProgrammingTop"));
        top_->setMouseTracking(true);
        BuildToolbar(top_, onCommand, shared);
        // The palette image: one row of 29 pixels per palette row; the palette draws into it.
        content_ = new QWidget(top_);
        content_->setObjectName(QStringLiteral("CommandPalette"));
        paletteBar_ = new QWidget(top_);
        paletteBar_->setObjectName(QStringLiteral("PaletteBar"));
        paletteBar_->setFixedSize(PaletteImageWidth, PaletteBarHeight);
        programPanel_ = new QWidget(this);
        programPanel_->setObjectName(QStringLiteral("ProgramPanel"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(top_);
        layout->addWidget(programPanel_, 1);
        SetPaletteRows(2);
        return;
    }
    BuildToolbar(this, std::move(onCommand), shared);
    auto *panel = BlackPanel(this, page == BuildingPage ? "BuildScenePanel" : "ConjureScenePanel", ScenePanelWidth,
                             ScenePanelHeight);
    sceneImage_ = new TRasterImageWidget(ScenePanelWidth, ScenePanelHeight, panel);
    sceneImage_->setObjectName(QLatin1String(page == BuildingPage ? "BuildSceneImage" : "ConjureSceneImage"));
    content_ = panel;
}

void TMainPageWidget::BuildToolbar(QWidget *parent, TCommandHandler onCommand, TToolbarGlyphs &glyphs)
{
    toolbar_ = new QWidget(parent);
    toolbar_->setObjectName(QLatin1String(PageName(page_)) + QStringLiteral("Toolbar"));
    QFont small = toolbar_->font();
    small.setPointSize(7);
    toolbar_->setFont(small);
    // Tight buttons, so the widest toolbar still fits the window's first size.
    toolbar_->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; }"));
    // A button shown or hidden later (Back, Use, Cancel, the conjured item) resizes the toolbar.
    toolbar_->installEventFilter(this);
    auto *row = new QHBoxLayout(toolbar_);
    row->setContentsMargins(2, 4, 2, 4);
    row->setSpacing(0);
    for (const TToolButtonSpec &spec : PageToolbar(page_)) {
        const QString hint = ToQString(GetUiText(spec.Hint));
        auto *button = new QToolButton(toolbar_);
        button->setObjectName(QStringLiteral("Button%1").arg(spec.Hint));
        button->setText(ShortHint(hint));
        // Pictures alone: the captions of all buttons would not fit the window, and a child of
        // four reads the picture; the short hint stays the tool tip, the long one the status.
        button->setIcon(ToolbarGlyph(spec.Command, glyphs));
        button->setIconSize(QSize(GlyphWidth, GlyphHeight));
        button->setToolButtonStyle(button->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        button->setToolTip(ShortHint(hint));
        button->setStatusTip(LongHint(hint));
        button->setAutoRaise(true);
        // A picture button of the toolbar is pressed by the mouse alone: the keys a child types
        // (Space, Enter, the arrows) belong to the page, never to the button last clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(ButtonHeight);
        button->setProperty("tag", spec.Tag);
        button->setVisible(!spec.Hidden);
        button->setEnabled(CommandAvailable(spec.Command));
        const TMainCommand command = spec.Command;
        connect(button, &QToolButton::clicked, this, [onCommand, command] { onCommand(command); });
        row->addWidget(button);
        buttons_.emplace_back(command, button);
        if (spec.Command == TMainCommand::MoveSceneToProgram && page_ == BuildingPage) {
            numberEdit_ = new QLineEdit(toolbar_);
            numberEdit_->setObjectName(QStringLiteral("SceneNumberEdit"));
            numberEdit_->setMaxLength(2);
            numberEdit_->setFixedWidth(28);
            numberEdit_->setText(QStringLiteral("00"));
            const QString numberHint = ToQString(GetUiText(345));
            numberEdit_->setToolTip(ShortHint(numberHint));
            numberEdit_->setStatusTip(LongHint(numberHint));
            row->addWidget(numberEdit_);
        }
    }
    toolbar_->setFixedHeight(ToolbarHeight);
}

std::vector<QAbstractButton *> TMainPageWidget::Buttons(TMainCommand command) const
{
    std::vector<QAbstractButton *> found;
    for (const auto &[c, button] : buttons_)
        if (c == command)
            found.push_back(button);
    return found;
}

void TMainPageWidget::SetPaletteRows(int rows)
{
    if (!content_ || page_ != ProgrammingPage)
        return;
    content_->setFixedSize(PaletteImageWidth, std::max(rows, 0) * PaletteRowHeight);
    LayOut();
    // The program panel makes way at once, and the window grows when the page needs more
    // room, so no row the palette counts as shown lies under the program view meanwhile
    // (and the view's scroll bars, set next, count the rows it really has).
    for (QWidget *w = this; w; w = w->parentWidget())
        if (QLayout *l = w->layout())
            l->activate();
}

void TMainPageWidget::LayOut()
{
    if (!toolbar_ || !content_)
        return;
    // The buttons' sizes are known once their style is applied.
    toolbar_->ensurePolished();
    toolbar_->resize(toolbar_->sizeHint().width(), ToolbarHeight);
    if (page_ == ProgrammingPage) {
        toolbar_->move(CentredLeft(width(), toolbar_->width()), 0);
        content_->move(CentredLeft(width(), content_->width()), ToolbarHeight);
        paletteBar_->move(content_->x(), ToolbarHeight + content_->height());
        top_->setFixedHeight(ToolbarHeight + content_->height() + PaletteBarHeight + 2);
        return;
    }
    const TPagePlacement p = CentreScenePage(width(), height(), ScenePanelWidth, ScenePanelHeight, ToolbarHeight);
    // A toolbar wider than the scene stays inside the page.
    toolbar_->move(std::max(0, std::min(p.Left, width() - toolbar_->width())), p.ToolbarTop);
    content_->move(p.Left, p.PanelTop);
}

bool TMainPageWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == toolbar_ && event->type() == QEvent::LayoutRequest)
        LayOut();
    return QWidget::eventFilter(watched, event);
}

void TMainPageWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

} // namespace tamrie
