/*
 * Translates between an animation definition in the program's code cells and a TSequence, in both
 * directions. Reading walks the cells with the shared token scanner, gathers the values of each
 * end in a TPart and merges them into the sequence, whose Transfer bits tell which values were
 * given. Writing turns those bits back into commands, in an order the reader accepts. An edited
 * sequence then either replaces the old cells, with an undo record, or waits in the insert buffer.
 * Reading a preset also depends on the definitions read before it, through the shared preset
 * state.
 */
#include "editor/animation_definition.h"

#include <cctype>
#include <string>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/interfaces/editor_state.h"
#include "core/token_state.h"
#include "language/scanner.h"
#include "core/interfaces/editor_services.h"
#include "core/program_file.h"
#include "core/text_table.h"
#include "editor/code_pattern.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "runtime/picture_options.h"

namespace tamrie {

namespace {

// Given bits of the start; the end's are these shifted by EndShift.
constexpr uint32_t ItemsBit = 0x1, TimeBit = 0x2, RepetitionsBit = 0x4, StyleBit = 0x8, TransparencyBit = 0x10,
                   PlayBit = 0x20, StartBlockBit = 0x40, VisibilityBit = 0x80, TrailBit = 0x100, PhaseBit = 0x200,
                   XBit = 0x400, YBit = 0x800, EndBlockBit = 0x1000;
// Only the per-end bits, VisibilityBit to YBit, are shifted: 0x80 becomes 0x2000 and 0x800 becomes
// 0x20000, which lands just above EndBlockBit, so the two ends never share a bit.
constexpr int EndShift = 6;

// The values of one end of the animation, with the part's given bits in start positions.
struct TPart {
    // -1 stands for no value; WritePart leaves out negative ones even when their bit is set.
    int32_t Visibility = -1, Trail = -1, Phase = -1;
    // Index 0 is x and index 1 is y, here and in Cells.
    int32_t Point[2] = {0, 0};
    uint8_t Cells[2] = {0, 0};
    uint32_t Given = 0;
};

// Overwrites all values of the chosen end but only adds bits to Transfer and clears bits in
// EmptyCoordinates, so the caller must have set those two to 0 and 15 first.
void StorePart(const TPart &part, bool end, TSequence &s)
{
    // The sequence holds pixels even for coordinates given in cells, with a cell 39 wide and 29
    // high: column 3 is stored as 117. The InCells flag lets WritePart divide it back.
    const int32_t x = part.Cells[0] ? part.Point[0] * 39 : part.Point[0];
    const int32_t y = part.Cells[1] ? part.Point[1] * 29 : part.Point[1];
    (end ? s.EndVisibility : s.StartVisibility) = part.Visibility;
    (end ? s.EndTrace : s.StartTrace) = part.Trail;
    (end ? s.EndPhase : s.StartPhase) = part.Phase;
    (end ? s.EndX : s.StartX) = x;
    (end ? s.EndY : s.StartY) = y;
    (end ? s.EndXInCells : s.StartXInCells) = part.Cells[0] != 0;
    (end ? s.EndYInCells : s.StartYInCells) = part.Cells[1] != 0;
    // EmptyCoordinates has one bit a coordinate: 1 start x, 2 start y, 4 end x, 8 end y. An end
    // with both given turns 15 into 3.
    const uint8_t emptyX = end ? 4 : 1, emptyY = end ? 8 : 2;
    if (part.Given & XBit)
        s.EmptyCoordinates &= static_cast<uint8_t>(~emptyX);
    if (part.Given & YBit)
        s.EmptyCoordinates &= static_cast<uint8_t>(~emptyY);
    s.Transfer |= end ? part.Given << EndShift : part.Given;
}

// The scan's result is ignored: value already holds the default, so a scan that stores nothing
// yields it.
int32_t Number(int32_t defaultValue)
{
    int32_t value = defaultValue;
    ScanConstantNumber(value, defaultValue);
    return value;
}

} // namespace

// Returns false, with d untouched, when the cell at index is no definition. Otherwise it moves the
// shared scan position through the commands and puts it back before returning true.
bool ReadAnimationDefinition(int32_t index, TAnimationDefinition &d)
{
    const TProgramBuffer &p = ProgramBuffer();
    if ((p.at(index) & CodeMask) != AniIDDef)
        return false;
    TTokenState &ts = TokenState();
    const int32_t savedPos = ts.ScanPos;
    ts.ScanPos = index + 1;
    ScanIcon();
    int32_t number = 1;
    // -1 doubles as the mark for "no constant", so a definition numbered by an expression, or by
    // -1 itself, is taken as number 1.
    if (ScanConstantNumber(number, -1) != 0 || number == -1) {
        number = 1;
        ScanValueArgument();
    }
    d.Number = number;

    TSequence s;
    s.Transfer = 0;
    s.EmptyCoordinates = 15;
    // Values go where target points: to local until a start or end marker is met, then to that
    // marker's part. Which end local belongs to is only known after the loop.
    TPart start, end, local;
    TPart *target = &local;
    bool startGiven = false, endGiven = false, firstItem = true;
    ScanIcon();
    ScanAccept(BlockOpen);
    d.First = ts.ScanPos;
    // If no command follows, Last stays First - 1, a range of length 0, which ApplySequenceResult
    // does not treat as replaceable.
    int32_t last = ts.ScanPos - 1;
    for (;;) {
        ScanIcon();
        const int32_t before = ts.ScanPos;
        const TIconCode code = ts.TokenCode & CodeMask;
        if (before >= p.count)
            break;
        bool stop = false;
        // Item codes count from 1 within a bank of 1000: code 2006 is item 5 of bank 2.
        if (code > 0 && code < CommandCodeBase) {
            // The first item is set once and the last one by every item code, so a single item is
            // both.
            if (firstItem)
                s.FirstItem = (code - 1) % 1000;
            firstItem = false;
            s.LastItem = (code - 1) % 1000;
            d.Bank = code / 1000;
            s.Transfer |= ItemsBit;
            ScanNext();
        } else if (code == CmdAniTime) {
            ScanNext();
            // A time command without a number keeps -1, which SequenceCommands writes back as the
            // bare command.
            s.Duration = Number(-1);
            s.Transfer |= TimeBit;
        } else if (code == CmdAniNumber) {
            ScanNext();
            s.Repetitions = Number(1);
            s.Transfer |= RepetitionsBit;
        } else if (code == CmdAniStyle) {
            ScanNext();
            // The bare command means on and only an explicit 0 means off; transparency works the
            // same way.
            s.PingPong = Number(1) != 0;
            s.Transfer |= StyleBit;
        } else if (code == CmdTransparent) {
            ScanNext();
            s.Transparent = Number(1) != 0;
            s.Transfer |= TransparencyBit;
        } else if (code == CmdAniStart || code == CmdAniEnd) {
            ScanNext();
            const bool isEnd = code == CmdAniEnd;
            (isEnd ? endGiven : startGiven) = true;
            s.Transfer |= isEnd ? EndBlockBit : StartBlockBit;
            target = isEnd ? &end : &start;
        } else if (code == CmdAniVisibility) {
            ScanNext();
            target->Visibility = Number(9);
            target->Given |= VisibilityBit;
        } else if (code == CmdAniTrail) {
            ScanNext();
            target->Trail = Number(0);
            target->Given |= TrailBit;
        } else if (code == CmdAniPhase) {
            ScanNext();
            target->Phase = Number(0);
            target->Given |= PhaseBit;
        } else if (code == CellX || code == CellY || code == PixelX || code == PixelY || code == PixelsPrefix ||
                   code == CellsPrefix) {
            int32_t mask = 0;
            uint8_t axes = 0;
            ScanCoordinateModifiers(target->Point, target->Cells, mask, false, axes);
            // Only the axis bits of the scanner's mask may enter Given; other bits would be taken
            // for different values once merged into Transfer.
            target->Given |= static_cast<uint32_t>(mask) & (XBit | YBit);
        } else if (code == CmdAniPlay) {
            ScanNext();
            s.Transfer |= PlayBit;
            // The sign may come as an operator of its own or within the constant. Both end as
            // Backwards with a positive count: a constant -5 gives 5 steps backwards.
            if (ScanAccept(MinusOp))
                s.Backwards = true;
            int32_t steps = -1;
            if (ScanConstantNumber(steps, -1) != 0 || steps == -1) {
                steps = -1;
            } else if (steps < 0) {
                s.Backwards = true;
                steps = -steps;
            }
            s.PlaySteps = steps;
            // Play closes the definition: it still counts towards Last, but nothing after it is
            // read.
            stop = true;
        } else if (code == LineSplit || IsCommentCode(code)) {
            // Line splits and comments do not end the definition, and they count towards Last.
            ScanNext();
        } else {
            break;
        }
        // A branch that consumed nothing would meet the same code again and loop for ever.
        if (ts.ScanPos == before)
            break;
        last = ts.ScanPos - 1;
        if (stop)
            break;
    }
    d.Last = last;
    // With one marker, the unmarked values belong to the other end: x 10, end marker, x 50 moves
    // from 10 to 50. With both markers the unmarked values are dropped, and with none they
    // describe the start only.
    if (startGiven && !endGiven) {
        StorePart(start, false, s);
        StorePart(local, true, s);
    } else if (!startGiven && endGiven) {
        StorePart(local, false, s);
        StorePart(end, true, s);
    } else if (startGiven) {
        StorePart(start, false, s);
        StorePart(end, true, s);
    } else {
        StorePart(local, false, s);
    }
    d.Preset = s;
    ts.ScanPos = savedPos;
    return true;
}

// A definition without items takes over those of the previous one read, if it has the same number,
// so the order of calls matters. Only one number is remembered: after reading 3, 4 and 3 again,
// the last gets bank and items 0 unless it names its own.
bool ReadAnimationPreset(int32_t index, TAnimationDefinition &d)
{
    if (!ReadAnimationDefinition(index, d))
        return false;
    TAnimationPresetState &memory = AnimationPresetState();
    if (d.Number != memory.Number) {
        memory.Number = d.Number;
        memory.Bank = memory.FirstItem = memory.LastItem = 0;
    }
    if (d.Preset.Transfer & ItemsBit) {
        memory.Bank = d.Bank;
        memory.FirstItem = d.Preset.FirstItem;
        memory.LastItem = d.Preset.LastItem;
    } else {
        d.Bank = memory.Bank;
        d.Preset.FirstItem = memory.FirstItem;
        d.Preset.LastItem = memory.LastItem;
    }
    return true;
}

namespace {

// One end's commands; the other end's values stand in where fallBack is given and this one has none.
void WritePart(std::vector<TIconCode> &out, const TSequence &s, bool end, const TSequence *fallBack)
{
    const uint32_t t = s.Transfer;
    struct TValue {
        bool Present = false;
        int32_t Value = -1;
        bool Cells = false;
    };
    auto coordinate = [&](bool atEnd, bool y) {
        TValue v;
        const uint32_t bit = y ? YBit : XBit;
        const uint8_t empty = static_cast<uint8_t>((y ? 2 : 1) << (atEnd ? 2 : 0));
        // A coordinate counts only when its Transfer bit is set and its empty bit is clear; the
        // empty bits are laid out as in StorePart.
        v.Present = (t & (bit << (atEnd ? EndShift : 0))) && !(s.EmptyCoordinates & empty);
        v.Value = atEnd ? (y ? s.EndY : s.EndX) : (y ? s.StartY : s.StartX);
        v.Cells = atEnd ? (y ? s.EndYInCells : s.EndXInCells) : (y ? s.StartYInCells : s.StartXInCells);
        return v;
    };
    auto scalar = [&](bool atEnd, uint32_t bit, int32_t startValue, int32_t endValue) {
        TValue v;
        v.Value = atEnd ? endValue : startValue;
        v.Present = (t & (bit << (atEnd ? EndShift : 0))) && v.Value >= 0;
        return v;
    };
    // Each value is chosen separately, so x may come from one end and y from the other. fallBack
    // merely switches this on; the values are read from s.
    auto pick = [&](auto make) {
        TValue v = make(end);
        if (!v.Present && fallBack)
            v = make(!end);
        return v;
    };
    const TValue x = pick([&](bool e) { return coordinate(e, false); });
    const TValue y = pick([&](bool e) { return coordinate(e, true); });
    if (x.Present) {
        out.push_back(x.Cells ? CellX : PixelX);
        // The division drops any remainder: 117 and 120 pixels both become column 3.
        out.push_back(NewNumberLiteral(x.Cells ? x.Value / 39 : x.Value));
    }
    if (y.Present) {
        out.push_back(y.Cells ? CellY : PixelY);
        out.push_back(NewNumberLiteral(y.Cells ? y.Value / 29 : y.Value));
    }
    const TValue vis = pick([&](bool e) { return scalar(e, VisibilityBit, s.StartVisibility, s.EndVisibility); });
    const TValue trail = pick([&](bool e) { return scalar(e, TrailBit, s.StartTrace, s.EndTrace); });
    const TValue phase = pick([&](bool e) { return scalar(e, PhaseBit, s.StartPhase, s.EndPhase); });
    if (vis.Present) {
        out.push_back(CmdAniVisibility);
        out.push_back(NewNumberLiteral(vis.Value));
    }
    if (trail.Present) {
        out.push_back(CmdAniTrail);
        out.push_back(NewNumberLiteral(trail.Value));
    }
    if (phase.Present) {
        out.push_back(CmdAniPhase);
        out.push_back(NewNumberLiteral(phase.Value));
    }
}

} // namespace

// The number literals made here take entries in the text table, so a caller that discards the
// result must delete them, as ApplySequenceResult does on refusal.
std::vector<TIconCode> SequenceCommands(const TSequence &s, int32_t bank, bool withDefinition)
{
    std::vector<TIconCode> out;
    const uint32_t t = s.Transfer;
    if (withDefinition)
        out.push_back(AniIDDef);
    // The added 1 keeps item 0 of bank 0 from becoming code 0, which the reader does not accept as
    // an item. Both items are written whether or not ItemsBit is set.
    out.push_back(bank * 1000 + s.FirstItem + 1);
    out.push_back(bank * 1000 + s.LastItem + 1);
    if (t & TimeBit) {
        out.push_back(CmdAniTime);
        if (s.Duration >= 0)
            out.push_back(NewNumberLiteral(s.Duration));
    }
    if (t & StyleBit) {
        out.push_back(CmdAniStyle);
        if (!s.PingPong)
            out.push_back(ConstantIconCode(0));
    }
    if ((t & RepetitionsBit) && s.Repetitions >= 0) {
        out.push_back(CmdAniNumber);
        out.push_back(NewNumberLiteral(s.Repetitions));
    }
    const bool startBlock = t & StartBlockBit, endBlock = t & EndBlockBit;
    // Values before the first marker place the item at once. With one block the start values
    // come first and the end marker leads to the end values, whichever block it is: so the item
    // stands at its start at once and moves to its end, as the animator showed it (written the
    // other way round, with the start marker, a run leaves the item at its start).
    if (startBlock && endBlock) {
        out.push_back(CmdAniStart);
        WritePart(out, s, false, nullptr);
        out.push_back(CmdAniEnd);
        WritePart(out, s, true, nullptr);
    } else if (startBlock || endBlock) {
        WritePart(out, s, false, nullptr);
        out.push_back(CmdAniEnd);
        WritePart(out, s, true, nullptr);
    } else {
        WritePart(out, s, false, &s);
    }
    if (t & TransparencyBit) {
        out.push_back(CmdTransparent);
        if (!s.Transparent)
            out.push_back(ConstantIconCode(0));
    }
    // Play must come last, because ReadAnimationDefinition stops after it.
    if (t & PlayBit) {
        out.push_back(CmdAniPlay);
        if (s.Backwards)
            out.push_back(MinusOp);
        if (s.PlaySteps >= 0)
            out.push_back(NewNumberLiteral(s.PlaySteps));
    }
    return out;
}

// Replaces the cells first to last when that range is usable; otherwise it leaves a whole new
// definition in the insert buffer and the program unchanged. Refused means the result would not
// fit, and neither program nor buffer has been touched.
TSequenceResult ApplySequenceResult(const ShortString &fileName, const TSequence &sequence, int32_t first,
                                    int32_t last)
{
    TProgramBuffer &p = ProgramBuffer();
    const int32_t length = last - first + 1;
    // The length limit is there because the old cells must fit into one TCodePattern for undo.
    const bool replace = first >= 0 && length > 0 && last < p.count && length <= MaxPatternCodes;
    // A replacement leaves out the definition code, since the range is expected to start behind
    // the existing one.
    const std::vector<TIconCode> cells = SequenceCommands(sequence, SequenceBankOfFile(fileName), !replace);
    const int32_t n = static_cast<int32_t>(cells.size());
    // Checked before anything is deleted: a refused insertion would lose the old statement.
    if (p.count - (replace ? length : 0) + n > MaxProgramWords) {
        // The number literals made for the commands would stay in the text table for nothing.
        for (TIconCode c : cells)
            if (IsLiteralCode(c))
                TextTableDelete(TextKeyOf(c));
        return TSequenceResult::Refused;
    }
    InsertBufferFree();
    for (TIconCode c : cells)
        InsertBufferAppend(c);
    DragRecord().ImageWord = AniIDDef;
    if (!replace)
        return TSequenceResult::Prepared;
    // The old cells must be copied before DeleteCells removes them; undo has no other source for
    // them.
    TCodePattern old;
    old.Count = length;
    std::copy(p.words.begin() + first, p.words.begin() + last + 1, old.Codes.begin());
    DeleteCells(first, length, false);
    const int32_t inserted = InsertBufferIntoProgram(first);
    InsertBufferFree();
    TProgramEditState &s = ProgramEditState();
    s.UndeleteCount = 0;
    s.UninsertCount = 0;
    TUndoNode *node = s.Undo.PushReplacement(old, inserted);
    // The undo node needs both the inserted count and the position, so that the replacement can be
    // found again.
    tUndo::AddReplacementPosition(node, first);
    SetProgramModified(true);
    RecomputeProgramLayout();
    EditorServices().RepaintProgramView();
    return TSequenceResult::Replaced;
}

// The bank comes from the extension: two digits after its first letter give 0 to 99, and a C as
// that letter adds 100. So .A12 is bank 12, .C05 is 105, and .A1X is 0.
int32_t SequenceBankOfFile(const ShortString &fileName)
{
    const std::string name(fileName.view());
    const size_t dot = name.find_last_of('.');
    // Requiring the dot and exactly three characters also keeps ext[1] to ext[3] within the
    // string.
    if (dot == std::string::npos || name.size() - dot != 4)
        return 0;
    const std::string ext = name.substr(dot);
    int32_t bank = 0;
    if (std::isdigit(static_cast<unsigned char>(ext[2])) && std::isdigit(static_cast<unsigned char>(ext[3])))
        bank = (ext[2] - '0') * 10 + (ext[3] - '0');
    if (ext[1] == 'C' || ext[1] == 'c')
        bank += 100;
    return bank;
}

} // namespace tamrie
