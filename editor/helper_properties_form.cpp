/*
 * Shows one helper's figures and lets its name be edited as a strip of icons before the helper is
 * renamed. OpenHelperProperties() reads the name at a program cell and ShowFor() copies the cells
 * of the definition's name into name_, the working copy that drops, drags and the sweep button
 * change. oldName_ keeps the name as it was opened, and Apply() hands both to RenameHelper().
 * Redraw() follows a change of name_, since it also fits the scrollbar and the sweep button to it.
 */
#include "editor/helper_properties_form.h"

#include "editor/helpers_form.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/interfaces/editor_services.h"
#include "core/program_words.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "editor/find_model.h"
#include "editor/inplace_edit.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "platform/raster_draw.h"

namespace tamrie {

namespace {

// Ids here are 2000 above the ones GetUiText() takes: Ui(6700) reads text 4700.
QString Ui(int id) { return ToQString(GetUiText(id - 2000)); }

} // namespace

THelperPropertiesForm::THelperPropertiesForm(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("THelperPropertiesForm"));
    TAMRIE_USES_TEXTS(6700, 6703);
    TAMRIE_USES_TEXTS(6002, 6003);
    setWindowTitle(Ui(6700));
    setFixedSize(335, 204);
    setAttribute(Qt::WA_ShowWithoutActivating);
    const int captions[3] = {6701, 6702, 6703};
    for (int i = 0; i < 3; ++i) {
        auto *caption = new QLabel(Ui(captions[i]), this);
        caption->move(12, 12 + i * 24);
        caption->adjustSize();
        values_[i] = new QLabel(this);
        values_[i]->setGeometry(160, 12 + i * 24, 160, caption->height());
    }
    headerIcon_ = new QLabel(this);
    headerIcon_->setGeometry(12, 94, 39, 29);
    auto *frame = new QWidget(this);
    frame->setGeometry(56, 92, 238, 33);
    frame->setStyleSheet(QStringLiteral("background: #808080"));
    strip_ = new TPatternStrip(name_, frame, 234);
    strip_->move(2, 2);
    // A cell dragged out changes name_ from within stripDrag_, so the window is told to redraw
    // through this callback.
    stripDrag_.OnSourceChanged = [this] { Redraw(); };
    strip_->OnPress = [this](int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        stripDrag_.Run(*strip_, index, button, modifiers);
    };
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setGeometry(56, 126, 238, 14);
    scroll_->hide();
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) {
        strip_->SetScrollPosition(v);
        strip_->Redraw();
    });
    sweep_ = new QPushButton(QString::fromUtf8("\u2715"), this);
    sweep_->setGeometry(298, 94, 29, 29);
    connect(sweep_, &QPushButton::clicked, this, [this] {
        // Empties the working copy; the helper keeps its name unless Apply() follows.
        name_.Count = 0;
        Redraw();
    });
    ok_ = new QPushButton(Ui(6002), this);
    ok_->setGeometry(150, 166, 80, 27);
    ok_->setDefault(true);
    cancel_ = new QPushButton(Ui(6003), this);
    cancel_->setGeometry(240, 166, 80, 27);
    connect(ok_, &QPushButton::clicked, this, [this] { Apply(); });
    connect(cancel_, &QPushButton::clicked, this, &QWidget::hide);
}

void THelperPropertiesForm::OpenHelperProperties(int32_t index)
{
    const TProgramBuffer &p = ProgramBuffer();
    // A name is read only from a definition or a call; for other cells no window opens.
    if (p.at(index) != HelperHeader && p.at(index) != CmdCallHelper)
        return;
    int32_t nameEnd = index + 1;
    const THelperEntry name = ReadHelperName(index, nameEnd);
    if (name.Kind == KindBad) {
        TAMRIE_USES_TEXTS(6706, 6707);
        TMessageRequest r;
        r.Text = Ui(6706);
        r.Caption = Ui(6707);
        r.OwnBox = true;
        CurrentHost().Message(r);
        return;
    }
    ShowFor(name, HelperStatistics(name));
}

void THelperPropertiesForm::Place()
{
    const QWidget *mainWindow = parentWidget() ? parentWidget()->window() : nullptr;
    const bool helpersShown = HelpersWindow && HelpersWindow->isVisible();
    // With neither window to stand by, this one stays where it is.
    if (!helpersShown && !mainWindow)
        return;
    const QScreen *screen = mainWindow ? mainWindow->screen() : this->screen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1 << 20, 1 << 20);
    // The frame around the client area: the place is the frame's, the size set is the client's.
    const QSize frame = frameGeometry().size() - size();
    const QRect place = HelperPropertiesPlace(helpersShown, helpersShown ? HelpersWindow->frameGeometry() : QRect(),
                                              mainWindow ? mainWindow->frameGeometry() : QRect(),
                                              frameGeometry().size(), screenSize);
    // If the frame measures 341 x 230 around a client area of 335 x 204, the difference of 6 x 26
    // comes off the place's size again here.
    setFixedSize(place.size() - frame);
    move(place.topLeft());
}

