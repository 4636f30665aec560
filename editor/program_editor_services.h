// The program editor's side of the editor services: what the document, the language services
// and the run ask of the program view (scrolling, repainting, the selection and the modified
// mark in the Edit menu, deleting the selected block, the blinking faulty icon, the literal
// width preview, the insertion buffer). The view state is kept by the model, so every call
// works without a view; with a view attached the view follows. The main window derives its
// editor services from this class.
#pragma once

#include <functional>

#include "core/interfaces/editor_services.h"

namespace tamrie {

class TProgramViewWidget;

class TProgramEditorServices : public TEditorServices {
public:
    // Not owned; nullptr detaches.
    void AttachView(TProgramViewWidget *view) { view_ = view; }
    TProgramViewWidget *View() const { return view_; }

    void SetProgramModified(bool modified) override;
    void SetSelection(uint16_t from, uint16_t to) override;
    void DeleteSelectedBlock() override;
    void RepaintProgramView() override;
    void UpdateProgramScrollBars() override;
    void ScrollProgramToLine(int32_t line) override;
    void ScrollProgramToColumn(int32_t column) override;
    void InvertProgramViewCell(int32_t column, int32_t row) override;
    void PreviewLiteralWidth(int32_t cells) override;
    void InsertBufferFree() override;
    void HideCommandPalette() override
    {
        if (OnHideCommandPalette)
            OnHideCommandPalette();
    }
    std::function<void()> OnHideCommandPalette;
    // Called after every open, load and close of a program: the undo stores and the places to
    // return to belong to the old program and are dropped.
    void ResetRunViewState() override;

private:
    TProgramViewWidget *view_ = nullptr;
};

} // namespace tamrie
