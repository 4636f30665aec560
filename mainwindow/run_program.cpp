#include "mainwindow/run_program.h"

#include "core/neighbours/shared_flags.h"
#include "platform/state.h"

namespace tamrie {

TRunProgramState &RunProgramState() { return Current<TRunProgramState>(); }

void RunProgram(const TRunProgramRequest &request)
{
    if (RunFlags().RunActive)
        return;
    if (!request.FromTutorial)
        RunProgramState().ReturnProject = ShortString(" ");
}

} // namespace tamrie
