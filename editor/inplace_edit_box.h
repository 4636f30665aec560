// The value box as the in-place edit's box: laid over the program view while a comment or
// literal is edited, then given back to the run window. Enter and Esc only make the edit
// read-only; the main window's housekeeping timer then commits it.
#pragma once

#include <QObject>
#include <QPointer>

#include "editor/inplace_edit.h"

class QWidget;

namespace tamrie {

class TValueEntryForm;

class TValueBoxInlineEditor final : public QObject, public TInlineEditBox {
public:
    // box: the value box to use; without one the run window's box is taken when first needed.
    explicit TValueBoxInlineEditor(QWidget *view, TValueEntryForm *box = nullptr);
    ~TValueBoxInlineEditor() override;

    void Place(int left, int top, int editWidth, int clientWidth) override;
    void SetColours(int32_t editColour, int32_t textColour) override;
    void ShowKindButtons(bool shown) override { kindButtons_ = shown; }
    void SetText(const ShortString &text) override;
    ShortString Text() const override;
    int32_t EditColour() const override { return editColour_; }
    void Show(int caret) override;
    void Hide() override;
    bool Visible() const override { return shown_; }
    bool ReadOnly() const override;
    void SetReadOnly(bool readOnly) override;
    bool Cancelled() const override { return cancelled_; }
    void ClearCancelled() override { cancelled_ = false; }

    bool KindButtonsShown() const { return kindButtons_; }
    TValueEntryForm *Box();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> view_;
    QPointer<TValueEntryForm> box_;
    QPointer<QWidget> homeParent_;
    int32_t editColour_ = 0;
    bool shown_ = false;
    bool cancelled_ = false;
    bool kindButtons_ = false;
};

} // namespace tamrie
