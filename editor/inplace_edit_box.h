// The value box as the in-place edit's box: laid over the program view while a comment or
// literal is edited, then given back to the run window. The box runs in its editor mode there:
// it grows with the text, a literal's kind follows its colour (Up and Down, the selectors), and
// Enter and Esc only make the edit read-only; the main window's housekeeping timer then commits
// it.
#pragma once

#include <QPointer>

#include "editor/inplace_edit.h"

class QWidget;

namespace tamrie {

class TValueEntryForm;

class TValueBoxInlineEditor final : public TInlineEditBox {
public:
    // box: the value box to use; without one the run window's box is taken when first needed.
    explicit TValueBoxInlineEditor(QWidget *view, TValueEntryForm *box = nullptr);
    ~TValueBoxInlineEditor() override;

    void Place(int left, int top, int editWidth, int clientWidth) override;
    void SetColours(int32_t editColour, int32_t textColour) override;
    void ShowKindButtons(bool shown) override;
    void SetText(const ShortString &text) override;
    ShortString Text() const override;
    int32_t EditColour() const override;
    void Show(int caret) override;
    void Hide() override;
    bool Visible() const override { return shown_; }
    bool ReadOnly() const override;
    void SetReadOnly(bool readOnly) override;
    bool Cancelled() const override;
    void ClearCancelled() override;
    bool Busy() const override;

    // The next edit's box lies on host, in host's coordinates, instead of on the view: a cell
    // of a find strip, whose window stays over the view and would hide the box there. The box
    // goes back to the view when it hides.
    void PlaceNextOn(QWidget *host);

    bool KindButtonsShown() const { return kindButtons_; }
    TValueEntryForm *Box();

private:
    QPointer<QWidget> view_;
    QPointer<TValueEntryForm> box_;
    QPointer<QWidget> homeParent_;
    QPointer<QWidget> host_;
    bool shown_ = false;
    bool kindButtons_ = false;
};

} // namespace tamrie
