// The control structure of a running program has no compiled form: blocks, counted repeats,
// loops and helper calls are kept on two stacks while the interpreter walks the icons. The
// repeat stack holds one entry per open block or loop, the call stack one frame per helper
// call. Both live in TBlockState, reached through BlockState().
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/program_buffer.h"
#include "platform/state.h"

namespace tamrie {

struct TVariableBlock;
struct TParameterLink;

inline constexpr int32_t MaxRepeatDepth = 1000;
inline constexpr int32_t MaxCallDepth = 2500;
// Helpers called for a value run in nested event loops, each a stretch of the machine stack;
// past this nesting the call is refused with the call-depth error instead of overflowing it.
inline constexpr int32_t MaxValueCallNesting = 64;

// The kind of a repeat entry.
enum TRepeatKind : uint8_t {
    RepeatCountedBlock = 0,
    RepeatSingleOrLoop = 1, // counted single statement, while or infinity loop
    RepeatIfBlock = 2,      // block after an if, runs once
    RepeatForLoop = 3,
    RepeatPlainBlock = 4, // may end with a do-while condition
};

struct TCallFrame {
    // RunPos after the call statement and its arguments, and the caller's RunItemsLeft.
    int32_t ReturnPos = 0;
    int32_t ItemsLeft = 0;
    // RepeatDepth at the call: repeat entries above it belong to the helper.
    int32_t RepeatDepth = 0;
    // The caller's StatementRepeatState.
    uint8_t RepeatState = 0;
    // The word at ReturnPos as the reader's inline reading classifies it, where the call's kept
    // form knew it (its class, 0xff where the return reads it, and its code): the return of a
    // call statement reads no word.
    uint8_t ReturnClass = 0xff;
    // The helper's local variables and its parameter links, made by BindHelperArguments and
    // freed by FreeHelperVariables.
    TVariableBlock *Locals = nullptr;
    TParameterLink *ParameterLinks = nullptr;
    // 0 a call statement, non-zero a helper called for a value.
    uint8_t CallKind = 0;
    TIconCode ReturnCode = 0;
};

struct TBlockState {
    // The repeat stack as parallel tables; entries 0 .. RepeatDepth-1 are in use.
    int32_t RepeatDepth = 0;
    std::array<int32_t, MaxRepeatDepth> RepeatCount{};
    std::array<int32_t, MaxRepeatDepth> RepeatSavedPos{};
    std::array<int32_t, MaxRepeatDepth> RepeatSavedItemsLeft{};
    std::array<uint8_t, MaxRepeatDepth> RepeatKind{};
    // The word at an entry's saved position as the reader's inline reading classifies it (code and
    // class), where the entry's push knew it from a kept form: the jump back to it reads no word.
    // Class RepeatWordUnknown where the jump back reads it.
    std::array<TIconCode, MaxRepeatDepth> RepeatSavedCode{};
    std::array<uint8_t, MaxRepeatDepth> RepeatSavedClass{};

    // Frames 0 .. CallDepth-1 are in use; room for MaxCallDepth is made once.
    std::vector<TCallFrame> CallStack = std::vector<TCallFrame>(MaxCallDepth);
    uint16_t CallDepth = 0;
    // Frames of helpers called for a value that are still on the call stack.
    int32_t ValueCallNesting = 0;

