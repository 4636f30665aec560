/*
 * Carries out what the character of a running program does: stepping, turning, hiding, conjuring
 * and painting the result. The handlers change the character state and the scene record,
 * invalidate the touched cells and return a timing, which ApplyStepTiming turns into calls on the
 * step clock. A walk or a cloud spans several steps: StepCharacter or PlaceConjuredItem starts it,
 * and AdvanceCharacter carries it on by one piece per call until the offsets or the phase are back
 * at 0. Columns and rows are 1-based in the scene record but 0-based in the cell functions and the
 * conjuring fields, hence the conversions by one.
 */
#include "interpreter/character.h"

#include <cmath>

#include "core/bank_slots.h"
#include "core/item_drawing.h"
#include "interpreter/lookups.h"
#include "interpreter/run_scene.h"
#include "interpreter/token_reader.h"
#include "interpreter/step_loop.h"
#include "platform/clock.h"
#include "runtime/event_queue.h"

namespace tamrie {

namespace {

TStepTiming Timing(bool reset, TStepDelayKind then) { return TStepTiming{reset, then}; }

void InvalidateCharacterCell()
{
    const TSceneRecord &r = RunSceneRecord();
    InvalidateCell(r.column - 1, r.row - 1);
}

bool InGrid(int32_t col, int32_t row) { return col >= 0 && col < SceneColumns && row >= 0 && row < SceneRows; }

// The character sheet is part of the program's resources; a run without the main window's
// set-up (the unattended mode, tests) loads it on first use.
void EnsureCharacterSheet()
{
    TRaster &sheet = ItemDrawing().CharacterSheet;
    if (sheet.isNull())
        sheet = LoadPaletteBitmap(ShortString("BNK100BITMAP"));
}

// Draws the picture whose item code plus one is `picture` at pixel (x, y): a glyph of the
// character sheet for bank 1000, else a bank item with its own transparent colour.
void DrawPicture(TRaster &canvas, int32_t picture, int x, int y)
{
    // The number is one above the item code, which leaves 0 to mean no picture. For 1000012 the
    // code is 1000011, which splits into bank 1000 and item 11.
    const int32_t code = picture - 1;
    if (code < 0)
        return;
    const int32_t bank = code / 1000;
    const int32_t item = code % 1000;
    if (bank == 1000) {
        if (item > 44)
            return;
        EnsureCharacterSheet();
        DrawBankItem(canvas, nullptr, x, y, ProgramBanks(), bank, item, -2, 5, QPoint(0, 28));
    } else if (bank < ProgramBankCount) {
        DrawBankItem(canvas, nullptr, x, y, ProgramBanks(), bank, item, -2, 5, QPoint(0, 28));
    }
}

int32_t ClampedDirection()
{
    // A direction outside 1..4 is read as 1, so the picture computed from it starts in one of the
    // four groups of five.
    const int32_t d = RunSceneRecord().direction;
    return d >= 1 && d <= 4 ? d : 1;
}

} // namespace

void CellAhead(int32_t &col, int32_t &row)
{
    // The result may lie outside the grid: facing west in column 1 gives column -1. It has to be
    // checked before a cell is read or written with it.
    const TSceneRecord &r = RunSceneRecord();
    col = r.column - 1;
    row = r.row - 1;
    switch (r.direction) {
    case SceneEast:
        ++col;
        break;
    case SceneSouth:
        ++row;
        break;
    case SceneWest:
        --col;
        break;
    default:
        --row;
        break;
    }
}

TStepTiming StepCharacter(int32_t effectiveSpeed)
{
    int32_t tc = 0, tr = 0;
    CellAhead(tc, tr);
    if (!InGrid(tc, tr))
        return Timing(true, TStepDelayKind::Delay); // a bump: the character stays
    // Both cells are invalidated before anything changes, because a jump overwrites the record and
    // the old cell could then no longer be found from it.
    InvalidateCharacterCell();
    InvalidateCell(tc, tr);
    TCharacterState &c = CharacterState();
    TSceneRecord &r = RunSceneRecord();
    // Below speed 8 a shown character only gets its first offset here, and the record keeps the
    // old cell until the walk ends. A hidden or faster one is put into the new cell at once.
    if (effectiveSpeed < 8 && c.CharacterShown) {
        switch (r.direction) {
        case SceneEast:
            c.MoveOffsetX = MoveStepX;
            break;
        case SceneSouth:
            c.MoveOffsetY = MoveStepY;
            break;
        case SceneWest:
            c.MoveOffsetX = -MoveStepX;
            break;
        default:
            c.MoveOffsetY = -MoveStepY;
            break;
        }
        c.MoveTargetCol = tc;
        c.MoveTargetRow = tr;
    } else {
        r.column = static_cast<int16_t>(tc + 1);
        r.row = static_cast<int16_t>(tr + 1);
    }
    return Timing(true, TStepDelayKind::Delay);
}

TStepTiming CharacterMoveSubStep()
{
    TCharacterState &c = CharacterState();
    TSceneRecord &r = RunSceneRecord();
    InvalidateCharacterCell();
    InvalidateCell(c.MoveTargetCol, c.MoveTargetRow);
    // Each call adds one eighth of a cell in the direction of the offset's sign. Going east the
    // offset runs 4.875, 9.75 and on to 34.125; the next sum, 39, is above 38, so the record moves
    // on one column and the offset returns to 0. StepCharacter set the first eighth, so seven
    // calls end a walk.
    if (c.MoveOffsetX > 0) {
        c.MoveOffsetX += MoveStepX;
        if (c.MoveOffsetX > 38.0) {
            ++r.column;
            c.MoveOffsetX = 0;
        }
    } else if (c.MoveOffsetX < 0) {
        c.MoveOffsetX -= MoveStepX;
        if (c.MoveOffsetX < -38.0) {
            --r.column;
            c.MoveOffsetX = 0;
        }
    }
    if (c.MoveOffsetY > 0) {
        c.MoveOffsetY += MoveStepY;
        if (c.MoveOffsetY > 28.0) {
            ++r.row;
            c.MoveOffsetY = 0;
        }
    } else if (c.MoveOffsetY < 0) {
        c.MoveOffsetY -= MoveStepY;
        if (c.MoveOffsetY < -28.0) {
            --r.row;
            c.MoveOffsetY = 0;
        }
    }
    // Only one offset is used by a walk, so equal offsets mean that both are 0 and the character
    // has arrived. CharacterMovePending tests the same thing, so the next step no longer comes
    // here.
    if (c.MoveOffsetX == c.MoveOffsetY) {
        c.MoveTargetCol = -1;
        c.MoveTargetRow = -1;
        return Timing(false, TStepDelayKind::Schedule);
    }
    return Timing(false, TStepDelayKind::Delay);
}

TStepTiming TurnCharacter(TIconCode code)
{
    TSceneRecord &r = RunSceneRecord();
    // Left and right wrap within 1..4: left from 1 gives 4, right from 4 gives 1. For the turn
    // codes the distance from CmdTurnEast plus 1 is the direction.
    int32_t d = r.direction;
    if (code == CmdLeft)
        d = d - 1 < 1 ? 4 : d - 1;
    else if (code == CmdRight)
        d = d + 1 > 4 ? 1 : d + 1;
    else if (code >= CmdTurnEast && code <= CmdTurnNorth)
        d = code - CmdTurnEast + 1;
    else
        return Timing(false, TStepDelayKind::None);
    return SetCharacterFacing(d);
}

TStepTiming SetCharacterFacing(int32_t direction)
{
    InvalidateCharacterCell();
    RunSceneRecord().direction = static_cast<int16_t>(direction);
    return Timing(true, TStepDelayKind::Schedule);
}

TStepTiming HideCharacter()
{
    TCharacterState &c = CharacterState();
    if (c.CharacterShown) {
        c.CharacterShown = 0;
        InvalidateCharacterCell();
    }
    return Timing(true, TStepDelayKind::None);
}

TStepTiming UnhideCharacter()
{
    TCharacterState &c = CharacterState();
    if (!c.CharacterShown) {
        c.CharacterShown = 1;
        InvalidateCharacterCell();
    }
    return Timing(true, TStepDelayKind::None);
}

void SetCloudEnabled(bool on) { CharacterState().CloudEnabled = on ? 1 : 0; }

TStepTiming CloudPhaseStep()
{
    TCharacterState &c = CharacterState();
    InvalidateCharacterCell();
    InvalidateCell(c.ConjureCol, c.ConjureRow);
    // The item enters the record as phase 4 ends, so it lies under the cloud from phase 5 on. The
    // grid test is needed because a cloud can stand at row -1, which a y of -29 gives.
    if (c.ConjurePhase == 4) {
        if (InGrid(c.ConjureCol, c.ConjureRow))
            RunSceneRecord().cell(c.ConjureCol, c.ConjureRow) = c.ConjureItem;
        DrawItemAt(c.ConjureItem, c.ConjureCol, c.ConjureTransparencyPoint[1], c.ConjureTransparencyPoint[0],
                   c.ConjureXorValue, c.ConjureTransparency, false, c.ConjureRow);
    }
    // Phases 1 to 7 move on by one, and phase 8 falls through to the reset. A cloud started at
    // phase 1 thus takes eight calls, the last of which clears its cell and ends the delay chain
    // with Schedule.
    if (c.ConjurePhase >= 1 && c.ConjurePhase <= 7) {
        ++c.ConjurePhase;
        return Timing(false, TStepDelayKind::Delay);
    }
    c.ConjurePhase = 0;
    c.ConjureCol = -1;
    c.ConjureRow = -1;
    return Timing(false, TStepDelayKind::Schedule);
}

TStepTiming PlaceConjuredItem(TIconCode item, int32_t x, int32_t y, bool inPixels, int32_t xorValue,
                              int32_t transparency, int32_t pointX, int32_t pointY, int32_t effectiveSpeed)
{
    if (x < -38 || x > 584 || y < -29 || y > 289)
        return Timing(true, TStepDelayKind::None);
    InvalidateRectAt(x, y);
    TCharacterState &c = CharacterState();
    // Cells count from the grid's corner; division truncates, as the cell of a position in
    // cells is always exact.
    const int32_t col = x / SceneCellWidth;
    const int32_t row = y / SceneCellHeight;
    // With a cloud the item is only remembered here, and the record stays as it is until
    // CloudPhaseStep reaches phase 4. An item placed by pixels gets no cloud and is never stored
    // in a cell, only drawn.
    if (c.CloudEnabled && effectiveSpeed != 10 && !inPixels) {
        if (c.CharacterShown && effectiveSpeed < 9)
            InvalidateCharacterCell();
        c.ConjurePhase = 1;
        c.ConjureCol = col;
        c.ConjureRow = row;
        c.ConjureItem = item;
        c.ConjureXorValue = xorValue;
        c.ConjureTransparency = transparency;
        c.ConjureTransparencyPoint[0] = pointX;
        c.ConjureTransparencyPoint[1] = pointY;
        return Timing(true, TStepDelayKind::Delay);
    }
    if (!inPixels && InGrid(col, row))
        RunSceneRecord().cell(col, row) = item;
    DrawItemAt(item, x, pointY, pointX, xorValue, transparency, true, y);
    return Timing(true, TStepDelayKind::Schedule);
}

void ApplyStepTiming(const TStepTiming &timing)
{
    // The reset has to come first, since the delay counts from the time it sets; the other way
    // round the delay would be lost.
    if (timing.resetFirst)
        ResetStepTime();
    if (timing.then == TStepDelayKind::Delay)
        DelayNextStep();
    else if (timing.then == TStepDelayKind::Schedule)
        ScheduleNextStep();
}

bool AdvanceCharacter()
{
    // A walk goes before a cloud, so with both pending the cloud waits until the character has
    // arrived.
    if (CharacterMovePending()) {
        ApplyStepTiming(CharacterMoveSubStep());
        return true;
    }
    if (CharacterState().ConjurePhase > 0) {
        ApplyStepTiming(CloudPhaseStep());
        return true;
    }
    return false;
}

bool ExecuteCharacterCommand(TIconCode code)
{
    switch (code) {
    case CmdStep:
        ApplyStepTiming(StepCharacter(StepLoopState().EffectiveSpeed));
        return true;
    case CmdLeft:
    case CmdRight:
    case CmdTurnEast:
    case CmdTurnSouth:
    case CmdTurnWest:
    case CmdTurnNorth:
        ApplyStepTiming(TurnCharacter(code));
        return true;
    case CmdHide:
        ApplyStepTiming(HideCharacter());
        return true;
    case CmdUnhide:
        ApplyStepTiming(UnhideCharacter());
        return true;
    case CmdNeMrak:
    case CmdMrak:
        SetCloudEnabled(code == CmdMrak);
        return true;
    default:
        return false;
    }
}

void ExecuteSpeedStatement()
{
    ResetStepTime();
    TStepLoopState &loop = StepLoopState();
    int32_t n = 0;
    if (ReadIntArgument(0, n)) {
        loop.EffectiveSpeed = n < 0 ? 0 : (n > 9 ? 9 : n);
        // From speed 9 on CharacterDrawn hides a character that is not waiting for input, so its
        // cell must be painted again without it.
        if (loop.EffectiveSpeed == 9 && CharacterState().CharacterShown)
            InvalidateCharacterCell();
    } else if (AcceptToken(CmdInfinity)) {
        loop.EffectiveSpeed = 10;
        InvalidateCharacterCell();
        FlushScene();
    } else {
        loop.EffectiveSpeed = 0;
    }
}

bool CharacterDrawn(const TCharacterView &view)
{
    return CharacterState().CharacterShown &&
           (view.effectiveSpeed < 9 || (view.awaitingInput && view.effectiveSpeed != 10));
}

int32_t CharacterPictureCode(const TCharacterView &view)
{
    const TCharacterState &c = CharacterState();
    const TSceneRecord &r = RunSceneRecord();
    const int32_t direction = ClampedDirection();
    // Each direction has five pictures in a row. Direction 3 at an offset of 14.625 pixels gives s
    // = 3, so the picture is 1000001 + 10 + 1 = 1000012. Even values of s, and standing still,
    // keep the first picture of the group.
    int32_t p = c.CharacterGlyphBase + 5 * (direction - 1);
    const long s = std::lround(std::fabs(c.MoveOffsetX) / 39.0 * 8.0) + std::lround(std::fabs(c.MoveOffsetY) / 29.0 * 8.0);
    if (s == 1 || s == 5)
        p += 2;
    else if (s == 3 || s == 7)
        p += 1;
    // During phases 1 to 5 the fifth picture is taken when the cloud lies straight ahead in the
    // character's row or column, at whatever distance.
    if (c.ConjurePhase >= 1 && c.ConjurePhase <= 5) {
        const int32_t col = r.column - 1;
        const int32_t row = r.row - 1;
        bool facing = false;
        switch (direction) {
        case SceneEast:
            facing = c.ConjureRow == row && c.ConjureCol > col;
            break;
        case SceneSouth:
            facing = c.ConjureCol == col && c.ConjureRow > row;
            break;
        case SceneWest:
            facing = c.ConjureRow == row && c.ConjureCol < col;
            break;
        default:
            facing = c.ConjureCol == col && c.ConjureRow < row;
            break;
        }
        if (facing)
            p += 4;
    }
    if (view.awaitingInput) {
        // The fraction of three times the seconds gives three blinks a second, with the other
        // picture in the second half of each. At 10.2 seconds t is 30.6, and 0.6 is above 0.5, so
        // 3 is added.
        const double t = view.timeOfDaySeconds * 3.0;
        if (t - std::floor(t) > 0.5)
            p += 3;
    }
    return p;
}

void PaintCharacterAndCloud(TRaster &canvas, const TCharacterView &view)
{
    const TCharacterState &c = CharacterState();
    const TSceneRecord &r = RunSceneRecord();
    if (CharacterDrawn(view)) {
        // Half pixels go to the even neighbour, as the walk's offsets are drawn everywhere.
        const int x = (r.column - 1) * SceneCellWidth + static_cast<int>(std::nearbyint(c.MoveOffsetX));
        const int y = (r.row - 1) * SceneCellHeight + static_cast<int>(std::nearbyint(c.MoveOffsetY));
        DrawPicture(canvas, CharacterPictureCode(view), x, y);
    }
    // The cloud is painted after the character and so covers it where they overlap. It does not
    // depend on the character being drawn.
    if (c.ConjurePhase >= 1 && c.ConjurePhase <= 8)
        DrawPicture(canvas, c.CloudGlyphBase + c.ConjurePhase - 1, c.ConjureCol * SceneCellWidth,
                    c.ConjureRow * SceneCellHeight);
}

void PaintCharacterAndCloud(TRaster &canvas)
{
    TCharacterView view;
    view.effectiveSpeed = StepLoopState().EffectiveSpeed;
    view.awaitingInput = EventQueueState().AwaitedEvents != 0;
    const QTime now = LocalNow().time();
    view.timeOfDaySeconds = now.msecsSinceStartOfDay() / 1000.0;
    PaintCharacterAndCloud(canvas, view);
}

int32_t PackCharacterState()
{
    // Shown, with the cloud on, direction 2, column 3 and row 4, the number is 1 + 2 + 8 + 64 +
    // 1536 = 1611. The direction has two bits and the column four, so larger values would run into
    // the next field.
    const TCharacterState &c = CharacterState();
    const TSceneRecord &r = RunSceneRecord();
    // The character's sounds are off for the whole run (the run's start clears their switch),
    // so the sound bit stays 0.
    return (c.CharacterShown ? 1 : 0) | (c.CloudEnabled ? 2 : 0) | ((r.direction - 1) << 3) |
           ((r.column - 1) << 5) | ((r.row - 1) << 9);
}

} // namespace tamrie
