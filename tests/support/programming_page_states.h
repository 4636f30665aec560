// What every test of the real main window's Programming page starts from: the main window's
// states and what the page's windows keep, all put back when the test ends.
#pragma once

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/interfaces/editor_state.h"
#include "core/named_icon_bank.h"
#include "core/program_words.h"
#include "editor/command_palette.h"
#include "editor/find_model.h"
#include "editor/helpers_model.h"
#include "editor/inplace_edit.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "support/main_window_states.h"

namespace tamrie::test {

// And what the Programming page's windows keep: banks, command sheets, program words, the view,
// the editor, the in-place edit, the palette, the find window and the helpers window.
struct TProgrammingPageStates : TMainWindowStates {
    TCurrent<TBankState>::Scoped banks;
    TCurrent<TCommandSheetState>::Scoped sheets;
    TCurrent<TProgramWordState>::Scoped words;
    TCurrent<TNamedIconBankState>::Scoped named;
    TCurrent<TProgramViewState>::Scoped viewState;
    TCurrent<TProgramViewControl>::Scoped control;
    TCurrent<TProgramEditState>::Scoped editState;
    TCurrent<TInlineEditState>::Scoped inlineEdit;
    TCurrent<TCommandPaletteState>::Scoped palette;
    TCurrent<TFindState>::Scoped find;
    TCurrent<THelpersState>::Scoped helpers;
};

} // namespace tamrie::test