void THelperPropertiesForm::ShowFor(const THelperEntry &name, const THelperStatistics &stats)
{
    oldName_ = name;
    name_.Count = 0;
    const TProgramBuffer &p = ProgramBuffer();
    // The name is in the cells after the definition, up to and including NameEnd: a definition at
    // 20 with NameEnd 23 gives cells 21, 22 and 23. A negative Definition leaves the strip empty,
    // and the other two tests keep the copy inside both buffers.
    if (stats.Definition >= 0)
        for (int32_t i = stats.Definition + 1; i <= stats.NameEnd && i < p.count && name_.Count < MaxPatternCodes; ++i)
            name_.Codes[static_cast<size_t>(name_.Count++)] = p[i];
    values_[0]->setText(QString::number(stats.Line));
    values_[1]->setText(QString::number(stats.Cells));
    values_[2]->setText(QString::number(stats.Uses));
    TRaster icon(39, 29, 0xFFC0C0C0);
    TCanvas canvas(icon);
    DrawProgramIcon(canvas, HelperHeader, 0, 0, 0, false, false);
    // copy() gives the image pixels of its own, as icon is a local that ends with this method.
    headerIcon_->setPixmap(QPixmap::fromImage(icon.wrap().copy()));
    // Placed and drawn before show(), so the window appears finished; raise() brings one that is
    // already open to the front.
    Place();
    Redraw();
    show();
    raise();
}

void THelperPropertiesForm::Redraw(int index)
{
    const bool overflow = strip_->Redraw(index);
    // One step for each code: 5 codes give 0..4, and an empty name gives 0.
    scroll_->setMaximum(std::max(0, name_.Count - 1));
    scroll_->setValue(strip_->ScrollPosition());
    // The scrollbar also stays while the strip is scrolled, even if the rest fits, so that the
    // codes to the left can be reached again.
    scroll_->setVisible(overflow || strip_->ScrollPosition() > 0);
    sweep_->setVisible(name_.Count > 0);
}

TDragLook THelperPropertiesForm::AcceptDrop(QPoint globalPoint, int32_t tag, bool drop)
{
    if (!isVisible() || !DragPictureInside(this, globalPoint))
        return {};
    const QPoint point = mapFromGlobal(globalPoint);
    TDragLook look;
    look.ShowOn = this;
    // DropIntoName() makes its own checks, so the tests below serve only a drag still under way.
    if (drop) {
        DropIntoName(tag, point);
        return look;
    }
    // The name as it will be when a cell dragged out of it has left.
    TCodePattern rest = name_;
    // rest is a copy, so name_ stays whole while the icon merely hovers.
    if (stripDrag_.Source() && !stripDrag_.Copies())
        PatternRemove(rest, stripDrag_.SourceIndex());
    TIconCode closing = 0;
    const TIconCode code = SplitPairedIcon(tag, closing);
    look.Droppable = strip_->rect().contains(strip_->mapFrom(this, point)) && code != Properties &&
                     CanAcceptInName(rest, code);
    return look;
}

void THelperPropertiesForm::DropIntoName(int32_t code, QPoint point)
{
    const QPoint local = strip_->mapFrom(this, point);
    TIconCode closing = 0;
    code = SplitPairedIcon(code, closing);
    const bool onStrip = strip_->rect().contains(local);
    // Off the strip the 0 is never used, as the drop is refused below. On it, moving cell 1 to
    // index 4 shifts the later cells down by one, so the insertion lands at 3.
    int index = onStrip ? strip_->IndexAt(local.x()) : 0;
    // A cell of the name leaves first (unless copied), so the rules see the name without it
    // and a cell moved along the name goes back in.
    index -= RemoveDragSource(index);
    // The removal above stands even when the drop is refused here, so a moved cell dropped beside
    // the strip is gone from the name.
    if (!onStrip || code == Properties || !CanAcceptInName(name_, code))
        return;
    // Noted before AllocateTextCode() is given code, because the last step still has to know that
    // a new literal was dropped.
    const bool newLiteral = code == LiteralIcon;
    if (newLiteral && !AllocateTextCode(code))
        return;
    // 0 means that nothing went in, so there is nothing to redraw or edit.
    if (PatternInsert(name_, index, &code, 1) == 0)
        return;
    // Drawn before EditText runs, so that CellLeft() gives the cell's place as it now stands.
    Redraw(index);
    if (newLiteral && EditText) {
        // The child writes the name's text in the literal's own cell.
        EditText(code, strip_->mapToGlobal(QPoint(strip_->CellLeft(index), 0)));
    }
}

void THelperPropertiesForm::hideEvent(QHideEvent *event)
{
    // A spontaneous hide comes from the window system, as when the window is minimised, and leaves
    // the pending edit alone. Setting CancelOnHide to false holds for one hide, as it is set back
    // below.
    if (CancelOnHide && !event->spontaneous())
        CancelPendingEdit();
    CancelOnHide = true;
    QWidget::hideEvent(event);
}

void THelperPropertiesForm::Apply()
{
    // Renamed first, so that the repaint and the helpers list below already meet the new name. The
    // list is skipped when HelpersWindow is null or of another type, as the cast then gives null.
    RenameHelper(oldName_, name_);
    hide();
    EditorServices().RepaintProgramView();
    // The renamed rows are listed under their new names.
    if (auto *helpers = dynamic_cast<THelpersForm *>(HelpersWindow))
        helpers->RefreshIfChanged();
}

} // namespace tamrie
