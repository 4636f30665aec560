// The area editor: the program's 200 areas drawn as rectangles on a scene-sized canvas framed
// like the run window; one is current and follows the mouse (drawn anew, resized by its edges
// and corners, moved, copied by the right button into the next free area), can be chosen by
// number, typed as "x1,y1,x2,y2", cleared, or used in the program. A picture can be drawn
// behind the areas to place them on it. The rules live in TAreaEditorModel; the editor changes
// the areas in place and the caller puts its copy back on Cancel.
#pragma once

#include <QDialog>
#include <QWidget>

#include "core/resource_table.h"
#include "editor/area_editor_model.h"
#include "platform/raster.h"

class QLineEdit;
class QPushButton;

namespace tamrie {

class TGlyphButton;
class TAreaEditorForm;

// The 585x290 canvas: shows the form's picture and hands it the mouse.
class TAreaCanvasWidget : public QWidget {
public:
    TAreaCanvasWidget(TAreaEditorForm &form, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TAreaEditorForm &form_;
};

// What Execute gives back besides OK and Cancel: the area was grabbed for the program.
inline constexpr int AreaEditorGrabbed = 6;

class TAreaEditorForm : public QDialog {
public:
    explicit TAreaEditorForm(QWidget *parent = nullptr);

    // Edits the document's areas with areaIndex (0-199) current: 1 for OK, 2 for Cancel or
    // AreaEditorGrabbed. CurrentAreaIndex() tells which area
    // was chosen. grabVisible shows the Grab button (the table can put the area into the
    // program).
    int Execute(int areaIndex, bool grabVisible);
    int CurrentAreaIndex() const { return model_.CurrentAreaIndex; }

    // The set-up and end of Execute without showing the window (tests, the grab).
    void Begin(int areaIndex, bool grabVisible);
    void End();

    TAreaEditorModel &Model() { return model_; }
    // The canvas as drawn now: background, the other areas in grey, the current one in white.
    const TRaster &CanvasPicture() const { return canvas_; }
    TAreaCanvasWidget *Canvas() const { return canvasWidget_; }
    TGlyphButton *ClearButton() const { return clearButton_; }
    QLineEdit *CoordinatesEdit() const { return coordinatesEdit_; }
    QLineEdit *AreaNumberEdit() const { return numberEdit_; }

    // The canvas widget's mouse (canvas pixels).
    void CanvasPress(QPoint point, Qt::MouseButton button, Qt::MouseButtons held);
    void CanvasMove(QPoint point, Qt::MouseButtons held, QPoint global);
    void CanvasRelease(QPoint point, Qt::MouseButton button, Qt::MouseButtons held, QPoint global);
    void BackgroundClick();
    void ShowAllClick();
    void ClearClick();
    void GrabClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RedrawCurrent();
    void Compose();
    bool OverClearButton(QPoint global) const;

    TAreaEditorModel model_;
    TRaster background_;
    TRaster canvas_;
    TAreaCanvasWidget *canvasWidget_;
    QLineEdit *numberEdit_;
    QLineEdit *coordinatesEdit_;
    TGlyphButton *nextButton_;
    TGlyphButton *previousButton_;
    TGlyphButton *backgroundButton_;
    TGlyphButton *showAllButton_;
    TGlyphButton *grabButton_;
    TGlyphButton *clearButton_;
    QPushButton *okButton_;
    QPushButton *cancelButton_;
    int result_ = 0;
};

// The element edit of an Area command naming areaNumber (1-200, clamped): the area editor on
// that area. OK keeps what it changed and marks the program modified; Cancel puts every area
// back as it was. Returns the editor's result.
int EditCommandArea(TAreaEditorForm &editor, int32_t areaNumber);

} // namespace tamrie
