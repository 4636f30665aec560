// The question asked before a file or folder is deleted, renamed or overwritten.
#pragma once

#include "platform/short_string.h"

namespace tamrie {

// The run's switch that stops these questions: a running program sets and clears it with its
// file-selection statement, the start of every run clears it. It belongs to the run state; until
// that exists it lives here on its own.
struct TFileConfirmState {
    bool NoFileConfirm = false;
};
TFileConfirmState &FileConfirmState(); // Current<TFileConfirmState>()

enum TFileOperation : int { foDelete = 0, foRename = 1, foOverwrite = 2 };

// True when the operation may go ahead: at once while NoFileConfirm is set, else the answer Yes
// to the question (a folder's texts when name is an existing folder). The unattended host
// answers No.
bool ConfirmFileOperation(const ShortString &name, int operation);

} // namespace tamrie
