// Pictures of windows: probes of what a window shows on the screen, and copies for a person to
// look at, kept only when TAMRIE_GRAB_DIR names a folder, so an ordinary test run writes nothing
// outside its own temporary folders.
#pragma once

#include <QDir>
#include <QImage>
#include <QRect>
#include <QSet>
#include <QString>
#include <QWidget>

namespace tamrie::test {

inline void KeepGrab(QWidget &widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("TAMRIE_GRAB_DIR");
    if (!dir.isEmpty())
        widget.grab().save(QDir(dir).filePath(name));
}

// The window as it is painted, one image pixel a widget pixel.
inline QImage GrabImage(QWidget &window) { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The colours (low 24 bits) of the image inside the rectangle.
inline int DistinctColours(const QImage &image, const QRect &rect)
{
    QSet<QRgb> colours;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return static_cast<int>(colours.size());
}

// The child is shown and lies wholly inside the window, so nothing of it is cut off.
inline bool ShownWhole(QWidget &window, QWidget &child)
{
    if (!child.isVisibleTo(&window))
        return false;
    const QRect at(child.mapTo(&window, QPoint(0, 0)), child.size());
    return window.rect().contains(at);
}

} // namespace tamrie::test
