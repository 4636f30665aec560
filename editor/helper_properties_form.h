// The helper properties window: one helper's figures (the line its definition starts on, its
// cells, the calls that use it) and its name as a strip of icons that icons are dragged into
// and out of; OK renames the helper everywhere. It opens under the helpers window, or over the
// main window. The rules are in helpers_model.h.
#pragma once

#include <QWidget>
#include <functional>

#include "editor/helpers_model.h"
#include "editor/pattern_strip_widget.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace tamrie {

class THelperPropertiesForm final : public QWidget {
public:
    explicit THelperPropertiesForm(QWidget *parent = nullptr);

    // The element menu on a definition or a call: the properties of its helper, or the
    // message that its name cannot be read.
    void OpenHelperProperties(int32_t index);
    // Shows the helper's figures and name, under the helpers window when that is shown,
    // otherwise centred over the main window (the parent).
    void ShowFor(const THelperEntry &name, const THelperStatistics &stats);
    // A drop in window coordinates; refused outside the name or against the name rules.
    void DropIntoName(int32_t code, QPoint point);
    // The drag window with its pointer at a global point: over this window (the whole drag
    // picture inside it) the picture shows on it and the name strip decides what it takes;
    // with drop set the icon goes in.
    TDragLook AcceptDrop(QPoint globalPoint, int32_t tag, bool drop);
    // OK: every definition and call of the helper gets the name of the strip.
    void Apply();
    // Called by a drop target before it inserts: a cell dragged out of the name (not copied)
    // leaves it; 1 when index lay after it.
    int RemoveDragSource(int index) { return stripDrag_.RemoveSource(index); }
    // Ctrl during a drag out of the name, as in the find window's strips.
    void SetDragCopyMode(bool copy) { stripDrag_.SetCopyMode(copy); }
    bool DragCopies() const { return stripDrag_.Copies(); }
    // The drags of the name's cells (the Programming page runs them).
    TStripDrag &StripDrag() { return stripDrag_; }

    // The helpers window, under which this window opens while it is shown.
    QWidget *HelpersWindow = nullptr;
    // As in the find window: hiding ends a pending pick or in-place edit.
    bool CancelOnHide = true;
    // The in-place edit of a new literal just put into the name, over its cell (the global
    // top-left).
    std::function<void(TIconCode code, QPoint globalCell)> EditText;
    // The name strip drawn again after its literal's text changed.
    void RepaintName() { Redraw(); }

    const TCodePattern &Name() const { return name_; }
    QLabel *LineValue() const { return values_[0]; }
    QLabel *CellsValue() const { return values_[1]; }
    QLabel *UsesValue() const { return values_[2]; }
    QPushButton *OkButton() const { return ok_; }
    QPushButton *CancelButton() const { return cancel_; }
    QPushButton *SweepButton() const { return sweep_; }
    TPatternStrip *NameStrip() const { return strip_; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void Redraw(int index = -1);
    void Place();

    TCodePattern name_;
    THelperEntry oldName_;
    TStripDrag stripDrag_;
    QLabel *values_[3]{};
    QLabel *headerIcon_ = nullptr;
    TPatternStrip *strip_ = nullptr;
    QScrollBar *scroll_ = nullptr;
    QPushButton *sweep_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

} // namespace tamrie
