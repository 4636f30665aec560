// A fresh document, view and editor state for one test of the program editor, with the
// editor's services installed (no view attached) and text 6 pixels a character wide, so the
// layout does not depend on the installed fonts.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/document.h"
#include "core/interfaces/editor_state.h"
#include "core/program_file.h"
#include "core/settings.h"
#include "editor/inplace_edit.h"
#include "editor/program_edit.h"
#include "editor/program_editor_services.h"
#include "editor/program_view_model.h"
#include "support/fixed_measure.h"
#include "support/program_builder.h"

namespace tamrie::test {

// The program editor's own services, as the editor's tests run them: no main window, so its
// menus, run, pages, helpers window and resource table are not there to follow.
struct TEditorOnlyServices final : TProgramEditorServices {
    void SetRunMenuState(bool) override {}
    void RunProgram(bool) override {}
    void SetCurrentItemGlyph(int32_t) override {}
    void AddFontMenuItem(int32_t, const ShortString &) override {}
    void RefreshHelpersIfVisible() override {}
    void ResetResourceTableDialog() override {}
    void SetVideoPaused(bool) override {}
    void WaitOrStopVideo(int32_t) override {}
};

struct EditorFixture : ::testing::Test {
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TProgramViewState>::Scoped viewState;
    TCurrent<TProgramViewControl>::Scoped control;
    TCurrent<TProgramEditState>::Scoped editState;
    TCurrent<TInlineEditState>::Scoped inlineEdit;
    TCurrent<TTextMeasureState>::Scoped measure;
    FixedMeasure fixed;
    TEditorOnlyServices services;
    EditorServicesSlot::Scoped servicesInstalled{services};

    EditorFixture()
    {
        measure->override = &fixed;
        InitProgramEditorState();
        UpdateVisibleCells(10 * 39, 6 * 29);
    }

    void program(std::initializer_list<TIconCode> codes) { program(ProgramBuilder().add(codes)); }
    void program(const ProgramBuilder &builder)
    {
        builder.install();
        RecomputeProgramLayout();
    }
    static std::vector<TIconCode> cells()
    {
        const TProgramBuffer &p = ProgramBuffer();
        return std::vector<TIconCode>(p.words.begin(), p.words.begin() + p.count);
    }
    static void select(int32_t from, int32_t to) { SetSelection(from, to); }
    static std::pair<int, int> selection()
    {
        return {ProgramViewState().SelectionFrom, ProgramViewState().SelectionTo};
    }
};

} // namespace tamrie::test
