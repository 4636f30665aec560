// What every test of the real main window starts from: its own user and data folders, and fresh
// settings, document, scene and run and application flags, all put back when the test ends. A
// fixture derives from it before adding the states its own windows need.
#pragma once

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/document.h"
#include "core/interfaces/editor_state.h"
#include "core/named_icon_bank.h"
#include "core/program_words.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "editor/command_palette.h"
#include "editor/find_model.h"
#include "editor/helpers_model.h"
#include "editor/inplace_edit.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "platform/state.h"
#include "support/temp_dir.h"

namespace tamrie::test {

struct TMainWindowStates {
    ScopedUserFolders users;
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TSceneState>::Scoped scene;
    TCurrent<TRunFlags>::Scoped runFlags;
    TCurrent<TApplicationFlags>::Scoped appFlags;
};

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
