// The picture editor as a host runs it: the host sets the component's properties and events,
// copies a settings block in, calls Execute, and gets the results back through the events: a
// saved bank picture, an animator sequence, the name of the last file saved. The editor window
// itself is made by Execute (through the factory its unit installs) and lives in
// PictureEditorForm() while it exists.
#pragma once

#include "core/paper.h"
#include "paint/paint_settings.h"
#include "paint/sequence.h"
#include "platform/raster.h"
#include "platform/short_string.h"

#include <QPoint>
#include <QRect>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace tamrie {

class TPaintDlg;
class TPaintCanvas;

// The host hands over a bank picture without a file: it may change the file name and gives a
// picture and the transparency bytes (or leaves them null). The picture is shared, so whether
// the host keeps it or not no one frees it twice.
using TBankFastLoadEvent = std::function<void(TPaintDlg &sender, ShortString &fileName,
                                              std::shared_ptr<const TRaster> &bitmap,
                                              const TTransColorTable *&transColor)>;
using TPaintFileEvent = std::function<void(TPaintDlg &sender, const ShortString &fileName)>;
using TPaintSaveEvent = std::function<void(TPaintDlg &sender, const ShortString &fileName, const TPaper &paper)>;
using TSaveSequenceEvent =
    std::function<void(TPaintDlg &sender, const ShortString &fileName, const TSequence &sequence)>;
using TExecutionFailureEvent = std::function<void(TPaintDlg &sender, const std::exception &error)>;
using TSequenceCallback = std::function<void(const ShortString &fileName, const TSequence &sequence)>;

struct TPaintFileEvents {
    TBankFastLoadEvent OnBankFastLoad;
    TPaintFileEvent OnBankLoad;
    TPaintSaveEvent OnBankSave;
    TPaintFileEvent OnBMPLoad;
    TPaintSaveEvent OnBMPSave;
};

// The editor's tool fly-outs, in the order a stored tool is looked for in them.
enum class TFlyoutPanel { Zoom, Drawing, DrawingTools, Selection, Items };
inline constexpr TFlyoutPanel FlyoutSearchOrder[] = {TFlyoutPanel::Zoom, TFlyoutPanel::Drawing,
                                                      TFlyoutPanel::DrawingTools, TFlyoutPanel::Selection,
                                                      TFlyoutPanel::Items};

enum class TColorWellKind { Foreground, Background };

// What the component needs of the editor window.
class TPictureEditor {
public:
    virtual ~TPictureEditor() = default;

    virtual bool IsVisible() const = 0;
    virtual void InstallApplicationHandlers() = 0;
    virtual TPaintCanvas &Canvas() = 0;

    virtual void SetFileEvents(const TPaintFileEvents &events) = 0;
    // Null when the host wants no sequences.
    virtual void SetSequenceCallback(TSequenceCallback callback) = 0;
    virtual void SetActualSizeBounds(const QRect &bounds) = 0;
    virtual QRect ActualSizeBounds() const = 0;
    virtual void SetAnimatorOrigin(QPoint origin) = 0;
    virtual QPoint AnimatorOrigin() const = 0;
    virtual void SetDefaultBanks(const ShortString &pathAndBase) = 0;

    // What to start from.
    virtual void LoadBankFile(const ShortString &fileName, bool askedFor) = 0;
    virtual void ImportBmp(const ShortString &fileName, bool resetTransparency) = 0;
    virtual void TakePicture(const TRaster &bitmap, const TTransColorTable *transColor) = 0;
    // The title shows the name; internal names (the host's own banks) are shown differently.
    virtual void ShowFileName(const ShortString &name, bool internal) = 0;
    virtual void UpdateBankNumber() = 0;
    // -1 = the whole page at 100 % with the item tool; 0..149 = that item at 800 %.
    virtual void ShowItem(int item) = 0;
    virtual void SetUseButtonVisible(bool visible) = 0;
    virtual void SetBeginnerMode(bool beginner) = 0;
    // 0 unless the editor was left with a result.
    virtual int Tag() const = 0;
    virtual void SetTag(int tag) = 0;
    virtual void SetSequenceGiven(bool given) = 0;
    virtual void OpenAnimator(const TSequence &sequence) = 0;
    virtual void ShowModal() = 0;
    virtual ShortString CurrentFileName() const = 0;

