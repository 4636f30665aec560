// The window of the picture editor ("Qel Paint"): the canvas with the tool column and its
// fly-outs, the option sliders, the palette bar and colour wells, the bank number navigation,
// the status area and the File, Edit, View and Help menus; one-level undo; the bank and
// picture files through TPaintBankFiles. TPaintDlg makes it through the factory this unit
// installs (InstallPictureEditorFactory) and runs it modally.
#pragma once

#include "paint/paint_dlg.h"
#include "paint/paint_files.h"
#include "paint/paint_glyphs.h"
#include "platform/message_bus.h"

#include <QDialog>
#include <array>
#include <vector>

class QAction;
class QActionGroup;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;

namespace tamrie {

class TAnimatorForm;

class TActualSizeForm;
class TColorWell;
class TGlyphButton;
class TPaintCanvasWidget;
class TPaintTool;
struct TShowAreaRecord;
class TPaletteBar;
class TSlider;
class TToolFlyout;
class TToolIndicator;

// The editor's commands, as the menus, popups and buttons give them.
enum class TPaintCommand {
    FileNew, FileOpen, FileSave, FileSaveAs, FileImportBmp, FileExportBmp, FileExit,
    Undo, Cut, Copy, Paste, Delete, SelectAll, EraseAll,
    FlipHorizontal, FlipVertical, Rotate180, RotateLeft, RotateRight,
    ItemGrid, ShowGrid, SmoothScroll, Animator, HelpContents, HelpAbout,
    SelectItem, NewSelection, Properties, ItemPaste, ItemPasteTransparent,
    PreviousBank, NextBank, Use,
};

// The editor's modal result when the animator's Use ended it.
inline constexpr int SequenceModalResult = 8;

class TPictureEditorForm : public QDialog, public TPictureEditor, public TBusWindow, public TPaintFilesPort {
public:
    explicit TPictureEditorForm(TPaintDlg &owner, QWidget *parent = nullptr);
    ~TPictureEditorForm() override;

    // TPictureEditor
    bool IsVisible() const override { return isVisible(); }
    void InstallApplicationHandlers() override;
    TPaintCanvas &Canvas() override;
    void SetFileEvents(const TPaintFileEvents &events) override { files_.Events = events; }
    void SetSequenceCallback(TSequenceCallback callback) override { sequenceCallback_ = std::move(callback); }
    void SetActualSizeBounds(const QRect &bounds) override { actualBounds_ = bounds; }
    QRect ActualSizeBounds() const override;
    void SetAnimatorOrigin(QPoint origin) override { animatorOrigin_ = origin; }
    QPoint AnimatorOrigin() const override;
    void SetDefaultBanks(const ShortString &pathAndBase) override { files_.DefaultBanks = pathAndBase; }
    void LoadBankFile(const ShortString &fileName, bool askedFor) override;
    void ImportBmp(const ShortString &fileName, bool resetTransparency) override;
    void TakePicture(const TRaster &bitmap, const TTransColorTable *transColor) override;
    void ShowFileName(const ShortString &name, bool internal) override;
    void UpdateBankNumber() override { files_.UpdateBankNumber(); }
    void ShowItem(int item) override { ShowItemZoomed(item); }
    void SetUseButtonVisible(bool visible) override;
    void SetBeginnerMode(bool beginner) override;
    int Tag() const override { return tag_; }
    void SetTag(int tag) override { tag_ = tag; }
    void SetSequenceGiven(bool given) override { sequenceGiven_ = given; }
    void OpenAnimator(const TSequence &sequence) override;
    void ShowModal() override;
    ShortString CurrentFileName() const override;
    std::vector<int> ToolButtonTags(TFlyoutPanel panel) const override;
    void ClickToolButton(TFlyoutPanel panel, int position) override;
    void ClickFreehandButton() override;
    int CurrentToolTag() const override;
    void SetWellColor(TColorWellKind well, TColorWord color) override;
    TColorWord WellColor(TColorWellKind well) const override;
    void SetLineWidthSlider(int value) override;
    int LineWidthSlider() const override;
    void SetSprayDensitySlider(int value) override;
    int SprayDensitySlider() const override;
    bool ItemGridDown() const override;
    void ToggleItemGrid() override;

    // TPaintFilesPort
    TPaintCanvas &FilesCanvas() override { return Canvas(); }
    TPaper &FilesPaper() override { return *paper_; }
    void SetCaption(const QString &caption) override { setWindowTitle(caption); }
    QString BankBoxText() const override;
    void SetBankBoxText(const QString &text, bool select) override;
    void SetZoom100() override { SetZoom(1); }
    void NewUndoBuffer() override;
    void RepaintPaper() override;
    void SetBusy(bool busy) override;
    void CloseAnimator() override;

    TMsgParam HandleBusMessage(uint32_t msg, TMsgParam wParam, TMsgParam lParam) override;

