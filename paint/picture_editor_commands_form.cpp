// The picture editor's commands: the edit menu's state, what each menu item, button and key
// does, the about box and the animator, and the editor shown and closed for its caller with the
// bank file it works on.
#include "paint/picture_editor_form.h"

#include "paint/animator_form.h"
#include "paint/animator_preview_widget.h"

#include "core/glyph_button_widget.h"
#include "core/help_window.h"
#include "paint/paint_about_form.h"
#include "paint/paint_canvas_widget.h"
#include "paint/paint_messages.h"
#include "paint/paint_tools.h"
#include "paint/picture_editor_model.h"
#include "platform/codepage.h"
#include "platform/host.h"

#include <QAction>
#include <QMenu>

namespace tamrie {

// Enables the four clipboard commands from the current tool and from what the canvas can copy or
// paste now. The result holds only for the moment of the call, which is why RunCommand asks the
// canvas again.
void TPictureEditorForm::UpdateEditMenu()
{
    TPaintCanvas &c = Canvas();
    const TEditMenuState s = EditMenuStateOf(CurrentTool(), c.CanCopy(), c.CanPasteAny());
    Action(TPaintCommand::Cut)->setEnabled(s.Cut);
    Action(TPaintCommand::Copy)->setEnabled(s.Copy);
    Action(TPaintCommand::Paste)->setEnabled(s.Paste);
    Action(TPaintCommand::Delete)->setEnabled(s.Delete);
}

bool TPictureEditorForm::CommandEnabled(TPaintCommand command) const
{
    const QAction *a = Action(command);
    // A command without a menu action counts as enabled, since nothing can have switched it off.
    return !a || a->isEnabled();
}

void TPictureEditorForm::RunCommand(TPaintCommand command)
{
    TPaintCanvas &c = Canvas();
    // Puts the busy state around one piece of canvas work, so that the clipboard and delete
    // commands below need not each set and clear it.
    auto busy = [this](auto &&f) {
        SetBusy(true);
        f();
        SetBusy(false);
    };
    switch (command) {
    case TPaintCommand::FileNew: files_.FileNew(); break;
    case TPaintCommand::FileOpen: files_.FileOpen(); break;
    case TPaintCommand::FileSave: files_.FileSave(); break;
    case TPaintCommand::FileSaveAs: files_.FileSaveAs(); break;
    case TPaintCommand::FileImportBmp: files_.FileImportBmp(); break;
    case TPaintCommand::FileExportBmp: files_.FileExportBmp(); break;
    case TPaintCommand::FileExit: CloseWithTag(0); break;
    case TPaintCommand::Use: CloseWithTag(1); break;
    case TPaintCommand::Undo: SwapUndoPaper(); break;
    case TPaintCommand::Cut:
        // Asked again here and not left to the menu state, because a command can arrive while that
        // state is out of date. Without something to copy it does nothing and shows no busy state.
        if (c.CanCopy())
            busy([&c] { c.CutToClipboard(); });
        break;
    case TPaintCommand::Copy:
        if (c.CanCopy())
            busy([&c] { c.CopyToClipboard(); });
        break;
    case TPaintCommand::Delete:
        if (c.CanCopy())
            busy([&c] { c.DeleteSelection(); });
        break;
    case TPaintCommand::Paste:
        // Another program can change the clipboard between the opening of the menu and this call.
        if (c.CanPasteAny())
            busy([&c] { c.PasteFromClipboard(); });
        break;
    case TPaintCommand::SelectAll:
        // The canvas offers the selection's commands only while the selection tool is current, so
        // the tool is changed before the rectangle is set.
        if (CurrentTool() != SelectionTool)
            SelectToolByTag(SelectionTool);
        c.SelectRect(QRect(0, 0, paper_->Width, paper_->Height));
        break;
    case TPaintCommand::EraseAll: EraseAll(); break;
    case TPaintCommand::FlipHorizontal: c.FlipSelection(true, false); break;
    case TPaintCommand::FlipVertical: c.FlipSelection(false, true); break;
    // Both flips together are a half turn: in a 3 x 2 selection the pixel at (0, 0) goes to (2,
    // 1).
    case TPaintCommand::Rotate180: c.FlipSelection(true, true); break;
    case TPaintCommand::RotateLeft: c.RotateSelection(false); break;
    case TPaintCommand::RotateRight: c.RotateSelection(true); break;
    case TPaintCommand::ItemGrid: ToggleItemGrid(); break;
    case TPaintCommand::ShowGrid:
        // The canvas holds the setting; the check mark is then read back from it so that the two
        // agree.
        c.SetPixelGrid(!c.PixelGrid());
        Action(TPaintCommand::ShowGrid)->setChecked(c.PixelGrid());
        break;
    case TPaintCommand::SmoothScroll:
        c.SmoothScroll = !c.SmoothScroll;
        Action(TPaintCommand::SmoothScroll)->setChecked(c.SmoothScroll);
        break;
    case TPaintCommand::Animator: ShowAnimator(nullptr); break;
    case TPaintCommand::HelpContents: HelpBinding().ShowHelpKeyword(QStringLiteral("PaintObject")); break;
    case TPaintCommand::HelpAbout: ShowAbout(); break;
    // The item comes from the popup menu's tag property, which must be set before the command
    // runs. A missing tag would read as 0.
    case TPaintCommand::SelectItem: SelectItemAt(canvasPopup_->property("tag").toInt()); break;
    // An empty rectangle takes the present selection away.
    case TPaintCommand::NewSelection: c.SelectRect(QRect()); break;
    case TPaintCommand::Properties: c.EditProperties(); break;
    case TPaintCommand::ItemPaste: ItemPaste(false); break;
    case TPaintCommand::ItemPasteTransparent: ItemPaste(true); break;
    case TPaintCommand::PreviousBank: files_.PreviousBank(); break;
    case TPaintCommand::NextBank: files_.NextBank(); break;
    }
}

void TPictureEditorForm::ShowAbout()
{
    // exec would wait for somebody to close the box, so a host without a user skips it.
    if (!CurrentHost().Interactive())
        return;
    // Declared before the form, so it is in force while the box is built, shown and destroyed.
    const TModalBracket bracket;
    TPaintAboutForm about(this);
    about.exec();
}

void TPictureEditorForm::OpenAnimator(const TSequence &sequence) { ShowAnimator(&sequence); }

// Without an animator the place remembered last stays as it is.
void TPictureEditorForm::RememberAnimatorPlace()
{
    if (animator_)
        animatorOrigin_ = animator_->pos();
}

QPoint TPictureEditorForm::AnimatorOrigin() const { return animator_ ? animator_->pos() : animatorOrigin_; }

// The steps depend on their order. The position is read while the pointer is still set, and the
// members are cleared before the window is hidden, so code that runs during the hiding finds no
// animator. Calling it without an animator is allowed and just clears the flag.
void TPictureEditorForm::ForgetAnimator()
{
    RememberAnimatorPlace();
    TAnimatorForm *going = animator_;
    animator_ = nullptr;
    editSequenceAnimator_ = false;
    if (!going)
        return;
    // Taken away before hide, so that closing from this side does not come back through
    // AnimatorClosed and perhaps close the editor.
    going->OnClosed = nullptr;
    going->hide();
    // It may be the animator's own button that leads here.
    going->deleteLater();
}

void TPictureEditorForm::CloseAnimator()
{
    // Another bank or picture is coming: the animator's items and its paper copy would belong to
    // the last one. Closed this way it leaves the editor open, also on an animation statement.
    ForgetAnimator();
}

void TPictureEditorForm::AnimatorClosed()
{
    // Copied first, because ForgetAnimator resets the flag.
    const bool closesEditor = editSequenceAnimator_;
    ForgetAnimator();
    // The animator was what the editor was opened for.
    if (closesEditor)
        CloseWithTag(0);
}

void TPictureEditorForm::UseSequence()
{
    // Needs both a caller waiting for the sequence and an animator to take it from.
    if (!sequenceCallback_ || !animator_)
        return;
    // The close question comes first: Cancel keeps the editor, the animator and the program as
    // they are; after Yes the file name is the one the bank was saved under.
    if (!files_.QuerySaveChanges())
        return;
    // A copy of its own, so the callback gets a sequence that does not depend on the animator's
    // model.
    const TSequence sequence = animator_->Model().Sequence();
    RememberAnimatorPlace();
    sequenceCallback_(CurrentFileName(), sequence);
    // A result of its own tells the caller that a sequence was handed over; CloseWithTag ends with
    // the tag instead.
    done(SequenceModalResult);
    hide();
}

// Null means the animator was asked for from the editor, otherwise the sequence is loaded into it.
// The window is made at the first call and reused until ForgetAnimator drops it, so the wiring in
// the first block runs once per window.
void TPictureEditorForm::ShowAnimator(const TSequence *sequence)
{
    if (!animator_) {
        animator_ = new TAnimatorForm(this);
        animator_->move(animatorOrigin_);
        animator_->SetPaintContext(&PaintContext());
        // Captures the form and not the paper, so the preview gets whatever paper_ points to at
        // the moment it asks.
        animator_->Preview()->LivePaper = [this]() -> const TPaper * { return paper_; };
        animator_->OnClosed = [this] { AnimatorClosed(); };
    }
    if (sequence) {
        animator_->LoadSequence(*sequence);
        // Set only when the editor itself was opened with a sequence; AnimatorClosed then closes
        // the editor together with the animator.
        editSequenceAnimator_ = sequenceGiven_;
    }
    // The argument is ignored, as UseSequence reads the sequence from the model after the question
    // about saving.
    if (sequenceCallback_)
        animator_->SetUseCallback([this](const TSequence &) { UseSequence(); });
    animator_->raise();
    animator_->ShowAnimator(sequence == nullptr);
}

void TPictureEditorForm::SetBeginnerMode(bool beginner)
{
    beginner_ = beginner;
    // Beginners get no animator.
    animatorButton_->setEnabled(!beginner);
    // The action may be missing, so it is tested; the button is used without a test and must exist
    // by now.
    if (QAction *a = Action(TPaintCommand::Animator))
        a->setEnabled(!beginner);
}

void TPictureEditorForm::SetUseButtonVisible(bool visible) { useButton_->setVisible(visible); }

// If the question about unsaved changes is cancelled, the editor stays open and tag_ keeps its
// value. Tag 1 comes from the Use command, 0 from a plain exit.
void TPictureEditorForm::CloseWithTag(int tag)
{
    if (!files_.QuerySaveChanges())
        return;
    tag_ = tag;
    done(tag);
    hide();
}

void TPictureEditorForm::ShowModal()
{
    // Reset at each showing, so that the tag of an earlier one is not taken for this one's result.
    tag_ = 0;
    // An installed RunModal takes the place of exec. It does not have to show or hide the form,
    // since that is done around the call.
    if (PictureEditorGlobals().RunModal) {
        show();
        PictureEditorGlobals().RunModal(*this);
        hide();
        return;
    }
    setFocus();
    exec();
}

ShortString TPictureEditorForm::CurrentFileName() const { return ToShortString(files_.ResultFile()); }

void TPictureEditorForm::LoadBankFile(const ShortString &fileName, bool askedFor)
{
    files_.LoadBank(ToQString(fileName), askedFor);
}

void TPictureEditorForm::ImportBmp(const ShortString &fileName, bool resetTransparency)
{
    files_.ImportBmp(ToQString(fileName), resetTransparency);
}

void TPictureEditorForm::TakePicture(const TRaster &bitmap, const TTransColorTable *transColor)
{
    files_.SetPaperFromBitmap(&bitmap, transColor);
    // The paper has been replaced by now, so the canvas has to be drawn from the new one.
    RepaintPaper();
}

void TPictureEditorForm::ShowFileName(const ShortString &name, bool internal)
{
    const QString n = ToQString(name);
    files_.ShowTitle(n, n, internal);
}

} // namespace tamrie
