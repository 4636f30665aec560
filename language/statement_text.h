// The program-to-text renderer: one statement of the icon program as a line of Polish text,
// where it ends and which of its icons cannot be read; and the editor's entry points over it.
#pragma once

#include <array>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <string>
#include <vector>

#include "core/program_buffer.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

// Which statement shape the renderer is working on.
enum class TRenderState : uint8_t { Command, Repeat, Condition, Bad, Assignment, Stopwatch, Direction, Stack };

struct TStatementTextState {
    // What goes in front of the statement: a repeat count or a transparency prefix.
    ShortString StatementPrefixText;
    // Scratch text of one argument or prefix, shared with the describers.
    ShortString ArgumentText;
    TRenderState RenderState = TRenderState::Command;
    // Set by GetStatementTextAt while it renders the empty fields right after a line split.
    bool AfterRowSplit = false;
    // The prefix goes straight in front of the statement, without " razy " and braces.
    bool DirectPrefix = false;
    // Set when a form wrote the whole result itself; the prefix is then not applied.
    bool ResultWritten = false;
    int32_t SavedScanPos = 0;
    // East, south, west, north (directions 1 to 4).
    std::array<ShortString, 4> CompassNames;
};

inline TStatementTextState &StatementTextState() { return Current<TStatementTextState>(); }

// Renders the statement that begins at `pos` into `text`, leaving ScanPos on the first icon
// after it and FirstBadPos on its last unreadable icon (-1 for none).
void RenderStatementText(int32_t pos, ShortString &text);

// Fills CompassNames from the UI texts.
void LoadCompassNames();
// The compass name of direction 1..4; "???" for any other.
ShortString CompassName(int direction);

// The entry points of the editor. Each keeps the shared token state (TokenCode, TokenClass,
// ScanPos) as it found it, so a hint drawn while a program runs cannot change the run.

// The text of the statement that holds `pos` (the hint line).
void GetStatementTextAt(int32_t pos, ShortString &text);
// The last position of the statement that starts at `pos`, and its faulty icon (or -1).
int32_t CheckStatementAt(int32_t pos, int32_t &badPos);

// While one lives (a paint of the program view makes one), CheckStatementAt answers a statement
// it has checked before from what it found then, as long as nothing a check reads has changed:
// the program's words, the value icons' names, the areas, the program's name, the decimal
// separator and the two options that ask for the check. The pass compares them once, as it
// begins; so a paint checks a statement only after a change, not at every paint.
class TStatementCheckPass {
public:
    TStatementCheckPass();
    ~TStatementCheckPass();
    TStatementCheckPass(const TStatementCheckPass &) = delete;
    TStatementCheckPass &operator=(const TStatementCheckPass &) = delete;
};

struct TStatementCheckMemo {
    int Passes = 0;
    // What the checks remembered were made from, in one string to compare.
    std::string Inputs;
    // Per statement start: its last position (-2: not checked yet) and its FirstBadPos.
    std::vector<int32_t> Last, FirstBad;
    // Statements really checked, not answered from memory: for tests and measurements.
    uint64_t Checks = 0;
};

inline TStatementCheckMemo &StatementCheckMemo() { return Current<TStatementCheckMemo>(); }
// The first and last position of the statement or block around `pos`.
void GetStatementExtent(int32_t &start, int32_t &end, int32_t pos);

// Statement command renderers that the frame and the describers share.

// The count in front of a statement into ArgumentText; true when the times sign followed.
bool RenderRepeatCountText();
void RenderFreezeStatementText(ShortString &text);
void RenderMediaStatementText(ShortString &text, TIconCode head, uint8_t numberKind);
void RenderTextAssignmentText(ShortString &piece);
bool RenderStopwatchStatementText(ShortString &text);
bool RenderTurnToStatementText(ShortString &text);
void RenderStopwatchButtonText(ShortString &text);
void RenderCharacterSetStatementText(ShortString &text);
void RenderCoordinatesStatementText(ShortString &text);
bool RenderTransparencyStatementText(ShortString &text);
void RenderOutputItemsText(uint8_t &format, ShortString &text);

// The character, conjuring and animation statements (token classes TokenStateQuery, TokenItem
// and TokenFlowStatement, and the animated item heads AniIDDef, CmdAniEnd, CmdAniStart);
// `result` gets the text a form writes itself.
void RenderCharacterStatement(ShortString &text, ShortString &result);
void RenderAnimationStatement(ShortString &text);
void RenderAnimatedItemStatement(ShortString &text, ShortString &result);

} // namespace tamrie
