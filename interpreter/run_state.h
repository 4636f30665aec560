// What a run owns from its start to its end: the input tables, the run's copies of the areas,
// the picture rectangles of the resource table, the input caret, error trapping, and the
// bookkeeping of the run's start and end (program backup, position map, stop reason). The run
// object (interpreter/run.h) builds it fresh at the start and releases it at the end; nothing
// of it survives a run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/program_buffer.h"
#include "core/resource_table.h"
#include "platform/fonts.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

// Where a mouse button was last pressed and released, in scene pixels.
struct TMouseRecord {
    int32_t DownX = 0;
    int32_t DownY = 0;
    int32_t UpX = 0;
    int32_t UpY = 0;
};

// Indices of MousePositions.
enum TMouseRecordIndex : int {
    MouseLeftRecord = 0,
    MouseMiddleRecord = 1,
    MouseRightRecord = 2,
    MousePointerRecord = 3, // the pointer's position now (both halves)
    MouseAnyRecord = 4,
};

// The blinking caret at the text output cursor.
struct TOutputCursor {
    int32_t X = 0;
    int32_t Y = 0;
    uint8_t Shown = 1;
    uint8_t CaretActive = 0;
    uint8_t CaretPhase = 0;
    int32_t BlinkInterval = 0;
    int32_t LastBlink = 0;
    // The caret's own font, when it has one, and its colour (a colour word).
    std::optional<TFontSpec> CaretFont;
    int32_t CaretFontColour = 0xFFFFFF;
    uint8_t UsesOwnFont = 0;
};

inline constexpr int KeyTableSize = 256;
inline constexpr int ScanCodeTableSize = 513;

struct TRunState {
    std::array<TMouseRecord, 5> MousePositions{};
    std::array<uint8_t, KeyTableSize> KeyDownTable{};
    // Indexed by scan code with the extended-key bit (0..511).
    std::array<uint8_t, ScanCodeTableSize> ScanCodeDownTable{};
    // Keys and mouse buttons held; mouse buttons held.
    int32_t HeldKeyCount = 0;
    int32_t HeldButtonCount = 0;
    // The transparent colour of animated items and pictures that name none; -1 none.
    int32_t CurrentTransparency = -1;

    // The program's areas as they were at the start; written back at the end, so a running
    // program changes the areas only for the run unless it also writes the copy.
    bool AreasSaved = false;
    TAreaList AreasBackup{};
    // Row n of the picture column: the rectangle written after the file name, and whether it
    // names a second corner (pictures of that row are then drawn into the rectangle).
    std::array<TAreaRecord, ResourceRows> PictureRects{};
    std::array<uint8_t, ResourceRows + 1> PictureSizeGiven{};
    // The entry text of file slot 200; none while no file was named.
    std::optional<ShortString> NamedFileEntry;

    // Cursor number shown over the scene: 0 the default, 30512 hidden.
    int16_t SceneCursor = 0;
    TOutputCursor OutputCursor;
    // The run window posts key and mouse events.
    uint8_t InputEnabled = 1;
    // Run-time errors are recorded in TrappedErrorNumber instead of stopping the run.
    uint8_t ErrorTrapping = 0;
    // The variables panel is drawn blank.
    uint8_t WatchPanelFrozen = 0;

    // Start and end of the run.
    // The editor's program as it was before compaction; held between the start and the end.
    bool BackupHeld = false;
    std::vector<TIconCode> ProgramBackup;
    // The editor position of every compacted position; held during a run.
    bool IndexMapHeld = false;
    std::vector<int32_t> RunIndexMap;
    // First compacted position of the selected block (its end is RunRangeEnd of the reader).
    int32_t RunRangeStart = 0;
    // A block run starts inside a helper: a frame was pushed for it that is never popped.
    uint8_t BlockRunInHelper = 0;
    // The finding of the helper-label check (-1 none), raised by the first slice.
    int32_t DuplicateLabelResult = -1;
    // 0 none, 1 Esc, 2 the user chose to stop after a recoverable error.
    int32_t StopReason = 0;
};

inline TRunState &RunState() { return Current<TRunState>(); }

// Copies all 200 area records (index < 0) or record index (0..199; a larger index does
// nothing). The source is copied whole first, so the two tables may be the same.
void CopyAreas(TAreaList &target, const TAreaList &source, int32_t index);
// PictureRects and PictureSizeGiven from the resource table's picture column.
void ParsePictureRects();

} // namespace tamrie