    // The wait multiplier that a repeat count hands to a following wait (BeginRepeat true).
    int32_t WaitMultiplier = 1;
};

inline TBlockState &BlockState() { return Current<TBlockState>(); }


// The innermost call frame, or null at the top level.
inline TCallFrame *TopCallFrame(TBlockState &b) { return b.CallDepth > 0 ? &b.CallStack[b.CallDepth - 1u] : nullptr; }
inline TCallFrame *TopCallFrame() { return TopCallFrame(BlockState()); }

// The repeat depth at which the current helper level begins (0 at the top level).
inline int32_t HelperBaseDepth(const TBlockState &b)
{
    return b.CallDepth > 0 ? b.CallStack[b.CallDepth - 1u].RepeatDepth : 0;
}
inline int32_t HelperBaseDepth() { return HelperBaseDepth(BlockState()); }

// The class of an entry's saved word that the jump back reads (the reader's NotInlineClass).
inline constexpr uint8_t RepeatWordUnknown = 0xff;

// Pushes a repeat entry; the caller has checked the depth. savedClass and savedCode: the token at
// savedPos where the caller knows it (see RepeatSavedClass).
inline void PushRepeatEntry(TBlockState &b, int32_t count, int32_t savedPos, int32_t savedItemsLeft, uint8_t kind,
                            uint8_t savedClass = RepeatWordUnknown, TIconCode savedCode = 0)
{
    const auto i = static_cast<size_t>(b.RepeatDepth);
    b.RepeatCount[i] = count;
    b.RepeatSavedPos[i] = savedPos;
    b.RepeatSavedItemsLeft[i] = savedItemsLeft;
    b.RepeatKind[i] = kind;
    b.RepeatSavedClass[i] = savedClass;
    b.RepeatSavedCode[i] = savedCode;
    ++b.RepeatDepth;
}
inline void PushRepeatEntry(int32_t count, int32_t savedPos, int32_t savedItemsLeft, uint8_t kind)
{
    PushRepeatEntry(BlockState(), count, savedPos, savedItemsLeft, kind);
}

// The words between a loop head's last argument (from) and its body as the head's reading passes
// them when they are plain: line ends, one block bracket with the line ends behind it, and the
// body's first word, one the line-end walk stops at whatever the texts say. bodyPos is that word,
// count the repeat entry's count (0 a block, -1 one statement). False for any other words.
bool PlainLoopBody(int32_t from, int32_t &bodyPos, int32_t &count);

// Asked by the step loop when no items are left: true when no repeat entry of the current
// helper level is open, or the innermost one has no synthesized statement end pending. Every
// helper's return asks: inline.
inline bool RangeMayEnd(const TBlockState &b)
{
    return b.RepeatDepth <= HelperBaseDepth(b) || b.RepeatCount[static_cast<size_t>(b.RepeatDepth - 1)] >= -1;
}
inline bool RangeMayEnd() { return RangeMayEnd(BlockState()); }

// A repeat count at the start of a statement (the fetched command is a value code). True when
// the count was handed to a following wait (BlockState().WaitMultiplier holds it).
bool BeginRepeat(int32_t statementStart);

struct TStepLoopState;
struct TTokenReaderState;
struct TTokenState;

// The states a block end reads and writes. The step looks them up once a slice (they belong to
// the run); elsewhere they are looked up where the block end stands.
struct TBlockEndStates {
    TBlockState &blocks;
    TStepLoopState &loop;
    TTokenReaderState &reader;
    const TProgramBuffer &program;
    TTokenState &token;
};
TBlockEndStates LookUpBlockEndStates();

// The block end (BlockClose), real or synthesized.
void EndRepeatBlock(const TBlockEndStates &states, int32_t statementStart);
void EndRepeatBlock(int32_t statementStart);
// The block end, real or synthesized, where it goes back to the start of a counted block or to a
// loop's head, carried out as EndRepeatBlock does; false, with nothing done, where EndRepeatBlock
// must carry it out (the block's last round, a block that may end with a condition, an error,
// the kind switched off). What it does depends on the repeat stack alone: nothing of the words is
// kept for it.
bool RunKeptBlockEnd(const TBlockEndStates &states);
bool RunKeptBlockEnd();

// Infinity (CmdInfinity) as a command: followed by an assignment it is the stack statement,
// followed by a media command the endless repetition of it. The position is not moved.
void InfinityLookAhead();

// Small steps of the character and media statements.
void AdvanceCommand();
void PeekCommand();
// The stack statement when CurrentCommand is the stack icon; false, with nothing moved, when
// the icon stands for a value that the rest of the chain takes.
bool TryStackStatement();

} // namespace tamrie
