// The program's own mouse cursors, by the numbers the windows and tools ask for them with
// (30500.. for the main window, 100.. for the picture editor). Each is a 32 x 32 picture with a
// hot spot, compiled in from resources/cursors: <number>.png and hotspots.txt, whose lines read
// "number<TAB>x<TAB>y<TAB>name<TAB>what it is for" ('#' starts a comment line).
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

namespace tamrie {

struct TCursorPicture {
    QImage image;   // null for a number no cursor has
    QPoint hotSpot; // the pixel that points, inside the image
    QString name;   // the resource name, e.g. "HANDCURSOR"

    bool isNull() const { return image.isNull(); }
};

// The cursor with this number, or an empty picture for a number no cursor has (or whose
// picture or hot spot is unusable).
TCursorPicture LoadCursorPicture(int number);

} // namespace tamrie