    // The tags of a fly-out's tool buttons, in order; a click selects that tool.
    virtual std::vector<int> ToolButtonTags(TFlyoutPanel panel) const = 0;
    virtual void ClickToolButton(TFlyoutPanel panel, int position) = 0;
    virtual void ClickFreehandButton() = 0;
    virtual int CurrentToolTag() const = 0;
    virtual void SetWellColor(TColorWellKind well, TColorWord color) = 0;
    virtual TColorWord WellColor(TColorWellKind well) const = 0;
    // Their change events set the context's line width and density.
    virtual void SetLineWidthSlider(int value) = 0;
    virtual int LineWidthSlider() const = 0;
    virtual void SetSprayDensitySlider(int value) = 0;
    virtual int SprayDensitySlider() const = 0;
    virtual bool ItemGridDown() const = 0;
    virtual void ToggleItemGrid() = 0;
};

using TPictureEditorFactory = std::function<std::unique_ptr<TPictureEditor>(TPaintDlg &owner)>;

struct TPictureEditorGlobals {
    TPictureEditor *PictureEditorForm = nullptr;
    // Installed by the editor window's unit; without it no editor opens.
    TPictureEditorFactory Factory;
    // Stands in for the person while the window is shown modally (a scripted editor);
    // null: the window's own modal loop.
    std::function<void(TPictureEditor &)> RunModal;
};
TPictureEditorGlobals &PictureEditorGlobals();
inline TPictureEditor *PictureEditorForm() { return PictureEditorGlobals().PictureEditorForm; }

// The modes of Execute.
enum TPaintExecuteMode : uint8_t {
    PaintOpenBankFile = 1,
    PaintImportBmp = 2,
    PaintTakeBitmap = 3,
};

class TPaintDlg {
public:
    TPaintDlg();
    ~TPaintDlg();
    TPaintDlg(const TPaintDlg &) = delete;
    TPaintDlg &operator=(const TPaintDlg &) = delete;

    // Keeps the editor window between calls; switching it off frees a kept window.
    bool LoadOnce() const { return loadOnce_; }
    void SetLoadOnce(bool keep);
    bool ApplyOn = false;      // show the editor's Use button
    bool BeginnerMode = false; // no animator
    bool InitGrid = false;     // open on the item InitZoomed
    int16_t InitZoomed = -1;   // -1..149
    ShortString InitFileName;  // shown in the title instead of the loaded name
    QRect ActualSizeBounds{20, 20, 120, 60};
    QPoint AnimatorOrigin;
    TPaintSettings Settings;
    ShortString DefaultBanks; // folder and upper-case base name of the default bank files

    TBankFastLoadEvent OnBankFastLoad;
    TPaintFileEvent OnBankLoad;
    TPaintSaveEvent OnBankSave;
    TPaintFileEvent OnBMPLoad;
    TPaintSaveEvent OnBMPSave;
    TSaveSequenceEvent OnSaveSequence;
    TExecutionFailureEvent OnExecutionFailure;

    ShortString SavedFileName; // the file saved to during the call; empty when none
    bool SequencePending = false;
    ShortString SequenceFileName;
    TSequence PendingSequence;

    bool IsEditorVisible() const;
    TPictureEditor *EditorForm() const;

    // Runs the editor modally once; false when an editor is open already or none can be made.
    // Mode 1 opens the bank file, 2 imports the BMP file, 3 starts from the host's picture and
    // transparency bytes.
    bool Execute(uint8_t mode, const TRaster *bitmap, const TSequence *sequence, const TTransColorTable *transColor,
                 const ShortString &fileName);
    void ApplySettings();
    void CollectSettings();
    // The editor's animator produced a sequence; it reaches the host when Execute ends.
    void SequenceReady(const ShortString &fileName, const TSequence &sequence);

private:
    void FreeEditor();

    bool loadOnce_ = false;
    std::unique_ptr<TPictureEditor> editor_;
};

} // namespace tamrie
