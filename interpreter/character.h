// The character of a run: it stands on one cell of the run's scene record, faces one of four
// directions, walks (smoothly, in sub-steps, at the slower speeds), turns, hides and shows
// itself and conjures items into cells, with or without a cloud. The step loop calls the
// statement handlers below and, before it fetches a statement, advances a pending walk or cloud.
#pragma once

#include <cstdint>

#include "core/command_codes.h"
#include "core/program_buffer.h"
#include "platform/raster.h"
#include "platform/state.h"

namespace tamrie {

// One eighth of a cell: the distance of a sub-step.
inline constexpr double MoveStepX = 4.875;
inline constexpr double MoveStepY = 3.625;

struct TCharacterState {
    uint8_t CharacterShown = 1;
    uint8_t CloudEnabled = 1;
    // Offset of the walking character from its cell; during a walk exactly one is non-zero.
    double MoveOffsetX = 0.0;
    double MoveOffsetY = 0.0;
    int32_t MoveTargetCol = -1;
    int32_t MoveTargetRow = -1;
    // 0 no cloud, 1..8 the phase shown.
    int32_t ConjurePhase = 0;
    int32_t ConjureCol = -1;
    int32_t ConjureRow = -1;
    // What the cloud puts into its cell at phase 4, and how it is drawn.
    TIconCode ConjureItem = 0;
    int32_t ConjureXorValue = 5;
    int32_t ConjureTransparency = -1;
    int32_t ConjureTransparencyPoint[2] = {0, 28};
    // Item code plus one of the first picture of the character and of the cloud; bank 1000 is
    // the character sheet.
    int32_t CharacterGlyphBase = 1000001;
    int32_t CloudGlyphBase = 1000031;
};

inline TCharacterState &CharacterState() { return Current<TCharacterState>(); }


// The 0-based cell in front of the character (not clipped to the grid).
void CellAhead(int32_t &col, int32_t &row);

// A walk is pending: the two offsets differ.
inline bool CharacterMovePending(const TCharacterState &c) { return c.MoveOffsetX != c.MoveOffsetY; }
inline bool CharacterMovePending() { return CharacterMovePending(CharacterState()); }

// How a handler wants the next step timed; the step loop applies it. resetFirst: the step is
// due now before the delay is added.
enum class TStepDelayKind : uint8_t {
    None,     // no time spent
    Delay,    // the step delay of the speed
    Schedule, // at speed 0 wait for a key or button, else the step delay
};
struct TStepTiming {
    bool resetFirst = false;
    TStepDelayKind then = TStepDelayKind::None;
};

// Step forward: a smooth walk below speed 8 while shown, else a jump to the cell ahead; at the
// edge the character stays.
TStepTiming StepCharacter(int32_t effectiveSpeed);
// One sub-step of the pending walk.
TStepTiming CharacterMoveSubStep();
// CmdLeft, CmdRight and the four CmdTurn codes.
TStepTiming TurnCharacter(TIconCode code);
// Sets the direction (1..4) like a turn, without a sound.
TStepTiming SetCharacterFacing(int32_t direction);
TStepTiming HideCharacter();
TStepTiming UnhideCharacter();
void SetCloudEnabled(bool on);

// One phase of the pending cloud; at phase 4 the item goes into the cloud's cell.
TStepTiming CloudPhaseStep();

// Applies a handler's timing to the step loop's clock.
void ApplyStepTiming(const TStepTiming &timing);

// The step loop's first two priorities: one sub-step of a pending walk, else one phase of a
// pending cloud, with their timing applied. False when neither is pending.
bool AdvanceCharacter();

// The character statements without arguments: step, the turns, hide and show and the cloud
// switch, carried out with their timing. False for any other code.
bool ExecuteCharacterCommand(TIconCode code);

// The speed statement, with RunPos after its icon: a whole number is clamped to 0..9; without
// one, infinity after it (taken) is speed 10, which never shows the character; otherwise 0.
void ExecuteSpeedStatement();

// Puts a conjured item at pixel (x, y): with the cloud when it is on, the speed is below 10
// and the position was given in cells, otherwise at once. The options are the copy mode, the
// transparency and its reference point.
TStepTiming PlaceConjuredItem(TIconCode item, int32_t x, int32_t y, bool inPixels, int32_t xorValue,
                              int32_t transparency, int32_t pointX, int32_t pointY, int32_t effectiveSpeed);

// What the scene painter needs to know beyond the character's own state.
struct TCharacterView {
    int32_t effectiveSpeed = 5;
    // The program waits for input.
    bool awaitingInput = false;
    // Seconds since midnight, for the waiting blink.
    double timeOfDaySeconds = 0.0;
};

// Whether the character is drawn, and the item code plus one of its picture.
bool CharacterDrawn(const TCharacterView &view);
int32_t CharacterPictureCode(const TCharacterView &view);
// The character (when drawn) and the cloud onto a picture of the scene.
void PaintCharacterAndCloud(TRaster &canvas, const TCharacterView &view);
// The same with the view of the running program.
void PaintCharacterAndCloud(TRaster &canvas);

// The character's state as one number: shown, cloud and sound flags in bits 0..2, then
// direction - 1 from bit 3, column - 1 from bit 5 and row - 1 from bit 9.
int32_t PackCharacterState();

} // namespace tamrie
