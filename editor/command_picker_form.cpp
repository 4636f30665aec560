/*
 * Shows a small grid of command icons, keeps the mouse grabbed while it is open, and turns one
 * click into a choice or a dismissal. ShowGroup draws the icons into a raster once and leaves the
 * insertion index in tag_; painting just copies that raster. A press is hit-tested and ends in
 * pick or close, which both let the mouse go, hide the window, overwrite tag_ with the result and
 * call OnClosed last, so the callback already sees the new Tag().
 */
#include "editor/command_picker_form.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/command_codes.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/program_file.h"
#include "core/program_words.h"
#include "core/text_table.h"
#include "editor/command_palette.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "platform/codepage.h"
#include "platform/raster_draw.h"

namespace tamrie {

TCommandPickerForm::TCommandPickerForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CommandPickerForm"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

void TCommandPickerForm::ShowGroup(QWidget *parentForm, int32_t insertIndex, int group, QPoint globalPoint)
{
    // Reparenting hides a widget in Qt, and the mapping of the global point below depends on the
    // parent, so this has to come before both the placement and show().
    if (parentForm && parentForm != parentWidget())
        setParent(parentForm);
    group_ = group;
    const QSize size = PickerClientSize(group);
    resize(size);
    picture_.resize(size.width(), size.height(), 0);
    TCanvas canvas(picture_);
    int i = 0;
    for (TIconCode code : CommandPickerGroup(group)) {
        // Icons fill the grid column by column, four to a column, in steps of 39 by 29 pixels
        // after a 2 pixel margin: i = 5 lands in column 1, row 1, at (41, 31).
        DrawProgramIcon(canvas, code, (i / 4) * 39 + 2, (i % 4) * 29 + 2, 0, false, false);
        ++i;
    }
    tag_ = insertIndex;
    QWidget *parent = parentWidget();
    const QPoint point = parent ? parent->mapFromGlobal(globalPoint) : globalPoint;
    move(PickerPlacement(point, 0, parent ? parent->height() : 10000, size.height()));
    show();
    raise();
    setFocus();
    grabMouse();
}

void TCommandPickerForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_.wrap());
}

void TCommandPickerForm::HandleMouseMove(QPoint point)
{
    unsetCursor();
    ShortString hint;
    PickerHintText(group_, PickerMemberAt(group_, point), hint);
    emit hintChanged(DecodeCodePage(hint.view()));
}

void TCommandPickerForm::HandleMouseDown(QPoint point)
{
    // While the mouse is grabbed, presses outside the window arrive here too, with points outside
    // its area; a point on no member gives a negative number and closes the picker.
    const int member = PickerMemberAt(group_, point);
    if (member < 0)
        close(-1);
    else
        pick(member);
}

void TCommandPickerForm::Cancel() { close(-1); }

void TCommandPickerForm::close(int32_t code)
{
    releaseMouse();
    hide();
    tag_ = code;
    emit hintChanged(QString());
    if (OnClosed)
        OnClosed(code);
}

void TCommandPickerForm::pick(int member)
{
    const TIconCode code = CommandPickerGroup(group_)[static_cast<size_t>(member)];
    const int32_t index = tag_;
    releaseMouse();
    hide();
    // A negative index leaves the program alone; the code is still reported through tag_ and
    // OnClosed.
    if (index >= 0) {
        InsertBufferFree();
        InsertBufferAppend(code);
        InsertBufferIntoProgram(index);
        AutoIndentRows(index, index);
        if (code == Area) {
            // The area is given by its number, 1 to start with; its editor opens on it.
            TIconCode literal = LiteralIcon;
            if (AllocateTextCode(literal)) {
                TextTableEntry(TextKeyOf(literal)).text = ShortString("01");
                InsertBufferFree();
                InsertBufferAppend(literal);
                // The literal goes one cell after the area word, which was put in at index.
                InsertBufferIntoProgram(index + 1);
            }
            InsertBufferFree();
            ProgramViewControl().InsertPosition = index;
            if (OnAreaPicked)
                OnAreaPicked(index);
        }
        InsertBufferFree();
        RecomputeProgramLayout();
    }
    tag_ = code;
    emit hintChanged(QString());
    EditorServices().RepaintProgramView();
    if (OnClosed)
        OnClosed(code);
}

void TCommandPickerForm::mouseMoveEvent(QMouseEvent *event) { HandleMouseMove(event->position().toPoint()); }
void TCommandPickerForm::mousePressEvent(QMouseEvent *event) { HandleMouseDown(event->position().toPoint()); }

void TCommandPickerForm::mouseReleaseEvent(QMouseEvent *)
{
    // Renews the grab after a button goes up, so that the next press outside still reaches the
    // open picker. After a pick or a close the window is already hidden and the grab must stay
    // released.
    if (isVisible())
        grabMouse();
}

void TCommandPickerForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close(-1);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tamrie
