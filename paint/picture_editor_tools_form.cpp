// The picture editor's tools: the fly-out buttons that choose them, what choosing one shows
// (the indicator, the stamp, line width and density panels, the crossed wells), the way back
// from the zoom and item tools, and the colour wells and sliders the tools draw with.
#include "paint/picture_editor_form.h"

#include "core/glyph_button_widget.h"
#include "core/slider_widget.h"
#include "paint/color_well_widget.h"
#include "paint/item_tools.h"
#include "paint/paint_canvas_widget.h"
#include "paint/paint_context.h"
#include "paint/paint_tools.h"
#include "paint/picture_editor_model.h"
#include "paint/tool_flyout_widget.h"
#include "paint/tool_indicator_widget.h"
#include "platform/host.h"

#include <QAction>

namespace tamrie {

TPictureEditorForm::TToolButton *TPictureEditorForm::ButtonOfTag(int tag)
{
    for (TFlyoutGroup &g : groups_)
        for (TToolButton &b : g.Buttons)
            if (b.Tag == tag && b.Button->GroupIndex == 1)
                return &b;
    return nullptr;
}

TPictureEditorForm::TToolButton *TPictureEditorForm::ButtonOfWidget(const TGlyphButton *button)
{
    for (TFlyoutGroup &g : groups_)
        for (TToolButton &b : g.Buttons)
            if (b.Button == button)
                return &b;
    return nullptr;
}

int TPictureEditorForm::CurrentTool() const { return currentTool_ ? ToolOfTag(currentTool_->Tag) : -1; }

// The central step of every tool change: it records the way back, sets the panels and wells for
// the new tool, activates it on the canvas's paper and takes an undo snapshot. It leaves the zoom
// alone; ToolButtonClicked adds that for the item and transparency tools.
void TPictureEditorForm::SelectTool(TToolButton &button)
{
    button.Button->SetDown(true);
    const int t = ToolOfTag(button.Tag);
    const TToolPanels panels = ToolPanelsOf(t);
    for (TToolButton &b : Group(TFlyoutPanel::Items).Buttons)
        if (b.Glyph == TPaintGlyph::ManagerOff)
            b.Button->setEnabled(panels.ManagerOff);
    // Choosing the active item or transparency tool again stops here, so it takes no new snapshot
    // and the present undo state survives.
    if ((t == ItemTool || t == TransparencyTool) && currentTool_ == &button)
        return;
    const int current = CurrentTool();
    // Going from the item or transparency tool to the zoom tool remembers that tool for the way
    // back. Otherwise the tool being left is kept as the last drawing tool, unless it is one of
    // these three. So freehand, then zoom, returns to freehand through lastDrawingTool_.
    if ((current == ItemTool || current == TransparencyTool) && t == ZoomTool) {
        toolBeforeZoom_ = currentTool_;
    } else {
        toolBeforeZoom_ = nullptr;
        if (currentTool_ && current != ItemTool && current != TransparencyTool && current != ZoomTool)
            lastDrawingTool_ = currentTool_;
    }
    // This must precede UpdateBackWellMark, which asks CurrentTool() for the new tool.
    currentTool_ = &button;
    if (t < PaintToolCount) {
        indicator_->SetIndicatorGlyph(button.Button->Glyph(), QPoint(0, 0), QSize(PaintGlyphSize, PaintGlyphSize));
        foreWell_->SetCrossed(panels.ForegroundCrossed);
        for (TToolButton &b : Group(TFlyoutPanel::Selection).Buttons)
            if (b.Button->GroupIndex == 0)
                b.Button->setEnabled(panels.StampMode);
        for (TPaintCommand c : {TPaintCommand::FlipHorizontal, TPaintCommand::FlipVertical, TPaintCommand::Rotate180,
                                TPaintCommand::RotateLeft, TPaintCommand::RotateRight})
            if (QAction *a = Action(c))
                a->setEnabled(panels.StampMode);
        stampPanel_->setVisible(panels.StampMode);
        UpdateBackWellMark();
        lineWidthPanel_->setVisible(panels.LineWidth);
        densityPanel_->setVisible(panels.Density);
        // All zoom buttons share one tool object, and the tag's second byte tells them apart:
        // ZoomToolTag(4) is 4 * 256 + 15 = 1039, giving tool 15 and factor 4.
        if (t == ZoomTool)
            static_cast<TZoomTool *>(PaintTools().Tool(ZoomTool))->ZoomFactor = ZoomOfTag(button.Tag);
        TPaintContext &ctx = PaintContext();
        TPaintCanvas &canvas = Canvas();
        // The paper is taken from the canvas at each choice, because SwapUndoPaper may have given
        // it the other one.
        ctx.Paper = canvas.Paper();
        ctx.CanvasWindow = &canvas;
        PaintTools().Tool(t)->Activate(ctx);
        canvasWidget_->CursorChanged();
        canvas.InvalidateAll();
    }
    // Each completed tool change starts a new undo step, so Undo goes back no further than the
    // picture as it was when the tool was chosen.
    TakeUndoSnapshot();
}

void TPictureEditorForm::SelectToolByTag(int tag)
{
    if (TToolButton *b = ButtonOfTag(tag))
        ToolButtonClicked(*b);
}

void TPictureEditorForm::ToolButtonClicked(TToolButton &button)
{
    const int t = ToolOfTag(button.Tag);
    // These two tools start at 100 %, and SetZoom(1) also switches the item grid off.
    if (t == ItemTool || t == TransparencyTool)
        SetZoom(1);
    SelectTool(button);
}

void TPictureEditorForm::OpenGroup(TFlyoutPanel panel)
{
    TFlyoutGroup &g = Group(panel);
    // The fly-out's corner goes at the button's right edge, one pixel above its top, in this
    // window's coordinates.
    g.Flyout->PopOut(g.GroupButton->mapTo(this, QPoint(g.GroupButton->width(), -1)));
}

void TPictureEditorForm::RightClickGroup(TFlyoutPanel panel)
{
    // A right click takes up the group's pressed tool again without opening the fly-out. If no
    // tool in the group is down, it only beeps.
    for (TToolButton &b : Group(panel).Buttons)
        if (b.Button->GroupIndex == 1 && b.Button->Down()) {
            ToolButtonClicked(b);
            return;
        }
    CurrentHost().Beep(0);
}

void TPictureEditorForm::Zoom100Clicked()
{
    SetZoom(1);
    // At 100 % the zoom tool is left for the tool used before it.
    if (CurrentTool() == ZoomTool)
        ToolDrawingSelected();
}

void TPictureEditorForm::ToolDrawingSelected()
{
    // The item or transparency tool left for zooming goes before the last drawing tool. With
    // neither recorded, the current tool stays.
    if (TToolButton *back = toolBeforeZoom_ ? toolBeforeZoom_ : lastDrawingTool_)
        SelectTool(*back);
}

void TPictureEditorForm::ManagerOff()
{
    const int t = CurrentTool();
    if (t != ItemTool && t != TransparencyTool)
        return;
    if (ItemGridDown())
        ToggleItemGrid();
    // SelectTool doesn't store the item, transparency or zoom tool in lastDrawingTool_, so this
    // leads back to a tool that draws.
    if (lastDrawingTool_)
        SelectTool(*lastDrawingTool_);
}

void TPictureEditorForm::SetStampMode(bool transparent)
{
    (transparent ? stampTransparent_ : stampOpaque_)->SetDown(true);
    // The stamp button is pressed before this point because UpdateBackWellMark reads its state to
    // decide whether the background well is crossed.
    Canvas().SetFrameTransparent(transparent);
    UpdateBackWellMark();
}

void TPictureEditorForm::UpdateBackWellMark()
{
    backWell_->SetCrossed(CurrentTool() == SelectionTool && stampTransparent_->Down());
}

std::vector<int> TPictureEditorForm::ToolButtonTags(TFlyoutPanel panel) const
{
    std::vector<int> tags;
    for (const TToolButton &b : Group(panel).Buttons)
        tags.push_back(b.Button->GroupIndex == 1 ? b.Tag : -1);
    return tags;
}

void TPictureEditorForm::ClickToolButton(TFlyoutPanel panel, int position)
{
    TFlyoutGroup &g = Group(panel);
    if (position >= 0 && position < static_cast<int>(g.Buttons.size()) && g.Buttons[static_cast<size_t>(position)].Button->GroupIndex == 1)
        ToolButtonClicked(g.Buttons[static_cast<size_t>(position)]);
}

void TPictureEditorForm::ClickFreehandButton() { SelectToolByTag(FreehandTool); }

int TPictureEditorForm::CurrentToolTag() const { return currentTool_ ? currentTool_->Tag : -1; }

void TPictureEditorForm::SetWellColor(TColorWellKind well, TColorWord color)
{
    (well == TColorWellKind::Foreground ? foreWell_ : backWell_)->SetWellColor(color);
}

TColorWord TPictureEditorForm::WellColor(TColorWellKind well) const
{
    return (well == TColorWellKind::Foreground ? foreWell_ : backWell_)->WellColor();
}

void TPictureEditorForm::SetLineWidthSlider(int value)
{
    lineWidth_->SetValue(value);
    // The context gets the value the slider holds after the call, not the argument, so the two
    // agree even if the slider adjusts it.
    PaintContext().LineWidth = lineWidth_->Value();
}

int TPictureEditorForm::LineWidthSlider() const { return lineWidth_->Value(); }

void TPictureEditorForm::SetSprayDensitySlider(int value)
{
    density_->SetValue(value);
    // The spray tools work with four times the slider's value: a slider at 5 gives a density of
    // 20.
    PaintContext().SprayDensity = 4 * density_->Value();
}

int TPictureEditorForm::SprayDensitySlider() const { return density_->Value(); }

void TPictureEditorForm::ToolChangedByCanvas(TPaintTool *tool)
{
    const int index = PaintTools().IndexOf(tool);
    // Only a change to the selection or text tool is followed; others leave the buttons alone.
    // SelectTool is called directly, so the zoom stays.
    if (index == SelectionTool || index == TextTool)
        if (TToolButton *b = ButtonOfTag(index))
            SelectTool(*b);
}

} // namespace tamrie
