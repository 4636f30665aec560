// A strip of icons that holds a short pattern (the find window's two strips, a helper's name in
// the helper properties window), and the drag of one of its cells out of it: the left button
// moves the cell, the right button copies it, Ctrl pressed during the drag copies and Ctrl let
// go gives back the mode the drag started with. The drag's cursor, the status line and the
// mark on the source cell follow the mode.
#pragma once

#include <QWidget>
#include <functional>

#include "editor/code_pattern.h"
#include "editor/icon_drag_form.h"
#include "platform/raster.h"

namespace tamrie {

inline constexpr int PatternStripWidth = 390;
inline constexpr int PatternStripHeight = 29;

// One strip: the codes of a pattern from its scroll position on.
class TPatternStrip final : public QWidget {
public:
    TPatternStrip(TCodePattern &pattern, QWidget *parent, int width = PatternStripWidth);
    TCodePattern &Pattern() { return *pattern_; }
    int ScrollPosition() const { return scroll_; }
    void SetScrollPosition(int position);
    // Draws the pattern; true when it overflows the strip. When index was not drawn the scroll
    // position moves on by one (so a new cell comes into view).
    bool Redraw(int index = -1);
    // The pattern index at x: the count (append) beyond the last cell.
    int IndexAt(int x) const;
    // The x of the cell at index, from the scroll position on.
    int CellLeft(int index) const;
    // The cell being dragged out is drawn marked.
    int MarkedIndex = -1;
    std::function<void(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)> OnPress;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TCodePattern *pattern_;
    int width_;
    int scroll_ = 0;
    TRaster picture_;
};

// The drag of one cell out of a strip, for the window that owns the strip.
class TStripDrag {
public:
    // Starts the drag of a tag as a copy or as a move (the Programming page runs it).
    std::function<TDragResult(int32_t tag, bool copy)> StartCommandDrag;
    // The status line's drag mode: "kopiuj" for a copy, "przesuń" for a move.
    std::function<void(bool copy)> ShowDragMode;
    // The owner draws its strips again: the source cell left its pattern or lost its mark.
    std::function<void()> OnSourceChanged;

    // The press on the cell at index of a strip: the whole drag. A drop outside every strip
    // (into the program, or onto nothing) takes a moved cell out of its strip; a cancelled drag
    // leaves it where it was.
    void Run(TPatternStrip &strip, int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // The strip whose cell is being dragged (nullptr: none).
    TPatternStrip *Source() const { return source_; }
    int SourceIndex() const { return index_; }
    bool Copies() const { return copy_; }
    // Ctrl during the drag: pressed it copies, released it gives back the mode of the start.
    void SetCopyMode(bool copy);
    // Called by a drop target before it inserts: a moved cell leaves its pattern; 1 when index
    // lay after it (the caller moves its insertion point left by one). The drag of the cell
    // ends either way.
    int RemoveSource(int index);

private:
    TPatternStrip *source_ = nullptr;
    int index_ = -1;
    bool copy_ = false;
    // The copy mode the drag started with (the right button copies).
    bool startCopy_ = false;
};

} // namespace tamrie
