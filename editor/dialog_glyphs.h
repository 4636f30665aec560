// The pictures and hints of the resource table's, the area editor's and the print dialog's
// controls. The pictures are drawn for a child to read at a glance in the standard colours: a
// command's own icon for the buttons that put that command into the program, and plain signs
// (play, stop, record, arrows, a cross, an eraser, a picture, overlapping frames) for the
// others. Each is one state picture for TGlyphButton.
#pragma once

#include <QImage>
#include <QString>
#include <cstddef> // before program_buffer.h, which uses size_t

#include "core/program_buffer.h"

class QWidget;

namespace tamrie {

// UI text n as a QString.
QString DialogText(int n);
// A control's hint from UI text n ("short|status"): the tool tip and the status tip.
void SetDialogHint(QWidget *widget, int n);

enum class TDialogGlyph { Play, Stop, Record, Delete, Use, Next, Previous, Background, ShowAll, Clear };

QImage DialogGlyph(TDialogGlyph glyph);
// The 39x29 icon of a program word (the grab buttons).
QImage CommandGlyph(TIconCode code);

} // namespace tamrie
