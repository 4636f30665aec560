/*
 * Shows the areas being edited and turns mouse, keyboard and button input into calls on the model,
 * which decides what happens to them. The canvas widget forwards its mouse events to the form; the
 * form passes them to the model, then rebuilds the picture in Compose, and in RedrawCurrent also
 * refills the two edit fields. The background raster holds loaded pictures and the canvas raster
 * is the composed result that gets painted. Begin has to run before any editing and End after it,
 * because the area being edited lives in the model's working copy until End stores it.
 */
#include "editor/area_editor_form.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/glyph_button_widget.h"
#include "core/program_file.h"
#include "core/ui_text.h"
#include "editor/dialog_glyphs.h"
#include "interpreter/run_errors.h"
#include "platform/codepage.h"
#include "platform/cursors.h"
#include "platform/host.h"
#include "platform/raster_draw.h"
#include "runtime/picture_files.h"

namespace tamrie {

TAMRIE_USES_TEXTS(4080, 4080)
TAMRIE_USES_TEXTS(4008, 4009)
TAMRIE_USES_TEXTS(3784, 3785)
TAMRIE_USES_TEXTS(7130, 7137)
TAMRIE_USES_TEXTS(4024, 4025)

namespace {

// Builds the cursor from the numbered picture with its own hot spot; when that picture is null,
// the given Qt shape stands in for it.
QCursor ProgramCursor(int number, Qt::CursorShape fallback)
{
    const TCursorPicture picture = LoadCursorPicture(number);
    if (picture.isNull())
        return QCursor(fallback);
    return QCursor(QPixmap::fromImage(picture.image), picture.hotSpot.x(), picture.hotSpot.y());
}

// A coordinate held where the drawing can reach it.
int Held(int32_t v) { return std::clamp<int32_t>(v, -10000, 10000); }

// Outlines an area with whatever pen mode the canvas has; an undefined area draws nothing. Under
// Compose's XOR mode a white line turns black on a white background (255 xor 255 = 0), so it stays
// visible on either extreme.
void XorRectangle(TCanvas &canvas, const TAreaRecord &a, QRgb colour)
{
    if (!a.defined)
        return;
    TPen pen;
    pen.color = colour;
    canvas.setPen(pen);
    canvas.rectangle(Held(a.x1), Held(a.y1), Held(a.x2), Held(a.y2));
}

} // namespace

TAreaCanvasWidget::TAreaCanvasWidget(TAreaEditorForm &form, QWidget *parent) : QWidget(parent), form_(form)
{
    setObjectName(QStringLiteral("AreaCanvas"));
    setFixedSize(AreaCanvasWidth, AreaCanvasHeight);
    // Without tracking, Qt reports moves only while a button is held, and the cursor could not
    // change as the pointer passes over an edge.
    setMouseTracking(true);
    // paintEvent covers the whole fixed size with the picture, so Qt need not erase the widget
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TAreaCanvasWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, form_.CanvasPicture().toImage());
}

void TAreaCanvasWidget::mousePressEvent(QMouseEvent *event)
{
    form_.CanvasPress(event->position().toPoint(), event->button(), event->buttons());
}

void TAreaCanvasWidget::mouseMoveEvent(QMouseEvent *event)
{
    form_.CanvasMove(event->position().toPoint(), event->buttons(), event->globalPosition().toPoint());
}

// Qt leaves the button just released out of buttons(). It is added back here, and the model strips
// it again to see what is still held: releasing right while left is down passes both, and left
// remains.
void TAreaCanvasWidget::mouseReleaseEvent(QMouseEvent *event)
{
    form_.CanvasRelease(event->position().toPoint(), event->button(), event->buttons() | event->button(),
                        event->globalPosition().toPoint());
}

