/*
 * Holds the rules of the scene as functions over a TSceneRecord, and the character's movement as a
 * small state machine. PickSceneItem fills a TScenePick, which DropSceneItem later uses to place
 * the item or put it back. In TConjureModel, Go sets an offset and Conjure sets a frame, and both
 * switch the host's timer on; Tick then moves that state on until it is idle, runs the remembered
 * key and stops the timer unless that key started something new. The character's column and row in
 * the record count from 1, while cell arguments count from 0.
 */
#include "mainwindow/scene_page_model.h"

#include <cmath>
#include <string>

#include "core/bank_slots.h"
#include "core/ui_text.h"
#include "platform/raster_ops.h"

namespace tamrie {

namespace {

// 39/8 and 29/8 are exact in binary, so eight additions give exactly 39 and 29 and no rounding
// error builds up against the limits in Tick.
constexpr double StepX = 4.875; // 8 sub-steps of a 39-pixel cell
constexpr double StepY = 3.625; // 8 sub-steps of a 29-pixel cell

int Round(double v) { return static_cast<int>(std::lround(v)); }

} // namespace

void DrawSceneItem(TRaster &picture, TIconCode item, int column0, int row0)
{
    const QRect cell = SceneCellRect(column0, row0);
    // Codes count from 1 in steps of 1000 per bank: item 2017 gives k 2016, bank 2, index 16,
    // which is column 1, row 1 of the bank picture's 15-wide grid. An index of 150 or more has no
    // picture and ends in the black fill.
    const int k = item - 1;
    if (k >= 0) {
        const int bank = k / 1000;
        const int index = k % 1000;
        if (bank < SceneBankCount && index < 150 && EnsureBankLoaded(SceneTable, bank)) {
            const TRaster &source = *SceneBanks()[static_cast<size_t>(bank)].Picture;
            BitBlt(picture, cell.x(), cell.y(), cell.width(), cell.height(), source, (index % 15) * SceneCellWidth,
                   (index / 15) * SceneCellHeight, SRCCOPY);
            return;
        }
    }
    PatBlt(picture, cell.x(), cell.y(), cell.width(), cell.height(), BLACKNESS);
}

ShortString SceneHoverHint(const TSceneRecord &scene, int x, int y, bool buildingPage)
{
    if (x < 0 || y < 0 || x >= ScenePictureWidth || y >= ScenePictureHeight)
        return {};
    const TIconCode item = scene.cell(x / SceneCellWidth, y / SceneCellHeight);
    if (item <= 0)
        return ShortString(" ");
    ShortString hint = ShortString("|") + GetUiText(316) + std::string_view(std::to_string(item));
    if (buildingPage)
        hint = hint + " " + GetUiText(319);
    return hint;
}

bool PickSceneItem(TSceneRecord &scene, bool rightButton, int x, int y, TScenePick &pick)
{
    // Integer division rounds towards zero, so x = -5 would give column 0. Negative points must be
    // refused before the cell is worked out.
    if (x < 0 || y < 0)
        return false;
    const int column = x / SceneCellWidth;
    const int row = y / SceneCellHeight;
    if (column >= SceneColumns || row >= SceneRows)
        return false;
    const TIconCode item = scene.cell(column, row);
    if (item <= 0)
        return false;
    // pick is written only after the checks have passed, so a failed press leaves the caller's
    // copy as it was.
    pick.Item = item;
    pick.Column = column;
    pick.Row = row;
    pick.Copy = rightButton;
    if (!rightButton)
        scene.cell(column, row) = EmptySceneCell;
    return true;
}

TSceneDrop DropSceneItem(TSceneRecord &scene, const TScenePick &pick, int x, int y, TSceneToolbarHit hit)
{
    TSceneDrop drop;
    if (pick.Item == EmptySceneCell)
        return drop;
    if (x < 0 || y < 0) {
        drop.Hit = hit;
        // After a button a moved or copied item of the scene goes back where it came from; one
        // from the item window is not placed.
        if (hit != TSceneToolbarHit::None && pick.Row >= 0) {
            // For a move this refills the cell that PickSceneItem emptied. Changed is set so that
            // the caller redraws that cell.
            scene.cell(pick.Column, pick.Row) = pick.Item;
            drop.Changed = true;
            drop.Column = pick.Column;
            drop.Row = pick.Row;
        }
        return drop;
    }
    const int column = x / SceneCellWidth;
    const int row = y / SceneCellHeight;
    if (column >= SceneColumns || row >= SceneRows)
        return drop;
    // Whatever the target cell held is overwritten. Point (80, 60) gives column 2, row 2.
    scene.cell(column, row) = pick.Item;
    drop.Changed = true;
    drop.Column = column;
    drop.Row = row;
    return drop;
}

void CorrectCharacterPlace(TSceneRecord &scene)
{
    if (scene.direction < SceneEast || scene.direction > SceneNorth)
        scene.direction = SceneEast;
    if (scene.column < 1 || scene.column > SceneColumns)
        scene.column = 1;
    if (scene.row < 1 || scene.row > SceneRows)
        scene.row = SceneRows;
}

bool CellInFront(const TSceneRecord &scene, int &column0, int &row0)
{
    // The results are written even when the answer is false: at column 15 facing east column0
    // becomes 15, one past the last cell. Callers must test the answer before using them as
    // indexes.
    column0 = scene.column - 1;
    row0 = scene.row - 1;
    switch (scene.direction) {
    case SceneEast: ++column0; break;
    case SceneSouth: ++row0; break;
    case SceneWest: --column0; break;
    case SceneNorth: --row0; break;
    default: return false;
    }
    return column0 >= 0 && column0 < SceneColumns && row0 >= 0 && row0 < SceneRows;
}

void TConjureModel::Reset()
{
    // The timer is not touched here; if it is running, its next tick finds the model idle and
    // stops it.
    StepOffsetX = StepOffsetY = 0;
    ConjureFrame = 0;
    PendingKey = 0;
}

bool TConjureModel::Request(int key)
{
    if (!Busy())
        return true;
    // There is one slot, so a later key replaces an earlier one.
    PendingKey = key;
    return false;
}

bool TConjureModel::TurnLeft(TSceneRecord &scene, TConjureHost &host)
{
    if (!Request(ConjureKeyLeft))
        return false;
    host.PlaySound(0);
    host.PlaySound(2);
    // Turning left counts the direction down and wraps from east to north; TurnRight counts up and
    // wraps the other way.
    scene.direction = scene.direction <= SceneEast ? SceneNorth : static_cast<int16_t>(scene.direction - 1);
    host.SceneModified();
    DrawCharacter(scene, host);
    return true;
}

bool TConjureModel::TurnRight(TSceneRecord &scene, TConjureHost &host)
{
    if (!Request(ConjureKeyRight))
        return false;
    host.PlaySound(0);
    host.PlaySound(2);
    scene.direction = scene.direction >= SceneNorth ? SceneEast : static_cast<int16_t>(scene.direction + 1);
    host.SceneModified();
    DrawCharacter(scene, host);
    return true;
}

bool TConjureModel::Go(TSceneRecord &scene, TConjureHost &host)
{
    if (!Request(ConjureKeyUp))
        return false;
    // CellInFront refuses an unknown direction and trusts the column and row, so the record is put
    // in range first.
    CorrectCharacterPlace(scene);
    int column = 0, row = 0;
    if (!CellInFront(scene, column, row)) {
        // The edge of the scene is the only thing that stops the character.
        host.PlaySound(0);
        host.PlaySound(4);
        return true;
    }
    // Only the offset changes here. The record keeps the old cell until Tick has finished the
    // step, and the offset makes Busy true so that further commands wait.
    switch (scene.direction) {
    case SceneEast: StepOffsetX = StepX; break;
    case SceneWest: StepOffsetX = -StepX; break;
    case SceneSouth: StepOffsetY = StepY; break;
    default: StepOffsetY = -StepY; break;
    }
    host.EnableTimer(true);
    host.SceneModified();
    return true;
}

bool TConjureModel::Conjure(TSceneRecord &scene, TConjureHost &host)
{
    if (!Request(ConjureKeyDown))
        return false;
    CorrectCharacterPlace(scene);
    int column = 0, row = 0;
    // With no cell ahead nothing starts, but the command still counts as carried out and is not
    // remembered.
    if (!CellInFront(scene, column, row))
        return true;
    ConjureFrame = 1;
    host.EnableTimer(true);
    host.SceneModified();
    return true;
}

void TConjureModel::DrawCharacter(TSceneRecord &scene, TConjureHost &host) const
{
    CorrectCharacterPlace(scene);
    const int column0 = scene.column - 1;
    const int row0 = scene.row - 1;
    // The cell under the character and the one it is entering are painted first, which wipes the
    // glyph of the previous tick before the new one is drawn on top.
    host.DrawCell(column0, row0);
    if (StepOffsetX > 0 && column0 + 1 < SceneColumns)
        host.DrawCell(column0 + 1, row0);
    else if (StepOffsetX < 0 && column0 > 0)
        host.DrawCell(column0 - 1, row0);
    else if (StepOffsetY > 0 && row0 + 1 < SceneRows)
        host.DrawCell(column0, row0 + 1);
    else if (StepOffsetY < 0 && row0 > 0)
        host.DrawCell(column0, row0 - 1);
    // Gives the sub-step from 0 to 8, as a step uses only one axis. An offset of 14.625 gives
    // 14.625 / 39 * 8 = 3 and so pose 1.
    const int k = Round(std::fabs(StepOffsetX) / SceneCellWidth * 8) + Round(std::fabs(StepOffsetY) / SceneCellHeight * 8);
    int pose = 0;
    if (k == 1 || k == 5)
        pose = 2;
    else if (k == 3 || k == 7)
        pose = 1;
    if (ConjureFrame >= 1 && ConjureFrame <= 5)
        pose = 4;
    // The sheet holds five glyphs per direction: direction 3 with pose 2 is glyph 12.
    host.DrawGlyph((scene.direction - 1) * 5 + pose, Round(StepOffsetX) + column0 * SceneCellWidth,
                   Round(StepOffsetY) + row0 * SceneCellHeight);
}

void TConjureModel::Tick(TSceneRecord &scene, TConjureHost &host)
{
    // Drawing comes before the advance, so the first tick shows the offset that Go set.
    DrawCharacter(scene, host);
    if (ConjureFrame == 0) {
        if (StepOffsetX != 0 || StepOffsetY != 0) {
            host.PlaySound(1);
            if (StepOffsetX > 0)
                StepOffsetX += StepX;
            else if (StepOffsetX < 0)
                StepOffsetX -= StepX;
            if (StepOffsetY > 0)
                StepOffsetY += StepY;
            else if (StepOffsetY < 0)
                StepOffsetY -= StepY;
            // The eighth drawing is at 39, exactly over the next cell. The advance after it gives
            // 43.875, passes 40 and turns the offset into a change of column; downwards 29 becomes
            // 32.625 and passes 30.
            if (StepOffsetX > 40) {
                ++scene.column;
                StepOffsetX = 0;
            } else if (StepOffsetX < -40) {
                --scene.column;
                StepOffsetX = 0;
            }
            if (StepOffsetY > 30) {
                ++scene.row;
                StepOffsetY = 0;
            } else if (StepOffsetY < -30) {
                --scene.row;
                StepOffsetY = 0;
            }
            if (StepOffsetX == 0 && StepOffsetY == 0) {
                // The slot is emptied before RunKey, and the offsets are already 0, so the
                // remembered command is carried out at once instead of being stored again.
                const int key = PendingKey;
                PendingKey = 0;
                host.RunKey(key);
            }
        } else {
            host.PlaySound(0);
        }
    } else {
        host.PlaySound(3);
        int column = 0, row = 0;
        const bool inside = CellInFront(scene, column, row);
        // Frames 1 to 8 lay glyphs 31 to 38 over the cell. The item enters the scene at frame 5,
        // so it shows beneath the later glyphs, and frame 9 redraws the bare cell and ends the
        // conjuring.
        if (inside && ConjureFrame == 5)
            scene.cell(column, row) = CurrentConjureItem;
        if (inside)
            host.DrawCell(column, row);
        if (ConjureFrame <= 8) {
            if (inside)
                host.DrawGlyph(30 + ConjureFrame, column * SceneCellWidth, row * SceneCellHeight);
            ++ConjureFrame;
        } else {
            ConjureFrame = 0;
            const int key = PendingKey;
            PendingKey = 0;
            host.RunKey(key);
        }
    }
    // Tested after RunKey: if the remembered key began a new step or conjuring, the timer must
    // keep running.
    if (!Busy()) {
        host.EnableTimer(false);
        host.PlaySound(0);
    }
}

} // namespace tamrie
