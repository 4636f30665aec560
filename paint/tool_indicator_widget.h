// Shows the glyph of the current tool beside the tool buttons.
#pragma once

#include <QImage>
#include <QWidget>

namespace tamrie {

class TToolIndicator : public QWidget {
public:
    explicit TToolIndicator(QWidget *parent = nullptr);

    // The part (origin, size) of a button's glyph picture becomes the indicator's glyph.
    void SetIndicatorGlyph(const QImage &bitmap, QPoint origin, QSize size);
    const QImage &Glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage glyph_;
};

} // namespace tamrie