// canvas_ is copied from background_, which relies on background_ being declared first in the
// class.
TAreaEditorForm::TAreaEditorForm(QWidget *parent)
    : QDialog(parent), model_(Document().Areas), background_(AreaCanvasWidth, AreaCanvasHeight, MakePixel(0, 0, 0)),
      canvas_(background_)
{
    setObjectName(QStringLiteral("AreaEditorForm"));
    setWindowTitle(DialogText(2080));
    setFixedSize(625, 380);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    setFont(font);

    // Top, bottom, left and right, in the side order that AreaFramePicture uses. The frame takes
    // 330 of the 380 rows (20 + 290 + 20), and the controls sit in the 50 below.
    const QRect frames[4] = {{0, 0, 625, 20}, {0, 310, 625, 20}, {0, 20, 20, 290}, {605, 20, 20, 290}};
    for (int side = 0; side < 4; ++side) {
        auto *label = new QLabel(this);
        label->setGeometry(frames[side]);
        label->setPixmap(QPixmap::fromImage(AreaFramePicture(side).toImage()));
        label->setCursor(Qt::ArrowCursor);
    }
    canvasWidget_ = new TAreaCanvasWidget(*this, this);
    canvasWidget_->move(AreaFrameWidth, AreaFrameWidth);
    canvasWidget_->setCursor(ProgramCursor(30513, Qt::CrossCursor));

    numberEdit_ = new QLineEdit(this);
    numberEdit_->setObjectName(QStringLiteral("AreaNumberEdit"));
    numberEdit_->setGeometry(8, 344, 41, 21);
    numberEdit_->setMaxLength(3);
    // The form sees this field's keys before the field does; see eventFilter.
    numberEdit_->installEventFilter(this);
    SetDialogHint(numberEdit_, 5136);

    auto glyphButton = [this](const char *name, QRect r, TDialogGlyph glyph, int hint) {
        auto *b = new TGlyphButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(r);
        b->SetGlyph(DialogGlyph(glyph), 1);
        SetDialogHint(b, hint);
        return b;
    };
    nextButton_ = glyphButton("NextAreaButton", {51, 335, 24, 16}, TDialogGlyph::Next, 5130);
    previousButton_ = glyphButton("PreviousAreaButton", {51, 352, 24, 16}, TDialogGlyph::Previous, 5131);
    nextButton_->OnClick = [this] {
        model_.SelectNext();
        RedrawCurrent();
    };
    previousButton_->OnClick = [this] {
        model_.SelectPrevious();
        RedrawCurrent();
    };

    coordinatesEdit_ = new QLineEdit(this);
    coordinatesEdit_->setObjectName(QStringLiteral("CoordinatesEdit"));
    coordinatesEdit_->setGeometry(82, 344, 97, 21);
    coordinatesEdit_->installEventFilter(this);
    SetDialogHint(coordinatesEdit_, 5137);

    backgroundButton_ = glyphButton("BackgroundButton", {188, 337, 45, 33}, TDialogGlyph::Background, 5132);
    backgroundButton_->OnClick = [this] { BackgroundClick(); };
    showAllButton_ = glyphButton("ShowAllButton", {237, 337, 45, 33}, TDialogGlyph::ShowAll, 5133);
    showAllButton_->GroupIndex = 1;
    showAllButton_->AllowAllUp = true;
    showAllButton_->SetDown(true);
    showAllButton_->OnClick = [this] { ShowAllClick(); };
    grabButton_ = new TGlyphButton(this);
    grabButton_->setObjectName(QStringLiteral("GrabAreaButton"));
    grabButton_->setGeometry(286, 337, 45, 33);
    grabButton_->Options = boOpaque;
    grabButton_->SetGlyph(CommandGlyph(Area), 1);
    SetDialogHint(grabButton_, 5134);
    grabButton_->OnClick = [this] { GrabClick(); };
    clearButton_ = glyphButton("ClearAreaButton", {335, 333, 45, 40}, TDialogGlyph::Clear, 5135);
    clearButton_->GroupIndex = 666;
    clearButton_->AllowAllUp = true;
    clearButton_->OnClick = [this] { ClearClick(); };

    okButton_ = new QPushButton(DialogText(2008), this);
    okButton_->setObjectName(QStringLiteral("OkButton"));
    okButton_->setGeometry(452, 343, 78, 25);
    // Neither OK nor Cancel may become the default button, since Enter is used in the edit fields
    // to apply what was typed.
    okButton_->setDefault(false);
    okButton_->setAutoDefault(false);
    SetDialogHint(okButton_, 2009);
    connect(okButton_, &QPushButton::clicked, this, [this] {
        result_ = QDialog::Accepted;
        accept();
    });
    cancelButton_ = new QPushButton(DialogText(1784), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    cancelButton_->setGeometry(538, 343, 78, 25);
    cancelButton_->setAutoDefault(false);
    SetDialogHint(cancelButton_, 1785);
    connect(cancelButton_, &QPushButton::clicked, this, [this] {
        result_ = QDialog::Rejected;
        reject();
    });
}

// Wipes any picture loaded in an earlier session and takes ShowAll from the button, whose state
// outlives a session. The result starts as Rejected, so closing the window without a button counts
// as Cancel.
void TAreaEditorForm::Begin(int areaIndex, bool grabVisible)
{
    background_.fill(MakePixel(0, 0, 0));
    model_.ShowAll = showAllButton_->Down();
    model_.Begin(areaIndex);
    grabButton_->setVisible(grabVisible);
    result_ = QDialog::Rejected;
    RedrawCurrent();
}

void TAreaEditorForm::End() { model_.Finish(); }

// End runs whatever the outcome, so even after Cancel the list contains the edits and the caller
// has to restore it. A grab also closes through accept(), so result_ is looked at before the modal
// code; otherwise a grab would be reported as OK.
int TAreaEditorForm::Execute(int areaIndex, bool grabVisible)
{
    Begin(areaIndex, grabVisible);
    if (QWidget *owner = parentWidget()) {
        // Centred on the table, level with its bottom.
        const QRect r = owner->frameGeometry();
        // An owner whose bottom is at 300 with an editor 410 high would give y = -110; the lower
        // limit of 0 keeps the top of the window on the screen.
        move(r.center().x() - width() / 2, std::max(0, r.bottom() - frameGeometry().height()));
    }
    const int modal = exec();
    End();
    return result_ == AreaEditorGrabbed ? AreaEditorGrabbed : (modal == QDialog::Accepted ? 1 : 2);
}

void TAreaEditorForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    coordinatesEdit_->setFocus();
}

