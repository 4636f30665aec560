// The surface of the variables panel in the run window: it shows what the panel's painter drew
// and asks for a fresh paint when the window needs one.
#pragma once

#include <QWidget>
#include <functional>

#include "platform/raster.h"

namespace tamrie {

class TWatchPanelWidget : public QWidget {
public:
    explicit TWatchPanelWidget(QWidget *parent = nullptr);
    TRaster &Surface() { return surface_; }
    // Filled with the button-face colour (the panel is off).
    void Blank();
    std::function<void()> OnPaintRequest;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TRaster surface_;
};

} // namespace tamrie
