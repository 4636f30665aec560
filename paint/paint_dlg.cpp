/*
 * Runs the picture editor as one modal call, carrying the host's properties into the window and
 * its results back out. Execute makes the window or takes the kept one, loads a starting picture,
 * applies the settings block, shows the window and then reads the settings back. Scope guards do
 * the collecting and freeing, so both also happen when an exception passes through. A sequence
 * from the animator is parked in members by SequenceReady and handed over once the window work is
 * done.
 */
#include "paint/paint_dlg.h"

#include "paint/paint_canvas.h"
#include "paint/paint_context.h"
#include "platform/message_bus.h"
#include "platform/state.h"

#include <QGuiApplication>
#include <QScreen>

namespace tamrie {

TPictureEditorGlobals &PictureEditorGlobals() { return Current<TPictureEditorGlobals>(); }

namespace {

// With no screen the width counts as 1024, so the animator's default x becomes 1024 - 201 = 823.
int ScreenWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

// Ends a scope with a call, also when an exception leaves it.
template <class F>
class TScopeExit {
public:
    explicit TScopeExit(F f) : f_(std::move(f)) {}
    ~TScopeExit() { f_(); }
    TScopeExit(const TScopeExit &) = delete;
    TScopeExit &operator=(const TScopeExit &) = delete;

private:
    F f_;
};

} // namespace

TPaintDlg::TPaintDlg() : AnimatorOrigin(ScreenWidth() - 201, 20) {}

TPaintDlg::~TPaintDlg() { FreeEditor(); }

// The window is moved into a local first, so editor_ and the global pointer no longer refer to it
// while its destructor runs. The global is cleared only when it points to this window; one
// registered by another component stays.
void TPaintDlg::FreeEditor()
{
    std::unique_ptr<TPictureEditor> going = std::move(editor_);
    if (going && PictureEditorGlobals().PictureEditorForm == going.get())
        PictureEditorGlobals().PictureEditorForm = nullptr;
    going.reset();
}

void TPaintDlg::SetLoadOnce(bool keep)
{
    if (keep == loadOnce_)
        return;
    loadOnce_ = keep;
    if (!keep)
        FreeEditor();
}

// Looks at the shared global rather than editor_, so a visible window of another TPaintDlg counts
// too and makes Execute refuse.
bool TPaintDlg::IsEditorVisible() const
{
    const TPictureEditor *e = PictureEditorForm();
    return e && e->IsVisible();
}

TPictureEditor *TPaintDlg::EditorForm() const { return PictureEditorForm(); }

// True means the window was shown, not that anything was saved; SavedFileName tells that. A
// starting picture that fails to load does not make the result false.
bool TPaintDlg::Execute(uint8_t mode, const TRaster *bitmap, const TSequence *sequence,
                        const TTransColorTable *transColor, const ShortString &fileName)
{
    if (IsEditorVisible())
        return false;
    // A sequence left from the previous call would otherwise be delivered again at the end of this
    // one.
    SequencePending = false;
    bool result = false;
    {
        const TSavedApplicationEvents savedHandlers;
        if (editor_) {
            editor_->InstallApplicationHandlers();
            // A floating selection or text box left from the last call is dropped.
            editor_->Canvas().DeleteSelection();
        } else if (PictureEditorGlobals().Factory) {
            editor_ = PictureEditorGlobals().Factory(*this);
            PictureEditorGlobals().PictureEditorForm = editor_.get();
        }
        if (editor_) {
            // Without LoadOnce the window goes with the call, also when the editor raises.
            const TScopeExit freeUnlessKept([this] {
                if (!loadOnce_)
                    FreeEditor();
            });
            TPictureEditor &e = *editor_;
            // The braces fill TPaintFileEvents by position, so this order must follow the order of
            // the struct's fields.
            e.SetFileEvents({OnBankFastLoad, OnBankLoad, OnBankSave, OnBMPLoad, OnBMPSave});
            if (OnSaveSequence)
                e.SetSequenceCallback([this](const ShortString &name, const TSequence &s) { SequenceReady(name, s); });
            else
                e.SetSequenceCallback(nullptr);
            e.SetActualSizeBounds(ActualSizeBounds);
            e.SetAnimatorOrigin(AnimatorOrigin);
            e.SetDefaultBanks(DefaultBanks);
            try {
                switch (mode) {
                case PaintOpenBankFile:
                    if (!fileName.empty())
                        e.LoadBankFile(fileName, true);
                    break;
                case PaintImportBmp:
                    if (!fileName.empty())
                        e.ImportBmp(fileName, true);
                    break;
                case PaintTakeBitmap:
                    if (bitmap)
                        e.TakePicture(*bitmap, transColor);
                    // InitFileName, when set, is shown further down and would replace this title.
                    if (!fileName.empty() && InitFileName.empty()) {
                        e.ShowFileName(fileName, true);
                        e.UpdateBankNumber();
                    }
                    break;
                default:
                    break;
                }
            } catch (const std::exception &error) {
                // The editor opens all the same, on what it has.
                if (OnExecutionFailure)
                    OnExecutionFailure(*this, error);
            }
            if (!InitFileName.empty()) {
                e.ShowFileName(InitFileName, false);
                e.UpdateBankNumber();
            }
            // Comes before ShowItem, because the stored tool would otherwise be clicked over the
            // view that ShowItem sets up.
            ApplySettings();
            if (InitGrid)
                e.ShowItem(InitZoomed);
            e.SetUseButtonVisible(ApplyOn);
            e.SetBeginnerMode(BeginnerMode);
            e.SetTag(0);
            SavedFileName.clear();
            {
                // Declared after freeUnlessKept and therefore run before it: the window must still
                // exist while its bounds and settings are read.
                const TScopeExit collect([this, &e] {
                    ActualSizeBounds = e.ActualSizeBounds();
                    AnimatorOrigin = e.AnimatorOrigin();
                    CollectSettings();
                });
                e.SetSequenceGiven(sequence != nullptr);
                if (sequence)
                    e.OpenAnimator(*sequence);
                e.ShowModal();
                // The tag was zeroed before ShowModal, so a nonzero value here comes from this
                // run.
                if (e.Tag() != 0)
                    SavedFileName = e.CurrentFileName();
            }
            result = true;
        }
    }
    // The host gets the sequence with its own handlers back in place.
    if (SequencePending && OnSaveSequence)
        OnSaveSequence(*this, SequenceFileName, PendingSequence);
    SequenceFileName.clear();
    return result;
}

void TPaintDlg::ApplySettings()
{
    if (!editor_)
        return;
    TPictureEditor &e = *editor_;
    bool clicked = false;
    // The first button carrying the stored tag wins, in the panel order of FlyoutSearchOrder. A
    // tag found in no panel falls back to the freehand button.
    for (TFlyoutPanel panel : FlyoutSearchOrder) {
        const std::vector<int> tags = e.ToolButtonTags(panel);
        for (size_t i = 0; i < tags.size() && !clicked; ++i) {
            if (tags[i] == Settings.Tool) {
                e.ClickToolButton(panel, static_cast<int>(i));
                clicked = true;
            }
        }
        if (clicked)
            break;
    }
    if (!clicked)
        e.ClickFreehandButton();
    TPaintContext &ctx = PaintContext();
    SetForeColor(ctx, Settings.ForeColor);
    e.SetWellColor(TColorWellKind::Foreground, Settings.ForeColor);
    SetBackColor(ctx, Settings.BackColor);
    e.SetWellColor(TColorWellKind::Background, Settings.BackColor);
    ctx.Font = Settings.Font;
    e.SetLineWidthSlider(Settings.LineWidth);
    e.SetSprayDensitySlider(Settings.SprayDensity);
    // The interface offers just a toggle, so the state is compared first; toggling blindly would
    // undo a grid that already matches.
    if (e.ItemGridDown() != Settings.ItemGrid)
        e.ToggleItemGrid();
    // Execute calls ShowItem next in this case, which brings its own zoom and position.
    if (InitGrid)
        return;
    // The zoom goes first because the scroll position is measured in the zoomed picture. A zoom of
    // 0 or less, or a negative scroll coordinate, leaves the canvas as it is.
    if (Settings.Zoom > 0)
        e.Canvas().SetZoom(Settings.Zoom);
    if (Settings.ScrollPos.x() >= 0 && Settings.ScrollPos.y() >= 0)
        e.Canvas().SetScrollPos(Settings.ScrollPos);
}

// The reverse of ApplySettings. Values come from the window's own controls, except the font, which
// is kept in the paint context.
void TPaintDlg::CollectSettings()
{
    if (!editor_)
        return;
    TPictureEditor &e = *editor_;
    Settings.Tool = e.CurrentToolTag();
    Settings.ForeColor = e.WellColor(TColorWellKind::Foreground);
    Settings.BackColor = e.WellColor(TColorWellKind::Background);
    Settings.Font = PaintContext().Font;
    Settings.LineWidth = e.LineWidthSlider();
    Settings.SprayDensity = e.SprayDensitySlider();
    Settings.ItemGrid = e.ItemGridDown();
    Settings.ScrollPos = QPoint(e.Canvas().ScrollX(), e.Canvas().ScrollY());
    Settings.Zoom = e.Canvas().Zoom();
}

// Called while the window is still running, so it just stores a copy. A second sequence in the
// same run replaces the first.
void TPaintDlg::SequenceReady(const ShortString &fileName, const TSequence &sequence)
{
    SequencePending = true;
    SequenceFileName = fileName;
    PendingSequence = sequence;
}

} // namespace tamrie
