// The helpers window: one row per helper of the program (its number and the first row of its
// definition), New and Call buttons, a jump to a definition by a click on its row, and a whole
// helper moved, copied or deleted by dragging its row number. The helper properties window
// shows one helper's figures and renames it. The rules are in helpers_model.h.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "editor/find_replace_form.h"
#include "editor/helpers_model.h"
#include "platform/raster.h"

class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;

namespace tamrie {

class THelperPropertiesForm;

class THelperListWidget final : public QWidget {
public:
    explicit THelperListWidget(QWidget *parent);
    void Redraw(const std::vector<THelperEntry> &list, int firstRow);
    // The row under y (may be the list size for the slot after the last row), or -1 above.
    int RowAt(int y) const { return y < 0 ? -1 : firstRow_ + y / HelperRowHeight; }
    std::function<void(QMouseEvent *)> OnPress, OnRelease, OnMove;
    std::function<void()> OnLeave;

    // What the pointer shows over the list (-1: nothing): the raised box around a row's
    // number, the row whose definition icon is drawn as a call, the y of the insertion marker
    // of a dragged helper.
    void SetMarks(int hoverRow, int previewRow, int markerY);
    // The row whose helper is being moved: its number is crossed out (-1 none).
    void SetTakenRow(int row);
    int TakenRow() const { return takenRow_; }
    int HoverRow() const { return hoverRow_; }
    int PreviewRow() const { return previewRow_; }
    int MarkerY() const { return markerY_; }
    int FirstRow() const { return firstRow_; }
    // The list as shown, marks included.
    QImage Shown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override { if (OnPress) OnPress(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { if (OnRelease) OnRelease(event); }
    void mouseMoveEvent(QMouseEvent *event) override { if (OnMove) OnMove(event); }
    void leaveEvent(QEvent *) override { if (OnLeave) OnLeave(); }

private:
    TRaster picture_;
    int firstRow_ = 0;
    int hoverRow_ = -1;
    int previewRow_ = -1;
    int markerY_ = -1;
    int takenRow_ = -1;
    const std::vector<THelperEntry> *list_ = nullptr;
};

class THelpersForm final : public QWidget {
public:
    explicit THelpersForm(QWidget *parent = nullptr);

    // The Helpers button (EditInsertPosition -1) and the element menu's helper item.
    void RefreshAndShow();
    void RefreshList();
    const std::vector<THelperEntry> &List() const { return list_; }

    // A press and release on the list in list coordinates, as the mouse gives them.
    void PressRow(QPoint point, Qt::MouseButton button);
    void ReleaseRow(QPoint point, Qt::MouseButton button);
    // The pointer moving over the list (list coordinates) with these buttons held: the marks,
    // the hint, and while a button is held the list and the program view follow it.
    void MoveOverList(QPoint point, Qt::MouseButtons held);
    // The pointer left the list: no hover box, no call preview, no hint.
    void LeaveList();
    void NewClick();
    void CallClick();
    void DeleteRow(int row);
    void PropertiesOfRow(int row);
    // The pop-up menu of a row (-1: none): cut, copy, paste, delete, properties.
    void ShowRowMenu(int row, QPoint globalPoint);
    QMenu *RowMenu() const { return rowMenu_; }

    // A drag of a new icon on the Programming page (a call to place).
    std::function<TDragResult(int32_t tag)> StartCommandDrag;
    THelperPropertiesForm *Properties = nullptr;
    // The hint dispatcher: the status part of the list's hint at the pointer (empty: none).
    std::function<void(const QString &status)> ShowHint;

    THelperListWidget *ListWidget() const { return listWidget_; }
    QPushButton *NewButton() const { return newButton_; }
    QPushButton *CallButton() const { return callButton_; }
    QPushButton *CancelButton() const { return cancelButton_; }
    QLabel *CountLabel() const { return countLabel_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Layout();
    void Draw();
    bool Ask(int textId);

    std::vector<THelperEntry> list_;
    THelperListWidget *listWidget_ = nullptr;
    QScrollBar *scroll_ = nullptr;
    QWidget *panel_ = nullptr;
    QPushButton *newButton_ = nullptr;
    QPushButton *callButton_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
    QLabel *countLabel_ = nullptr;
    void SetHint(int textId);

    int draggedRow_ = -1;
    QPoint downPoint_;
    // A button went down over the list and is held.
    bool buttonDown_ = false;
    // A right click on a row's number, kept while the pointer stays near where it went down.
    bool rightClickPending_ = false;
    int hintText_ = 0;
    QMenu *rowMenu_ = nullptr;
    int menuRow_ = -1;
    int32_t topLineAtOpen_ = 0;
};

class THelperPropertiesForm final : public QWidget {
public:
    explicit THelperPropertiesForm(QWidget *parent = nullptr);

    // The element menu on a definition or a call: the properties of its helper, or the
    // message that its name cannot be read.
    void OpenHelperProperties(int32_t index);
    void ShowFor(const THelperEntry &name, const THelperStatistics &stats);
    // A drop in window coordinates; refused outside the name or against the name rules.
    void DropIntoName(int32_t code, QPoint point);
    bool AcceptDrop(QPoint globalPoint, int32_t tag, bool drop);
    // OK: every definition and call of the helper gets the name of the strip.
    void Apply();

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

    TCodePattern name_;
    THelperEntry oldName_;
    QLabel *values_[3]{};
    QLabel *headerIcon_ = nullptr;
    TPatternStrip *strip_ = nullptr;
    QScrollBar *scroll_ = nullptr;
    QPushButton *sweep_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

} // namespace tamrie
