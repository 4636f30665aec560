// The resource table dialog: the program's areas, files and programs, WAVE sounds, MIDI music,
// pictures and videos in a grid of six columns by 200 rows. A cell can be typed, chosen as a
// file, played, recorded (WAVE), previewed (areas and pictures), edited (the area editor, the
// picture editor on bank files, the file's own application), and grabbed: the column's command
// with the row's number goes to the drag window, or straight into the program in place of the
// element being edited (Use). The rules live in resource_table_model.h; the dialog shows them.
#pragma once

#include <QDialog>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>

#include "core/interfaces/media_device.h"
#include "editor/resource_table_model.h"

class QLabel;
class QMenu;
class QAbstractButton;
class QAction;
class QKeyEvent;
class QPushButton;
class QTableWidget;

namespace tamrie {

class TAreaEditorForm;
class TGlyphButton;
class TValuePreviewForm;

class TResourceTableForm : public QDialog {
public:
    explicit TResourceTableForm(QWidget *parent = nullptr);
    ~TResourceTableForm() override;

    // Shows the dialog on the document's table. elementStart >= 0 is the first program cell of
    // the element being edited and elementEnd the cell after it: Use replaces them. column and
    // row (0-based) choose the cell selected first (-1 keeps the last one). Returns what the
    // caller carries on with: 0 nothing, a command code for the drag window (PreparedDragTag
    // for the prepared insertion), -1 after Use.
    int32_t Execute(int32_t elementStart = -1, int32_t elementEnd = -1, int column = -1, int row = -1);

    // The steps of Execute around the modal loop, for tests.
    void Begin(int32_t elementStart, int32_t elementEnd, int column, int row);
    void End(bool accepted);
    int32_t GrabResult() const { return grabResult_; }

    // The grid and the selected cell (table column 0-5, row 0-199).
    QTableWidget *Grid() const { return grid_; }
    void SelectCell(int column, int row);
    int SelectedColumn() const { return column_; }
    int SelectedRow() const { return row_; }
    // The full text of a cell (what the table stores) and what the grid shows.
    ShortString FullCellText(int column, int row) const { return cells_.at(column, row); }
    QString ShownCellText(int column, int row) const;
    // Typing into the selected cell, as the grid's editor ends.
    void SetCellText(int column, int row, const ShortString &text);

    // Buttons and items.
    void PlayClick();
    void StopClick();
    void RecordClick();
    void BrowseClick();
    void GrabClick(int column); // a column's grab button; -1 the table button
    // The command menu's grab: the dialog closes with the command alone for the drag window,
    // which cannot take the mouse while the dialog is modal.
    void GrabCommand(TIconCode command);
    // The preview of the selected cell (areas and pictures), again after it was hidden.
    void ShowPreview();
    void UseClick();
    void EditClick();
    void TransparentClick();
    void PreviewClick();
    void CopyCell();
    void CutCell();
    void PasteCell();
    void DeleteCell();
    void DeleteBlock();
    // The menu's items set up for the selected cell (the pop-up shows it).
    TCellMenuState PrepareCellMenu();
    QMenu *CellMenu() const { return cellMenu_; }

    // The video that played ended (the device's end notice).
    void MediaEnded();
    // A channel's end notice; it ends the dialog's play of that channel whether the dialog is
    // shown or hidden (during a run it leaves the channels, which are the run's, alone).
    void ChannelEnded(int32_t channel);
    // The element's Show of a sound, music or CD track: plays the cell on its channel when
    // nothing of the dialog plays, else stops every channel.
    void PreviewMedia(int32_t channel, const ShortString &cell);
    bool Playing() const { return ResourceTableState().Playing; }
    bool Recording() const { return ResourceTableState().Recording; }
    QPushButton *PlayButton() const { return playButton_; }
    QPushButton *StopButton() const { return stopButton_; }
    QPushButton *RecordButton() const { return recordButton_; }
    QPushButton *PreviewButton() const { return previewButton_; }
    QPushButton *BrowseButton() const { return browseButton_; }
    TGlyphButton *UseButton() const { return useButton_; }
    TGlyphButton *GrabButton(int column) const;
    QLabel *RowNumberLabel() const { return rowLabel_; }
    TValuePreviewForm *Preview() const { return preview_; }
    TAreaEditorForm *AreaEditor() const { return areaEditor_; }

    // Plays a video cell in the dialog's player (also for the element preview).
    void PlayVideo(const ShortString &cell);
    // Shared with runs: the dialog's video.
    void SetVideoPaused(bool paused);
    void WaitOrStopVideo(int32_t mode);
    // A new program: the selection goes to the first cell and the remembered state is dropped.
    void ResetState();

    // The command menu of a grab button's right click (the main window's command-icon menu), at
    // the pointer.
    std::function<void(TIconCode command, QPoint global)> OnCommandMenu;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LayOut();
    void RefreshCell(int column, int row);
    void CellSelected(int column, int row);
    void UpdateCaption();
    void UpdateButtons();
    void PlaceRowLabel();
    void StopMedia();
    // A play of this channel starts: its end will reach the dialog.
    void ChannelPlays(int32_t channel);
    void RecordingTick();
    // Alt with a letter: the enabled button whose caption has it as its accelerator.
    QAbstractButton *AcceleratorButton(const QKeyEvent &key) const;
    void FinishRecording();
    QPoint SmallPreviewAnchor() const;

    TResourceGrid cells_;
    QTableWidget *grid_;
    std::array<TGlyphButton *, ResourceColumns> grabButtons_{};
    TGlyphButton *tableGrabButton_;
    QLabel *rowLabel_;
    QPushButton *playButton_;
    QPushButton *stopButton_;
    QPushButton *recordButton_;
    QLabel *recordTimeLabel_;
    QLabel *recordingImage_;
    TGlyphButton *deleteButton_;
    QPushButton *previewButton_;
    QPushButton *browseButton_;
    TGlyphButton *useButton_;
    QPushButton *okButton_;
    QPushButton *cancelButton_;
    QMenu *cellMenu_;
    QAction *browseItem_, *editItem_, *runItem_, *playItem_, *previewItem_, *transparentItem_, *useItem_,
        *grabItem_;
    QTimer recordTimer_;
    QTimer previewTimer_;
    TAreaEditorForm *areaEditor_;
    TValuePreviewForm *preview_;

    int column_ = 0;
    int row_ = 0;
    int32_t elementStart_ = -1;
    int32_t elementEnd_ = -1;
    int32_t grabResult_ = 0;
    ShortString textAtSelection_;
    // The areas as the table opened on them: the area editor changes the program's areas in
    // place, and Cancel puts these back.
    TAreaList areasAtOpen_{};
    uint32_t recordStart_ = 0;
    int recordFrame_ = 0;
    TMediaId video_ = NoMedia;
    // The channel the dialog or the element's Show plays on, -1 none.
    int32_t playingChannel_ = -1;
    bool videoPaused_ = false;
    bool filling_ = false;
};

} // namespace tamrie
