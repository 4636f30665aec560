// What the tests of the helpers window and the helper properties window start from: the editor
// with fresh helper, find and palette states, the command banks and a scripted host, and a
// program with two helpers.
#pragma once

#include "core/command_banks.h"
#include "core/command_codes.h"
#include "editor/find_model.h"
#include "editor/helpers_model.h"
#include "support/editor_fixture.h"
#include "support/scripted_host.h"

namespace tamrie::test {

struct HelpersWindowFixture : EditorFixture {
    TCurrent<THelpersState>::Scoped helpers;
    TCurrent<TFindState>::Scoped find;
    TCurrent<TCommandSheetState>::Scoped sheets;
    ScriptedHost host;
    TScopedHost hostInstalled{host};
    HelpersWindowFixture() { LoadCommandBanks(-1); }
};

// Two calls in the first line, helper 1 (a step) and helper 2 (a turn and a call of helper 1).
inline ProgramBuilder TwoHelpers()
{
    return ProgramBuilder().add({CmdCallHelper, Digit(1), CmdCallHelper, Digit(2), EndOfLine})
        .add({HelperHeader, Digit(1), EndOfLine, CmdStep, EndOfLine})
        .add({HelperHeader, Digit(2), EndOfLine, CmdLeft, CmdCallHelper, Digit(1)});
}

} // namespace tamrie::test
