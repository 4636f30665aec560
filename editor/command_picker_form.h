// The command picker: a small borderless window offering the members of one command group
// (the objects whose coordinates a coordinate command reads, the bit operations, the inverse
// functions, the mouse buttons, the two while loops). A click on a member puts it into the
// program at the picker's place (or only reports it, for a place below 0); any other click or
// Esc closes it with nothing chosen. The rules live in command_palette.h.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/raster.h"

namespace tamrie {

class TCommandPickerForm final : public QWidget {
    Q_OBJECT
public:
    explicit TCommandPickerForm(QWidget *parent = nullptr);

    // Opens the group's picker in parentForm at a global point; insertIndex < 0 inserts nothing.
    void ShowGroup(QWidget *parentForm, int32_t insertIndex, int group, QPoint globalPoint);
    // On entry the program index, afterwards the chosen code or -1.
    int32_t Tag() const { return tag_; }
    int Group() const { return group_; }
    const TRaster &Picture() const { return picture_; }

    // After a pick or a cancel (with Tag).
    std::function<void(int32_t code)> OnClosed;
    // The area icon was picked into the program with its literal after it: the element edit
    // of the area opens at index.
    std::function<void(int32_t index)> OnAreaPicked;

    // Input in the picker's own pixels, from events or a test.
    void HandleMouseMove(QPoint point);
    void HandleMouseDown(QPoint point);
    void Cancel();

signals:
    void hintChanged(const QString &status);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void close(int32_t code);
    void pick(int member);

    int group_ = -1;
    int32_t tag_ = -1;
    TRaster picture_;
};

} // namespace tamrie