    TPaintBankFiles &Files() { return files_; }
    TPaintCanvasWidget &CanvasWidget() { return *canvasWidget_; }
    void Run(TPaintCommand command);
    bool CommandEnabled(TPaintCommand command) const;
    // Selects the tool button with the tag (a zoom tool tag selects that factor).
    void SelectToolByTag(int tag);
    void ShowItemZoomed(int item);
    void SetZoom(int zoom);
    void TakeUndoSnapshot();
    void SwapUndoPaper();
    bool UndoEnabled() const;
    // The Edit menu's items as they are when it opens.
    void UpdateEditMenu();
    // Closes the window with the tag (0 Exit, 1 Use) unless the save question is cancelled.
    void CloseWithTag(int tag);
    // The status line's texts: title labels or the hint, the point, size and item.
    QString HintText() const;
    QString PointText() const;
    QString ItemText() const;
    QLineEdit &BankBox() { return *bankBox_; }
    QAction *Action(TPaintCommand command) const;
    TAnimatorForm *Animator() const { return animator_; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct TToolButton {
        TGlyphButton *Button = nullptr;
        int Tag = 0;
        TPaintGlyph Glyph{};
    };
    struct TFlyoutGroup {
        TGlyphButton *GroupButton = nullptr;
        TToolFlyout *Flyout = nullptr;
        std::vector<TToolButton> Buttons;
    };

    void BuildMenus(QVBoxLayout *layout);
    void BuildToolColumn(QHBoxLayout *layout);
    void BuildBottomRows(QVBoxLayout *layout);
    void BuildPopups();
    TFlyoutGroup &Group(TFlyoutPanel panel) { return groups_[static_cast<size_t>(panel)]; }
    const TFlyoutGroup &Group(TFlyoutPanel panel) const { return groups_[static_cast<size_t>(panel)]; }
    TToolButton *ButtonOfTag(int tag);
    TToolButton *ButtonOfWidget(const TGlyphButton *button);
    void SelectTool(TToolButton &button);
    void OpenGroup(TFlyoutPanel panel);
    void RightClickGroup(TFlyoutPanel panel);
    void ToolButtonClicked(TToolButton &button);
    void Zoom100Clicked();
    void ManagerOff();
    void SetStampMode(bool transparent);
    void UpdateBackWellMark();
    void EraseAll();
    void SelectItemAt(int32_t tag);
    void ItemPaste(bool transparent);
    void ShowAbout();
    void ShowHint(const QString &hint);
    void ShowPoint(bool none, int x, int y);
    void ShowSize(bool none, int w, int h);
    void ShowItemNumber(bool none, int value);
    void ToolChangedByCanvas(TPaintTool *tool);
    void ShowArea(int zoom, const TShowAreaRecord &record);
    // The animator with a sequence, or asking for a range at once (none).
    void ShowAnimator(const TSequence *sequence);
    // The animator's Use: the editor closes through its save question and hands the sequence
    // over only when it really closes.
    void UseSequence();
    // The animator's own close; on an animation statement it closes the editor too.
    void AnimatorClosed();
    // The animator goes (its place is kept for the next one).
    void ForgetAnimator();
    void RememberAnimatorPlace();
    void ToolDrawingSelected();
    void RunCommand(TPaintCommand command);
    int CurrentTool() const;

    TPaintDlg &owner_;
    std::array<TPaper, 2> papers_;
    TPaper *paper_;
    TPaper *undoPaper_;
    bool undoStale_ = true;
    TPaintBankFiles files_;
    TSequenceCallback sequenceCallback_;
    QRect actualBounds_{20, 20, 120, 60};
    QPoint animatorOrigin_{0, 20};
    TActualSizeForm *actualSize_ = nullptr;
    bool beginner_ = false;
    bool sequenceGiven_ = false;
    // The open animator is the one opened on the given sequence.
    bool editSequenceAnimator_ = false;
    int tag_ = 0;

    TPaintCanvasWidget *canvasWidget_ = nullptr;
    std::array<TFlyoutGroup, 5> groups_;
    TGlyphButton *itemGridButton_ = nullptr;
    TGlyphButton *animatorButton_ = nullptr;
    TAnimatorForm *animator_ = nullptr;
    QWidget *lineWidthPanel_ = nullptr;
    QWidget *densityPanel_ = nullptr;
    QWidget *stampPanel_ = nullptr;
    TSlider *lineWidth_ = nullptr;
    TSlider *density_ = nullptr;
    TGlyphButton *stampOpaque_ = nullptr;
    TGlyphButton *stampTransparent_ = nullptr;
    TPaletteBar *palette_ = nullptr;
    TGlyphButton *previousBank_ = nullptr;
    TGlyphButton *nextBank_ = nullptr;
    QLineEdit *bankBox_ = nullptr;
    TColorWell *foreWell_ = nullptr;
    TColorWell *backWell_ = nullptr;
    QLabel *itemLabel_ = nullptr;
    QLabel *pointX_ = nullptr;
    QLabel *pointY_ = nullptr;
    QLabel *sizeW_ = nullptr;
    QLabel *sizeH_ = nullptr;
    QLabel *titleLabel_ = nullptr;
    QLabel *secondLabel_ = nullptr;
    QLabel *hintLabel_ = nullptr;
    TToolIndicator *indicator_ = nullptr;
    TGlyphButton *exitButton_ = nullptr;
    TGlyphButton *useButton_ = nullptr;
    QMenu *editMenu_ = nullptr;
    QMenu *canvasPopup_ = nullptr;
    QMenu *itemPopup_ = nullptr;
    QActionGroup *zoomGroup_ = nullptr;
    std::vector<std::pair<TPaintCommand, QAction *>> actions_;
    std::array<QAction *, 5> zoomActions_{};
    std::array<QAction *, 4> canvasClipboard_{};
    QAction *canvasSeparator_ = nullptr;
    QAction *canvasProperties_ = nullptr;
    QAction *canvasNewSelection_ = nullptr;
    std::array<QAction *, 5> itemClipboard_{};

    TToolButton *currentTool_ = nullptr;
    TToolButton *lastDrawingTool_ = nullptr;
    TToolButton *toolBeforeZoom_ = nullptr;
};

// Lets TPaintDlg make this window.
void InstallPictureEditorFactory();

} // namespace tamrie
