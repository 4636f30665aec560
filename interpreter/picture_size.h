// Measurement values of expressions: the size of a picture and the playing time of a media
// file, both named by a text or by a row of the resource table.
#pragma once

#include <cstdint>

namespace tamrie {

// RunPos on the picture icon (CmdPicture): reads the picture named after it (a text, or a row of
// the resource table's picture column, 1 by default) and gives its width and height, the height
// one less for a transparent (':') picture; (0, 0) when it cannot be loaded, in scan mode or for
// a row outside 1..200. RunPos ends on the last word read.
void ReadPictureSizeArgument(int32_t &width, int32_t &height);

// RunPos on the media icon (MediaMidi for MIDI, AVIFiles for AVI, any other for WAVE): the playing
// time of the file named after it (a text or a row 1..200 of that column) in days; 0 when it cannot
// be read or in scan mode. RunPos ends on the last word read.
double MediaFileLength();

} // namespace tamrie
