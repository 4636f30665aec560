// The question asked before a file or folder is deleted, renamed or overwritten.
#pragma once

#include "platform/short_string.h"

namespace tamrie {

enum TFileOperation : int { foDelete = 0, foRename = 1, foOverwrite = 2 };

// True when the operation may go ahead: at once while the run's NoFileConfirm is set
// (RunFlags(), core/run_flags.h), else the answer Yes
// to the question (a folder's texts when name is an existing folder). The unattended host
// answers No.
bool ConfirmFileOperation(const ShortString &name, int operation);

} // namespace tamrie
