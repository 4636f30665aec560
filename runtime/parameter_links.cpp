/*
 * Binds a helper call's arguments to parameters in the called frame's locals. An argument that is
 * a bare variable is copied in and then joined to the parameter by two links, one for each
 * direction; an argument that is an expression is just evaluated and stored. Later changes reach
 * the linked cells through PropagateLinkedValue, which walks the frames' link lists downwards. The
 * links hold raw cell addresses, so ForgetLinksInto has to take them out before the memory behind
 * those cells goes away.
 */
#include "runtime/assignment.h"

#include "interpreter/blocks.h"
#include "interpreter/run_errors.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "runtime/variables.h"

// The binding of a helper call's arguments to its parameters, and the links that carry a
// parameter's changes back to the argument's variable (and the other way) while the helper runs.

namespace tamrie {

namespace {

// Whether the variable reference at RunPos is followed by an operator. Nothing moves.
bool VariableOperandAhead()
{
    TTokenReaderState &r = TokenReaderState();
    const int32_t pos = r.RunPos;
    const int32_t left = r.RunItemsLeft;
    SkipVariableReference(true);
    const bool op = TokenState().TokenClass == TokenOperator;
    // SkipVariableReference has moved on, so position and item count go back and FetchToken reads
    // the token at the old place again; TokenState would otherwise still describe the token after
    // the variable.
    r.RunPos = pos;
    r.RunItemsLeft = left;
    FetchToken();
    return op;
}

// Copies the cell's new value into every cell linked to it in frames below `frame` (exclusive
// upper bound), and on from there.
void PropagateFrom(int frame, void *cell, uint8_t flags)
{
    TBlockState &b = BlockState();
    for (int f = frame - 1; f >= 0; --f) {
        for (TParameterLink *link = b.CallStack[static_cast<size_t>(f)].ParameterLinks; link; link = link->next) {
            for (size_t k = 0; k < 4; ++k) {
                if (link->watched[k] != cell || !link->target[k])
                    continue;
                void *target = link->target[k];
                const uint8_t tf = link->targetFlags;
                // Text goes to text and number to number; a pair of mixed kinds is left unchanged
                // and ends this branch.
                if ((flags & NodeText) || (tf & NodeText)) {
                    if ((flags & NodeText) && (tf & NodeText))
                        StringValueAssign(*static_cast<TStringValue *>(target), *static_cast<TStringValue *>(cell));
                    else
                        continue;
                } else {
                    double v = CellValue(cell, flags);
                    const int size = CellSize(static_cast<int>(k));
                    // A positive scale turns cells into pixels, a negative one pixels into cells.
                    // With a cell size of 40, the value 3 arrives as 120 one way, and 120 as 3 the
                    // other.
                    if (link->scale > 0)
                        v *= size;
                    else if (link->scale < 0)
                        v /= size;
                    if (!PutNumber(target, tf, v))
                        continue;
                }
                // f is the new exclusive bound, so the walk goes strictly down the stack. The
                // opposite link of the pair sits in this same frame and is therefore not followed
                // back, which keeps the recursion finite.
                PropagateFrom(f, target, tf);
            }
        }
    }
}

void LinkVariables(TCallFrame &frame, const TVariableNode &target, const TVariableNode &watched, int32_t scale)
{
    // Links come from a pool and go to the front of the frame's list. LinkCount has to follow,
    // since a count of 0 lets the other functions return at once.
    TParameterLink *link = VariablesState().SpareLinks.take();
    link->targetFlags = target.flags;
    link->target = target.components;
    link->watchedFlags = watched.flags;
    link->watched = watched.components;
    link->scale = scale;
    link->next = frame.ParameterLinks;
    frame.ParameterLinks = link;
    ++LinkCount();
}

} // namespace

void ForgetLinksInto(const void *begin, const void *end)
{
    if (LinkCount() == 0 || begin == end)
        return;
    // The range is half open. std::less is used because the built-in < gives no dependable order
    // for pointers into different objects.
    auto inside = [&](const std::array<void *, 4> &cells) {
        for (void *c : cells)
            if (c && std::less_equal<const void *>()(begin, c) && std::less<const void *>()(c, end))
                return true;
        return false;
    };
    for (TCallFrame &frame : BlockState().CallStack) {
        TParameterLink **link = &frame.ParameterLinks;
        while (*link) {
            // link points at the pointer that leads to the node, so the first node is removed like
            // a later one; after a removal it stays put and the next node is tested.
            if (inside((*link)->target) || inside((*link)->watched)) {
                TParameterLink *gone = *link;
                *link = gone->next;
                VariablesState().SpareLinks.give(gone);
                --LinkCount();
            } else {
                link = &(*link)->next;
            }
        }
    }
}

void PropagateLinkedValue(void *cell, uint8_t flags)
{
    if (!cell || LinkCount() == 0)
        return;
    PropagateFrom(static_cast<int>(BlockState().CallDepth), cell, flags);
}

void BindHelperArguments()
{
    TBlockState &b = BlockState();
    if (b.CallDepth >= b.CallStack.size())
        throw ERuntimeError(TUiText{2132});
    TCallFrame &frame = b.CallStack[b.CallDepth];
    AttachFreshLocals(frame);
    AcceptSeparator();
    FetchToken();
    const bool bracket = TokenState().TokenClass == TokenOpenParen;
    if (bracket)
        NextToken();
    BindArgumentsFrom(frame, bracket);
}

void BindArgumentsFrom(TCallFrame &frame, bool bracket)
{
    TBlockState &b = BlockState();
    // At depth 0 there is no caller, so a local variable as argument has no block to come from and
    // ends in code 2.
    TCallFrame *caller = b.CallDepth > 0 ? &b.CallStack[b.CallDepth - 1u] : nullptr;
    for (;;) {
        FetchToken();
        const TIconCode code = TokenState().TokenCode;
        if (!IsLocalBank(BankOf(code)))
            break;
        if (BindPlainParameter(*frame.Locals)) {
            AcceptSeparator();
            continue;
        }
        TVariableNode parameter;
        int32_t index = 0;
        int count = 0;
        ReadAssignmentTarget(*frame.Locals, parameter, index, count);
        FetchToken();
        const TIconCode next = TokenState().TokenCode;
        if (IsVariableBank(BankOf(next)) && !VariableOperandAhead()) {
            TVariableBlock *block = IsLocalBank(BankOf(next)) ? (caller ? caller->Locals : nullptr) : GlobalVariables();
            if (!block) {
                EvaluationErrors().ProgramErrorCode = 2;
                throw ESyntaxError(TUiText{CodedErrorText});
            }
            TVariableNode argument;
            int32_t argIndex = 0;
            int argCount = 0;
            ReadAssignmentTarget(*block, argument, argIndex, argCount);
            if (argCount < count) {
                StepBack();
                throw ESyntaxError(TUiText{2142});
            }
            const bool paramXY = (parameter.flags & NodeInCells) != 0;
            const bool argXY = (argument.flags & NodeInCells) != 0;
            const bool paramCompound = count > 1;
            const bool argCompound = argCount > 1;
            // The scale is that of the way to the argument. A parameter in cells with an argument
            // in pixels gives 1: the first value is divided by the cell size here, and later
            // changes are multiplied on the way back. -1 is the reverse.
            int32_t toArgument = 0;
            if (paramXY && argCompound && !argXY)
                toArgument = 1;
            else if (paramCompound && !paramXY && argXY)
                toArgument = -1;
            // The first value comes from the argument.
            for (int k = 0; k < count; ++k) {
                void *from = argument.components[static_cast<size_t>(k)];
                void *to = parameter.components[static_cast<size_t>(k)];
                if (!from || !to)
                    continue;
                if ((parameter.flags & NodeText) && (argument.flags & NodeText)) {
                    StringValueAssign(*static_cast<TStringValue *>(to), *static_cast<TStringValue *>(from));
                } else if (!(parameter.flags & NodeText) && !(argument.flags & NodeText)) {
                    double v = CellValue(from, argument.flags);
                    if (toArgument > 0)
                        v /= CellSize(k);
                    else if (toArgument < 0)
                        v *= CellSize(k);
                    PutNumber(to, parameter.flags, v);
                }
            }
            // Linked only after the first copy; the second link has the opposite sign because it
            // carries the argument's changes to the parameter.
            LinkVariables(frame, argument, parameter, toArgument);
            LinkVariables(frame, parameter, argument, -toArgument);
        } else {
            if (!AcceptToken(AssignOp))
                AcceptToken(CmdEqual);
            TValueComponents values;
            TVariableNode sliceSource;
            int got = count;
            const bool pixel = EvalValueComponents(values, sliceSource, got);
            if (got < count) {
                StepBack();
                throw ESyntaxError(TUiText{2142});
            }
            StoreVariableValue(parameter, values, OpAssign, nullptr, pixel);
        }
        AcceptSeparator();
    }
    if (bracket) {
        FetchToken();
        if (TokenState().TokenClass != TokenCloseParen)
            throw ESyntaxError(TUiText{2120});
        NextToken();
    }
}

} // namespace tamrie