// Starts from a fresh copy of the background each time, so nothing has to be erased. The current
// area is skipped in the loop and drawn from WorkingArea, because its entry in the list can be out
// of date during editing. The null brush leaves the rectangles unfilled.
void TAreaEditorForm::Compose()
{
    canvas_ = background_;
    TCanvas canvas(canvas_);
    canvas.setBrush(TBrush::null());
    canvas.setRop2(R2_XORPEN);
    if (model_.ShowAll)
        for (int i = 0; i < AreaCount; ++i)
            if (i != model_.CurrentAreaIndex)
                XorRectangle(canvas, model_.Areas()[static_cast<size_t>(i)], MakePixel(128, 128, 128));
    XorRectangle(canvas, model_.WorkingArea, MakePixel(255, 255, 255));
    canvasWidget_->update();
}

// Besides the picture this overwrites both edit fields from the model, so typed text that has not
// been applied is lost. Indexes count from 0 and the field from 1: index 4 shows as 5.
void TAreaEditorForm::RedrawCurrent()
{
    Compose();
    numberEdit_->setText(QString::number(model_.CurrentAreaIndex + 1));
    coordinatesEdit_->setText(ToQString(model_.CoordinatesText()));
}

// Takes a global point because the canvas keeps receiving the mouse during a drag, even when the
// pointer is over another widget.
bool TAreaEditorForm::OverClearButton(QPoint global) const
{
    return clearButton_->isVisible() && clearButton_->rect().contains(clearButton_->mapFromGlobal(global));
}

// A press can drop a copy into another area, which Compose shows; the current number and
// coordinates do not change, so the edit fields are left alone.
void TAreaEditorForm::CanvasPress(QPoint point, Qt::MouseButton button, Qt::MouseButtons held)
{
    model_.Press(point, button, held);
    if (model_.Dragging && model_.DragMode == AreaMove)
        canvasWidget_->setCursor(ProgramCursor(button == Qt::RightButton ? 30504 : 30503, Qt::ClosedHandCursor));
    Compose();
}

void TAreaEditorForm::CanvasMove(QPoint point, Qt::MouseButtons held, QPoint global)
{
    if (!model_.Dragging) {
        // Corners are sorted here so that the cursor matches the edges as seen on the screen, even
        // for an area drawn from right to left.
        const int hit = AreaHitTest(model_.WorkingArea, point, true);
        if (hit == AreaNew)
            canvasWidget_->setCursor(ProgramCursor(30513, Qt::CrossCursor));
        else
            canvasWidget_->setCursor(AreaHitCursor(hit));
        return;
    }
    // The state before the move is kept so that the small movements of a click cause no redraw.
    // The index is compared too, since a drag with the right button switches to the copy.
    const TAreaRecord before = model_.WorkingArea;
    const int current = model_.CurrentAreaIndex;
    model_.MoveTo(point, held, OverClearButton(global));
    clearButton_->SetDown(model_.ClearButtonDown);
    if (!(model_.WorkingArea == before) || current != model_.CurrentAreaIndex)
        RedrawCurrent();
}

