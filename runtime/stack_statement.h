// The stack statement ("stos"): saving the variables into a variable file, loading them back,
// assigning inside a file and deleting it, and the values that read one variable out of a file.
// The files themselves are variable_files.h's.
#pragma once

#include <cstdint>
#include <memory>

#include "language/exp_tree.h"
#include "runtime/variables.h"

namespace tamrie {

// The variables stored in stack n, in two blocks of their own (global and local banks), for the
// values that read one variable out of a file. EStackFileError when the file cannot be read.
struct TStackBlocks {
    std::unique_ptr<TVariableBlock> globals;
    std::unique_ptr<TVariableBlock> locals;
};
TStackBlocks LoadStackBlocks(int32_t n);

// The value of the variable reference at RunPos as stored in stack n (0 or -1: the live
// variables): 0 integer, 15 real, 14 text (into text), 2 when no variable stands there (the
// error position is recorded). Slot 120 takes an element number, arrays their index list.
// RunPos ends on the reference's last icon. In scan mode no file is read.
TValueKind EvalStackVariable(TStringValue &text, int32_t n, double &value);

// The form of the stack statement, RunPos behind the stack icon; nothing moves: 1 save ("stack n
// op sources"), 2 assign inside a stack ("stack n targets op values"), 4 delete or not a stack
// statement, 5 a point or area value.
int ClassifyStackCommand();
// The stack statement, RunPos behind the stack icon. False when it is not one (notHandled is
// set when the icon stands for a value).
bool ExecuteStackCommand(bool &notHandled);

} // namespace tamrie
