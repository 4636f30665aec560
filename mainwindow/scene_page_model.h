// The rules of the Building and Conjuring pages without a window: drawing the scene's cells and
// the character into the two scene pictures, the hint over a cell, picking an item up from the
// scene and dropping it, the Use of a scene chosen for the program, and the character's
// walking, turning and conjuring step by step.
#pragma once

#include <QRect>
#include <cstdint>

#include "core/scene.h"
#include "platform/raster.h"
#include "platform/short_string.h"

namespace tamrie {

inline constexpr int SceneCellWidth = 39;
inline constexpr int SceneCellHeight = 29;
inline constexpr int ScenePictureWidth = SceneColumns * SceneCellWidth;  // 585
inline constexpr int ScenePictureHeight = SceneRows * SceneCellHeight;   // 290

// The 39x29 cell (0-based column and row) of the scene pictures.
inline QRect SceneCellRect(int column0, int row0)
{
    return {column0 * SceneCellWidth, row0 * SceneCellHeight, SceneCellWidth, SceneCellHeight};
}

// Draws an item of the scene banks into a cell; nothing there (0 or less) or a bank that cannot
// be loaded paints it black.
void DrawSceneItem(TRaster &picture, TIconCode item, int column0, int row0);

// The hint over a point of a scene picture: "" outside, " " over an empty cell, else "|" + the
// item word and code, with the mouse text on the Building page.
ShortString SceneHoverHint(const TSceneRecord &scene, int x, int y, bool buildingPage);

// The item being dragged on the Building page and where it came from.
struct TScenePick {
    TIconCode Item = EmptySceneCell;
    int Column = -1;
    int Row = -1; // -1: it came from the item window
    bool Copy = false;
};

// A press on the Building picture: the item under it is picked up (moved out of its cell with
// the left button, copied with the right one). False, and nothing changed, outside the grid or
// on an empty cell.
bool PickSceneItem(TSceneRecord &scene, bool rightButton, int x, int y, TScenePick &pick);

// Where a drop outside the scene picture landed.
enum class TSceneToolbarHit { None, DrawButton, ItemsButton, HelpButton };

struct TSceneDrop {
    bool Changed = false;         // a cell changed: the scene is modified
    int Column = -1, Row = -1;    // the cell that changed
    TSceneToolbarHit Hit = TSceneToolbarHit::None;
};

// The drop of a picked item at a point of the Building picture (negative coordinates lie on the
// toolbar, where `hit` tells which button the point is over). A moved item dropped nowhere is
// gone; one dropped on a button goes back to its cell.
TSceneDrop DropSceneItem(TSceneRecord &scene, const TScenePick &pick, int x, int y, TSceneToolbarHit hit);

// The character's place and direction as drawing needs them: a direction outside 1-4 becomes
// east, a column outside 1-15 the first one and a row outside 1-10 the last one.
void CorrectCharacterPlace(TSceneRecord &scene);

// The cell in front of the character (0-based); false when it lies outside the grid.
bool CellInFront(const TSceneRecord &scene, int &column0, int &row0);

// What the Conjuring page's character does between ticks of its 55 ms timer.
class TConjureHost {
public:
    virtual ~TConjureHost() = default;
    // 0 stop, 1 step, 2 turn, 3 conjure, 4 blocked.
    virtual void PlaySound(int sound) = 0;
    virtual void SceneModified() = 0;
    // The scene's own picture of a cell (in both scene pictures).
    virtual void DrawCell(int column0, int row0) = 0;
    // A glyph of the character sheet at a pixel of the Conjuring picture.
    virtual void DrawGlyph(int glyph, int x, int y) = 0;
    virtual void EnableTimer(bool on) = 0;
    // A key (Windows key code) asked for while the character was busy, carried out now.
    virtual void RunKey(int key) = 0;
};

// Windows key codes of the commands, as a busy character remembers them.
inline constexpr int ConjureKeyEnter = 13;
inline constexpr int ConjureKeyLeft = 37;
inline constexpr int ConjureKeyUp = 38;
inline constexpr int ConjureKeyRight = 39;
inline constexpr int ConjureKeyDown = 40;

struct TConjureModel {
    double StepOffsetX = 0;
    double StepOffsetY = 0;
    int ConjureFrame = 0;
    int PendingKey = 0;
    TIconCode CurrentConjureItem = EmptySceneCell;

    bool Busy() const { return StepOffsetX != 0 || StepOffsetY != 0 || ConjureFrame != 0; }
    // Idle again (the current item stays).
    void Reset();

    // Each returns true when it was carried out now; a busy character only remembers the key.
    bool TurnLeft(TSceneRecord &scene, TConjureHost &host);
    bool TurnRight(TSceneRecord &scene, TConjureHost &host);
    bool Go(TSceneRecord &scene, TConjureHost &host);
    bool Conjure(TSceneRecord &scene, TConjureHost &host);
    // Remembers the key when busy; true when the caller may carry the command out.
    bool Request(int key);

    void DrawCharacter(TSceneRecord &scene, TConjureHost &host) const;
    void Tick(TSceneRecord &scene, TConjureHost &host);
};

} // namespace tamrie