// Redraws unconditionally, because a release can finish a move, clear the area or select another
// one. The drag cursor stays while another button keeps the drag going.
void TAreaEditorForm::CanvasRelease(QPoint point, Qt::MouseButton button, Qt::MouseButtons held, QPoint global)
{
    model_.Release(point, button, held, OverClearButton(global));
    clearButton_->SetDown(false);
    if (!model_.Dragging)
        canvasWidget_->setCursor(ProgramCursor(30513, Qt::CrossCursor));
    RedrawCurrent();
}

// Stretches the chosen picture into the current area when all four coordinates are given,
// otherwise to the size of the canvas. It is drawn over the existing background, so several
// pictures can be placed one after another until the next Begin. A failure is reported in a
// message and editing goes on.
void TAreaEditorForm::BackgroundClick()
{
    TFileDialogRequest request;
    request.Title = DialogText(2024);
    request.Filter = DialogText(2025);
    request.DefaultExt = QStringLiteral("bmp");
    request.FileMustExist = true;
    const TFileDialogResult chosen = CurrentHost().FileDialog(request);
    if (!chosen.Accepted || chosen.FileName.isEmpty())
        return;
    TPictureDraw how;
    const TAreaRecord &a = model_.WorkingArea;
    if (a.defined && a.x1 != AreaNotGiven && a.y1 != AreaNotGiven && a.x2 != AreaNotGiven && a.y2 != AreaNotGiven) {
        // Corners may be in any order: 100,50,20,10 gives the position 20,10 and the size 80x40.
        how.At = QPoint(std::min(a.x1, a.x2), std::min(a.y1, a.y2));
        how.Size = QSize(std::abs(a.x2 - a.x1), std::abs(a.y2 - a.y1));
    } else {
        how.Size = QSize(AreaCanvasWidth, AreaCanvasHeight);
    }
    how.Type = ScaleStretch;
    try {
        DrawPictureFile(background_, ToShortString(chosen.FileName), how);
    } catch (const std::exception &e) {
        ShowHostMessage(QString::fromLocal8Bit(e.what()), DialogText(2080), TMsgIcon::Error);
    }
    Compose();
}

void TAreaEditorForm::ShowAllClick()
{
    model_.ShowAll = showAllButton_->Down();
    Compose();
}

void TAreaEditorForm::ClearClick()
{
    clearButton_->SetDown(false);
    model_.Clear();
    RedrawCurrent();
}

void TAreaEditorForm::GrabClick()
{
    result_ = AreaEditorGrabbed;
    accept();
}

// Returning true keeps a handled key from both the edit field and the dialog. Loss of focus
// applies the coordinates as Enter does, but is passed on, because the field itself must still see
// it.
bool TAreaEditorForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == numberEdit_) {
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                key == Qt::Key_Up ? model_.SelectNext() : model_.SelectPrevious();
                RedrawCurrent();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // A refused number leaves the selection as it was, and the redraw then puts the
                // current number back into the field.
                model_.SelectTypedNumber(ToShortString(numberEdit_->text()));
                RedrawCurrent();
                return true;
            }
        } else if (watched == coordinatesEdit_ && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            model_.SetCoordinatesText(ToShortString(coordinatesEdit_->text()));
            RedrawCurrent();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == coordinatesEdit_) {
        model_.SetCoordinatesText(ToShortString(coordinatesEdit_->text()));
        RedrawCurrent();
    }
    return QDialog::eventFilter(watched, event);
}

int EditCommandArea(TAreaEditorForm &editor, int32_t areaNumber)
{
    TAreaList &areas = Document().Areas;
    // A full copy of the list, not a reference: Execute works on the document's own areas, so this
    // is what Cancel restores and what OK is compared with to see whether anything changed.
    const TAreaList before = areas;
    const int result = editor.Execute(std::clamp(areaNumber, 1, AreaCount) - 1, false);
    if (result == 1) {
        if (areas != before)
            SetProgramModified(true);
    } else {
        areas = before;
    }
    return result;
}

} // namespace tamrie
