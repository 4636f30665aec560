/*
 * Turns typed text and arrow clicks into limited values of a sequence, and the stored values back
 * into box text. Commit and Step read a number, pass it through Store, which applies the limits,
 * and answer with Display, so the box shows what was really kept. An unset value is -1, except for
 * coordinates: they may be negative, so each has a bit in EmptyCoordinates instead. Coordinates
 * are held in pixels whatever their unit, which matters only on reading and showing. The current
 * frame is held as an item number beside the sequence, not in it.
 */
#include "paint/animator_model.h"

#include <algorithm>

namespace tamrie {

namespace {

using P = TAnimatorParam;

bool IsCoordinate(P p) { return p == P::StartX || p == P::StartY || p == P::EndX || p == P::EndY; }

// Whatever is not one of the first three comes out as 3, so a caller has to rule out the other
// parameters first.
int CoordinateIndex(P p) { return p == P::StartX ? 0 : p == P::StartY ? 1 : p == P::EndX ? 2 : 3; }

// The Transfer bit of each coordinate.
constexpr int CoordinateBit[4] = {10, 11, 16, 17};

// The value an arrow starts from when its box holds no number: up on an empty Duration gives 1000
// + 100 = 1100.
int32_t Default(P p)
{
    switch (p) {
    case P::Duration: return 1000;
    case P::Repetitions:
    case P::PlaySteps: return 1;
    case P::StartVisibility:
    case P::EndVisibility: return 9;
    case P::Frame: return -1;
    default: return 0;
    }
}

} // namespace

void TAnimatorModel::Load(const TSequence &sequence)
{
    s_ = sequence;
    frame_ = s_.FirstItem;
}

void TAnimatorModel::ChooseRange(int firstItem, int lastItem)
{
    // Each end is limited on its own and the two are not sorted, so the first item may lie above
    // the last.
    s_.FirstItem = std::clamp(firstItem, 0, 149);
    s_.LastItem = std::clamp(lastItem, 0, 149);
    frame_ = s_.FirstItem;
}

bool TAnimatorModel::AcceptsMinus(TAnimatorParam p) { return IsCoordinate(p) || p == P::PlaySteps; }

bool TAnimatorModel::InCells(int c) const
{
    switch (c) {
    case 0: return s_.StartXInCells;
    case 1: return s_.StartYInCells;
    case 2: return s_.EndXInCells;
    default: return s_.EndYInCells;
    }
}

// c must be 0 to 3, as it indexes CoordinateBit. With neither unit chosen the transfer bit goes
// off and the coordinate counts as pixels. The stored pixels stay as they are; only their display
// changes.
void TAnimatorModel::SetUnit(int c, bool cells, bool pixels)
{
    bool &flag = c == 0 ? s_.StartXInCells : c == 1 ? s_.StartYInCells : c == 2 ? s_.EndXInCells : s_.EndYInCells;
    flag = cells;
    SetTransfer(CoordinateBit[c], cells || pixels);
}

void TAnimatorModel::SetTransfer(int bit, bool on)
{
    if (bit < 0 || bit > 17)
        return;
    if (on)
        s_.Transfer |= 1u << bit;
    else
        s_.Transfer &= ~(1u << bit);
}

QString TAnimatorModel::Commit(TAnimatorParam p, const QString &raw)
{
    const QString text = raw.trimmed();
    bool ok = false;
    const int32_t number = text.toInt(&ok);
    if (IsCoordinate(p)) {
        const uint8_t bit = static_cast<uint8_t>(1u << CoordinateIndex(p));
        if (text.isEmpty() || !ok) {
            // The old number stays in its field; the bit alone makes the box empty, so readers
            // must test it before the value.
            s_.EmptyCoordinates |= bit;
            return QString();
        }
        s_.EmptyCoordinates &= static_cast<uint8_t>(~bit);
        Store(p, number, false);
        return Display(p);
    }
    if (p == P::PlaySteps) {
        if (text.isEmpty() || text == QLatin1String("-") || !ok) {
            // A lone minus is a valid entry: play backwards with the number of steps left open.
            // Display then gives "-" again.
            s_.PlaySteps = -1;
            s_.Backwards = text == QLatin1String("-");
            return Display(p);
        }
        s_.Backwards = number < 0;
        Store(p, std::abs(number), false);
        return Display(p);
    }
    Store(p, ok ? number : -1, false);
    return Display(p);
}

QString TAnimatorModel::Step(TAnimatorParam p, const QString &text, bool up)
{
    const int increment = p == P::Duration ? 100 : 1;
    bool ok = false;
    int32_t n = text.trimmed().toInt(&ok);
    // The division drops the part below a full increment before stepping: a Duration of 250
    // becomes 200, so up gives 300 and down gives 100.
    if (!ok)
        n = Default(p);
    else
        n = n / increment * increment;
    n += up ? increment : -increment;
    if (IsCoordinate(p)) {
        s_.EmptyCoordinates &= static_cast<uint8_t>(~(1u << CoordinateIndex(p)));
        Store(p, n, true);
        return Display(p);
    }
    if (p == P::PlaySteps) {
        // The sign lives in Backwards and the field holds the size, so down from 0 gives -1, kept
        // as 1 step backwards.
        s_.Backwards = n < 0;
        Store(p, std::abs(n), true);
        return Display(p);
    }
    Store(p, n, true);
    return Display(p);
}

void TAnimatorModel::Store(TAnimatorParam p, int32_t v, bool fromArrow)
{
    // A typed 0 is raised to 1, but an arrow that reaches 0 empties the box: Duration 100 stepped
    // down becomes -1.
    auto count = [&](int32_t &field) { field = v < 0 || (fromArrow && v < 1) ? -1 : std::clamp(v, 1, 99999); };
    auto level = [&](int32_t &field) { field = v < 0 ? -1 : std::clamp(v, 0, 9); };
    auto phase = [&](int32_t &field) { field = v < 0 ? -1 : std::clamp(v, 0, 99999); };
    // v is in the box's unit and the field in pixels. Limiting before multiplying keeps the
    // product in range: 99999 / 39 = 2564 cells, at most 99996 pixels.
    auto coordinate = [&](int32_t &field, bool cells, int cell) {
        const int32_t limit = cells ? 99999 / cell : 99999;
        field = std::clamp(v, -limit, limit) * (cells ? cell : 1);
    };
    switch (p) {
    case P::Frame: {
        // Counted as for an ascending range: a range picked downwards reaches only its ends.
        int32_t item = s_.FirstItem + v - 1;
        // Stepping past an end wraps round. In the range 20 to 24, frame 6 is item 25 and goes to
        // 20, while frame 0 is item 19 and goes to 24. An emptied box arrives as -1 and so also
        // selects the last item.
        if (item < s_.FirstItem)
            item = s_.LastItem;
        else if (item > s_.LastItem)
            item = s_.FirstItem;
        frame_ = item;
        break;
    }
    case P::Duration: count(s_.Duration); break;
    case P::Repetitions: count(s_.Repetitions); break;
    case P::StartVisibility: level(s_.StartVisibility); break;
    case P::StartTrace: level(s_.StartTrace); break;
    case P::EndVisibility: level(s_.EndVisibility); break;
    case P::EndTrace: level(s_.EndTrace); break;
    case P::StartPhase: phase(s_.StartPhase); break;
    case P::EndPhase: phase(s_.EndPhase); break;
    case P::StartX: coordinate(s_.StartX, s_.StartXInCells, 39); break;
    case P::StartY: coordinate(s_.StartY, s_.StartYInCells, 29); break;
    case P::EndX: coordinate(s_.EndX, s_.EndXInCells, 39); break;
    case P::EndY: coordinate(s_.EndY, s_.EndYInCells, 29); break;
    case P::PlaySteps: s_.PlaySteps = v < 0 ? -1 : std::clamp(v, 0, 99999); break;
    }
}

QString TAnimatorModel::Display(TAnimatorParam p) const
{
    auto value = [](int32_t v) { return v < 0 ? QString() : QString::number(v); };
    switch (p) {
    case P::Frame: return frame_ < 0 ? QString() : QString::number(frame_ - s_.FirstItem + 1);
    case P::Duration: return value(s_.Duration);
    case P::Repetitions: return value(s_.Repetitions);
    case P::StartVisibility: return value(s_.StartVisibility);
    case P::StartTrace: return value(s_.StartTrace);
    case P::EndVisibility: return value(s_.EndVisibility);
    case P::EndTrace: return value(s_.EndTrace);
    case P::StartPhase: return value(s_.StartPhase);
    case P::EndPhase: return value(s_.EndPhase);
    case P::PlaySteps:
        return (s_.Backwards ? QStringLiteral("-") : QString()) + value(s_.PlaySteps);
    default: break;
    }
    const int c = CoordinateIndex(p);
    if (s_.EmptyCoordinates & (1u << c))
        return QString();
    const int32_t v = c == 0 ? s_.StartX : c == 1 ? s_.StartY : c == 2 ? s_.EndX : s_.EndY;
    const int cell = c % 2 == 0 ? 39 : 29;
    // A position inside a cell is rounded towards zero: 100 pixels across shows as 2, and
    // committing that 2 stores 78.
    return QString::number(InCells(c) ? v / cell : v);
}

void TAnimatorModel::SetStartPoint(int x, int y)
{
    s_.EmptyCoordinates &= static_cast<uint8_t>(~3u);
    // Store multiplies by the cell size when the unit is cells, so the pixels are divided first; x
    // = 100 ends up as 78, the cell's left edge.
    Store(P::StartX, s_.StartXInCells ? x / 39 : x, false);
    Store(P::StartY, s_.StartYInCells ? y / 29 : y, false);
}

void TAnimatorModel::SetEndPoint(int x, int y)
{
    s_.EmptyCoordinates &= static_cast<uint8_t>(~12u);
    Store(P::EndX, s_.EndXInCells ? x / 39 : x, false);
    Store(P::EndY, s_.EndYInCells ? y / 29 : y, false);
}

int32_t TAnimatorModel::PointValue(int c) const
{
    if (s_.EmptyCoordinates & (1u << c))
        return -1;
    return c == 0 ? s_.StartX : c == 1 ? s_.StartY : c == 2 ? s_.EndX : s_.EndY;
}

void TAnimatorModel::SnapFlags(bool snap[2][2]) const
{
    for (int c = 0; c < 4; ++c)
        snap[c / 2][c % 2] = InCells(c);
}

int TAnimatorModel::Conflicts(int mask) const
{
    // Either of these bits lifts the check for all five pairs at once.
    if (Transfer(6) || Transfer(12))
        return 0;
    // Start and end transfer bits of visibility, trace, phase, X and Y.
    constexpr int pairs[5][2] = {{7, 13}, {8, 14}, {9, 15}, {10, 16}, {11, 17}};
    int result = 0;
    for (int i = 0; i < 5; ++i)
        if ((mask & (1 << i)) && Transfer(pairs[i][0]) && Transfer(pairs[i][1]))
            result |= 1 << i;
    return result;
}

} // namespace tamrie
