// The value preview: a picture named in the resource table or an area of the scene, either in
// a small window kept on top at the table's corner while the person moves through the table,
// or in its own size in the middle of the screen (modal for the element preview). A press on
// it closes the modal preview; otherwise the right button switches the table between the two
// sizes and the left one opens the cell's editor.
#pragma once

#include <QDialog>
#include <functional>

#include "core/resource_table.h"
#include "editor/value_preview.h"
#include "platform/short_string.h"

class QLabel;

namespace tamrie {

class TValuePreviewForm : public QDialog {
public:
    explicit TValuePreviewForm(QWidget *parent = nullptr);

    // Set by the element preview before a modal preview; cleared whenever the window closes.
    bool ModalPreview = false;
    // Whether the table asks for the picture in its own size (its preview button is down).
    std::function<bool()> RealSizeWanted;
    // The global point the small window's bottom-left corner goes to.
    std::function<QPoint()> SmallAnchor;
    // The right button: the table switches the preview size.
    std::function<void()> OnToggleSize;
    // The left button: the table opens the cell's editor.
    std::function<void()> OnEdit;
    // The window closed: the table releases its preview button.
    std::function<void()> OnClosed;

    // Shows a picture cell (areaNumber < 1) or area areaNumber; nothing happens for an empty
    // text without an area, and an area that is not defined closes the window.
    void ShowValue(const ShortString &text, int areaNumber, const TAreaRecord &area);
    void ClosePreview();
    // Whether the small window stays above the other windows; its picture is kept.
    void SetTopmost(bool topmost);
    const TRaster &Picture() const { return picture_; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QLabel *image_;
    TRaster picture_;
    bool restyling_ = false;
};

} // namespace tamrie
