// The helpers window: one row per helper of the program (its number and the first row of its
// definition), New and Call buttons, a jump to a definition by a click on its row, and a whole
// helper moved, copied or deleted by dragging its row number; a right click on New or Call
// opens the command's menu of the palette. The rules are in helpers_model.h.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "editor/find_replace_form.h"
#include "editor/helper_properties_form.h"
#include "editor/helpers_model.h"
#include "platform/raster.h"

class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;

namespace tamrie {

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
    // Rebuilds the list; remember: the view's line at opening may enter the back list.
    void RefreshList(bool remember = true);
    // The program changed (an edit anywhere): a shown list is rebuilt once the edit is over,
    // or when the button held over the list is let go.
    void ProgramChanged();
    // A shown list made from an older program is rebuilt now (not while a button is held).
    void RefreshIfChanged();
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
    // The palette's menu of a command at a global point: a right click on New or Call opens
    // it for the command the button puts in.
    std::function<void(int32_t code, QPoint globalPoint)> OpenCommandMenu;
    THelperPropertiesForm *Properties = nullptr;
    // The hint dispatcher: the status part of the list's hint at the pointer (empty: none).
    std::function<void(const QString &status)> ShowHint;

    THelperListWidget *ListWidget() const { return listWidget_; }
    QPushButton *NewButton() const { return newButton_; }
    QPushButton *CallButton() const { return callButton_; }
    QPushButton *CancelButton() const { return cancelButton_; }
    QLabel *CountLabel() const { return countLabel_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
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
    // Whether the row still names the helper it named when the list was made; otherwise the
    // list is rebuilt with a beep and nothing is done with the row.
    bool RowCurrent(int row);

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
    // The program's revision the list was made from, and a rebuild waiting for an edit to end.
    uint32_t listRevision_ = 0;
    bool refreshQueued_ = false;
};

} // namespace tamrie
