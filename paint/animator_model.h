// The rules of the animator: the sequence its boxes edit, how a typed value is read, limited
// and shown again, the transfer buttons, the cell or pixel unit of each coordinate, and the
// check that no value is to be written for both the start and the end without a block.
#pragma once

#include <QString>
#include <cstdint>

#include "paint/sequence.h"

namespace tamrie {

// The parameter a box edits (its Tag).
enum class TAnimatorParam : int {
    Frame = 0,
    Duration = 1,
    Repetitions = 2,
    StartX = 3,
    StartY = 4,
    StartVisibility = 5,
    StartTrace = 6,
    EndX = 7,
    EndY = 8,
    EndVisibility = 9,
    EndTrace = 10,
    StartPhase = 11,
    EndPhase = 12,
    PlaySteps = 13,
};

// Conflict check masks.
inline constexpr int ConflictVisibility = 1, ConflictTrace = 2, ConflictPhase = 4, ConflictX = 8, ConflictY = 16,
                     ConflictAll = 31;

class TAnimatorModel {
public:
    void Load(const TSequence &sequence);
    const TSequence &Sequence() const { return s_; }
    int CurrentFrame() const { return frame_; }

    // No frame is shown (the window waits for a range to be picked).
    void ClearFrame() { frame_ = -1; }
    // A range picked in the chooser: the current frame is its first item.
    void ChooseRange(int firstItem, int lastItem);

    // Whether a typed character may stand at the start of the box (the minus sign only there,
    // and only for coordinates and the play steps).
    static bool AcceptsMinus(TAnimatorParam param);
    // The committed box text: read, limited and stored; the text the box shows afterwards.
    QString Commit(TAnimatorParam param, const QString &text);
    // The text a box shows for the stored value.
    QString Display(TAnimatorParam param) const;
    // An up-down arrow on the box holding text: the new text.
    QString Step(TAnimatorParam param, const QString &text, bool up);

    void SetTransfer(int bit, bool on);
    bool Transfer(int bit) const { return (s_.Transfer >> bit) & 1u; }
    // Coordinate 0 start X, 1 start Y, 2 end X, 3 end Y: the unit pair's state.
    void SetUnit(int coordinate, bool cells, bool pixels);
    bool InCells(int coordinate) const;

    // Points chosen in the position chooser (pixels): they are no longer empty.
    void SetStartPoint(int x, int y);
    void SetEndPoint(int x, int y);
    // The start and end points for the chooser (-1 for an empty box) and whether each axis of
    // each point is edited in cells: [point][axis].
    int32_t PointValue(int coordinate) const;
    void SnapFlags(bool snap[2][2]) const;

    // The parameters of the mask written for both ends without a block; 0 when none.
    int Conflicts(int mask) const;

private:
    void Store(TAnimatorParam param, int32_t value, bool fromArrow);

    TSequence s_;
    int frame_ = -1;
};

} // namespace tamrie
