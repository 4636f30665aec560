// Fixed values that the run-time library, the run window and the interpreter share and that
// stored programs, files and other programs rely on. Changing one changes the meaning of a
// program.
#pragma once

#include <cstdint>

namespace tamrie {

// --- The run's event queue ------------------------------------------------------------------

// Type byte of a queued input event.
inline constexpr uint8_t EventKeyPressed = 1;   // key or mouse button pressed
inline constexpr uint8_t EventKeyReleased = 2;  // key or mouse button released
inline constexpr uint8_t EventCharTyped = 3;    // value: the character code
inline constexpr uint8_t EventTimerFired = 4;   // a named program timer; value: its id
inline constexpr uint8_t EventWaitTimerFired = 6; // the unnamed wait timer

// Value of a press or release: the virtual key in bits 0..15, the scan code with the extended
// flag in bits 16..24.
inline constexpr int32_t EventVirtualKeyMask = 0xFFFF;
inline constexpr int EventScanCodeShift = 16;
inline constexpr int32_t EventScanCodeMask = 0x1FF; // after the shift: 8-bit scan code + extended bit
// Mouse buttons: virtual keys 1 left, 2 right, 4 middle in the low word; the button number
// (1 left, 2 middle, 3 right) in the high byte. Buttons posted by another program through the
// window message carry 4..7 in the high byte and 5..8 in the low word.
inline constexpr int EventButtonNumberShift = 24;
inline constexpr int32_t VirtualKeyLeftButton = 1;
inline constexpr int32_t VirtualKeyRightButton = 2;
inline constexpr int32_t VirtualKeyMiddleButton = 4;
// The window message through which another program may post button events into a run.
inline constexpr uint32_t ExternalButtonMessage = 0x069B;
// Keypad digits (virtual keys 96..105) reach the program as the digit keys 48..57.
inline constexpr int32_t VirtualKeyNumpad0 = 96;
inline constexpr int32_t VirtualKeyNumpad9 = 105;
inline constexpr int32_t VirtualKeyDigit0 = 48;

// --- Text output ----------------------------------------------------------------------------

// Kind byte of TOutputStyle: which value the output shows.
inline constexpr uint8_t OutputKindTime = 1;
inline constexpr uint8_t OutputKindDate = 2;
inline constexpr uint8_t OutputKindText = 4;
inline constexpr uint8_t OutputKindItems = 5;
inline constexpr uint8_t OutputKindNumber = 6;
inline constexpr uint8_t OutputKindDateTime = 7;
// Alignment byte of TOutputStyle.
inline constexpr uint8_t OutputAlignLeft = 0;
inline constexpr uint8_t OutputAlignCentre = 1;
inline constexpr uint8_t OutputAlignRight = 2;
// Size of an item drawn in the output when no size is given.
inline constexpr int16_t OutputDefaultItemSize = 39;

// --- The character --------------------------------------------------------------------------

// The character's state packed into one integer (the character statement reads it, the
// character value gives it): bit 0 visible, bit 1 conjuring cloud, bits 3-4 direction - 1,
// bits 5-8 column - 1, bits 9-12 row - 1.
inline constexpr int32_t CharacterVisibleBit = 1 << 0;
inline constexpr int32_t CharacterCloudBit = 1 << 1;
inline constexpr int CharacterDirectionShift = 3;
inline constexpr int32_t CharacterDirectionMask = 0x3;
inline constexpr int CharacterColumnShift = 5;
inline constexpr int32_t CharacterColumnMask = 0xF;
inline constexpr int CharacterRowShift = 9;
inline constexpr int32_t CharacterRowMask = 0xF;
// The first pictures of the character and of its conjuring cloud at the start of a run.
inline constexpr int32_t CharacterLookAtStart = 1000001;
inline constexpr int32_t CloudLookAtStart = 1000031;

// --- The run --------------------------------------------------------------------------------

// The step timer's interval.
inline constexpr int StepTimerIntervalMs = 50;
// Interval of a program timer (and of a wait) when the program gives none.
inline constexpr int DefaultTimerIntervalMs = 55;
// Esc stops the run at the start of every run.
inline constexpr uint8_t EscStopsRunAtStart = 1;
// The scene copy mode at the start of a run.
inline constexpr int DrawModeAtStart = 5;
// Xor mode value when the program gives none; given values are kept within 0..15.
inline constexpr int DefaultXorMode = 6;
inline constexpr int MaxXorMode = 15;
// Transparency modes of drawing arguments (0 and above: a palette colour index).
inline constexpr int32_t TransparencyNone = -1;
inline constexpr int32_t TransparencyOwnColour = -2;
inline constexpr int32_t TransparencyColourAtPoint = -3;
inline constexpr int32_t TransparencyBottomLeftPixel = -4;
// A colour word with this bit is palette colour n (16777216 + n).
inline constexpr int32_t PaletteColourFlag = 16777216;

// The scene in pixels and its place in the run window.
inline constexpr int SceneWidthPx = 585;
inline constexpr int SceneHeightPx = 290;
inline constexpr int SceneOffsetX = 20;
inline constexpr int SceneOffsetY = 20;

// Counts of run-state tables.
inline constexpr int FileSlotCount = 201;    // files 0..199 of the resource table, 200 named at run time
inline constexpr int RuntimeFileSlot = 200;
inline constexpr int TextLayerCount = 101;
inline constexpr int MediaChannelCount = 3;  // 0 WAVE, 1 MIDI, 2 CD audio
inline constexpr int MediaChannelWave = 0;
inline constexpr int MediaChannelMidi = 1;
inline constexpr int MediaChannelCd = 2;
inline constexpr int AnimatedItemCount = 100;
inline constexpr int MaxCallFrames = 2500;
inline constexpr int RepeatStackBytes = 17000;
// An endless repeat count of a media channel.
inline constexpr int32_t EndlessRepeats = 2147483647;

// Work buffers created with the run state.
inline constexpr int FileRecordBufferSize = 26495;
inline constexpr int FileBlockSize = 4096;         // a file slot's block buffer
inline constexpr int VariableFileBufferSize = 4096;
inline constexpr int TextWorkBufferSize = 4096;    // the work text value and three more text buffers
inline constexpr int TextWorkBufferCount = 4;
inline constexpr int PictureBufferSize = 150;

// Results of playing a media cell.
inline constexpr int MediaPlayed = 0;
inline constexpr int MediaFileMissing = 1; // also a CD error
inline constexpr int MediaNoFile = 2;
inline constexpr int MediaError = 3;

// --- The unattended mode --------------------------------------------------------------------

// The error file holds at most this many characters, without a line end.
inline constexpr int ErrorFileMaxChars = 255;
// The stamp file holds "yyyy-mm-dd hh:mm:ss.zzz" without a line end.
inline constexpr int StampFileChars = 23;

} // namespace tamrie
