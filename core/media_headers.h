// The playing time of WAVE, MIDI and AVI files, read from their own headers (and, for MIDI,
// from the tracks' events and tempo changes), without any media device.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/short_string.h"

namespace tamrie {

// Milliseconds; -1 when the bytes are not a whole header of that kind.
// fileSize: the whole file's size when bytes hold only its beginning (-1: bytes are all of it).
int64_t WaveLengthMs(std::string_view bytes, int64_t fileSize = -1);
int64_t MidiLengthMs(std::string_view bytes);
int64_t AviLengthMs(std::string_view bytes);

// The kinds of file whose header tells a length; the media device's kinds of medium are TMediaKind.
enum class TMediaHeaderKind { Wave, Midi, Avi };
// The file's length by its kind; -1 when it cannot be read or is not of that kind.
int64_t MediaFileLengthMs(const ShortString &path, TMediaHeaderKind kind);

} // namespace tamrie
