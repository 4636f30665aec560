// The resource table dialog's player: a cell's WAVE sound, MIDI music or video played and
// stopped, also for the element's Show, the video that runs share with the dialog, and
// recording a WAVE sound into a cell.
#include "editor/resource_table_form.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "core/document.h"
#include "core/glyph_button_widget.h"
#include "core/item_drawing.h"
#include "core/run_flags.h"
#include "editor/dialog_glyphs.h"
#include "interpreter/file_arguments.h"
#include "interpreter/resource_cells.h"
#include "interpreter/run_start.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace tamrie {

namespace {

// A frame of the recording animation.
QImage RecordingFrame(int frame)
{
    return LoadPaletteBitmap(ShortString(frame == 0 ? "MMEDIAANIREC0" : "MMEDIAANIREC1")).toImage();
}

} // namespace

// Ends whatever the dialog plays, on either channel or as a video, and clears the shared play
// state even if nothing was playing. It doesn't touch the buttons, so callers follow it with
// UpdateButtons.
void TResourceTableForm::StopMedia()
{
    TMediaDevice &device = MediaDevice();
    device.StopMediaChannel(0);
    device.StopMediaChannel(1);
    // Setting video_ to NoMedia after the close makes a late end notice for the old id fail the
    // comparison in the handler that PlayVideo installs.
    if (video_ != NoMedia) {
        device.Close(video_);
        video_ = NoMedia;
    }
    videoPaused_ = false;
    playingChannel_ = -1;
    ResourceTableState().Playing = false;
}

// Called before PlayMediaCell, so that the channel is already noted and the handler installed when
// the end notice comes; ChannelEnded ignores a channel that isn't the noted one.
void TResourceTableForm::ChannelPlays(int32_t channel)
{
    playingChannel_ = channel;
    MediaDevice().SetEditorChannelEndNotification([this](int32_t ended) { ChannelEnded(ended); });
}

void TResourceTableForm::PlayVideo(const ShortString &cell)
{
    int32_t from = -1, to = -1;
    ShortString name;
    // A cell without numbers leaves both bounds at -1, which the tests below read as the start and
    // the end of the video.
    ParseMediaCell(cell, from, to, name);
    ShortString path;
    StripQuotes(ExpandPathArgument(name, true), path);
    TMediaDevice &device = MediaDevice();
    if (video_ != NoMedia)
        device.Close(video_);
    video_ = device.Open(TMediaKind::Video, ResolvePath(path));
    if (video_ == NoMedia)
        return;
    const int32_t length = device.LengthMs(video_);
    int32_t start = -1, end = -1;
    // The cell's bounds are cut to the last millisecond: with a length of 10000, bounds of 2000
    // and 15000 play from 2000 to 9999. When the length is not positive, both stay -1 and go to
    // Play like that.
    if (length > 0) {
        start = from > 0 ? std::min(from, length - 1) : 0;
        end = to > 0 ? std::min(to, length - 1) : length - 1;
    }
    device.SetEndNotification([this](TMediaId id) {
        // A notice counts only for the video that is open now, not for one closed and replaced
        // since.
        if (id == video_)
            MediaEnded();
    });
    // On failure video_ goes back to NoMedia, which is how PlayClick learns that nothing started.
    if (!device.Play(video_, start, end)) {
        device.Close(video_);
        video_ = NoMedia;
    }
}

void TResourceTableForm::PlayClick()
{
    // Areas and pictures have nothing to play, so here the command toggles the preview button and
    // shows the result.
    if (PreviewColumnOf(column_)) {
        previewButton_->setChecked(!previewButton_->isChecked());
        ShowPreview();
        return;
    }
    TResourceTableState &s = ResourceTableState();
    // A second click while something plays only stops it; the selected cell isn't started until
    // the next click.
    if (s.Playing) {
        StopMedia();
        UpdateButtons();
        return;
    }
    const ShortString &cell = cells_.at(column_, row_);
    if (cell.empty())
        return;
    TMediaDevice &device = MediaDevice();
    bool started = false;
    if (column_ == ColumnMidi || column_ == ColumnWave) {
        const int32_t channel = column_ == ColumnMidi ? 1 : 0;
        ChannelPlays(channel);
        // PlayMediaCell returns 0 when the play started.
        started = device.PlayMediaCell(channel, cell) == 0;
    } else if (column_ == ColumnVideos) {
        PlayVideo(cell);
        started = video_ != NoMedia;
    }
    if (!started)
        return;
    s.Playing = true;
    UpdateButtons();
}

// While recording, Stop ends the recording and goes on to the file choice instead of stopping a
// play.
void TResourceTableForm::StopClick()
{
    if (ResourceTableState().Recording) {
        FinishRecording();
        return;
    }
    StopMedia();
    grid_->viewport()->update();
    UpdateButtons();
}

void TResourceTableForm::MediaEnded()
{
    if (ResourceTableState().Recording)
        return;
    StopMedia();
    UpdateButtons();
}

void TResourceTableForm::ChannelEnded(int32_t channel)
{
    // The late notice of a channel the dialog stopped itself finds nothing playing.
    TResourceTableState &s = ResourceTableState();
    if (s.Recording || !s.Playing || channel != playingChannel_)
        return;
    s.Playing = false;
    playingChannel_ = -1;
    // During a run the channels are the run's.
    if (!RunFlags().RunActive) {
        MediaDevice().StopMediaChannel(0);
        MediaDevice().StopMediaChannel(1);
    }
    UpdateButtons();
}

// The cell is ignored when something already plays: that call only stops, and another one is
// needed to hear the cell.
void TResourceTableForm::PreviewMedia(int32_t channel, const ShortString &cell)
{
    TResourceTableState &s = ResourceTableState();
    if (s.Playing) {
        StopAllMediaChannels();
        s.Playing = false;
        playingChannel_ = -1;
    } else {
        ChannelPlays(channel);
        s.Playing = MediaDevice().PlayMediaCell(channel, cell) == 0;
        if (!s.Playing)
            playingChannel_ = -1;
    }
    UpdateButtons();
}

void TResourceTableForm::RecordClick()
{
    TResourceTableState &s = ResourceTableState();
    if (s.Recording) {
        FinishRecording();
        return;
    }
    // If the device refuses, nothing has changed yet: the flag, the timer and the buttons stay as
    // they were.
    if (!MediaDevice().StartRecording())
        return;
    s.Recording = true;
    recordStart_ = GetTickCount();
    recordFrame_ = 0;
    recordingImage_->setPixmap(QPixmap::fromImage(RecordingFrame(0)));
    recordTimeLabel_->setText(QStringLiteral("0:00"));
    // The time and the animation are shown while the delete and Use buttons are hidden;
    // FinishRecording reverses this.
    deleteButton_->hide();
    useButton_->hide();
    recordTimeLabel_->show();
    recordingImage_->show();
    recordTimer_.start();
    UpdateButtons();
}

void TResourceTableForm::RecordingTick()
{
    recordFrame_ ^= 1;
    recordingImage_->setPixmap(QPixmap::fromImage(RecordingFrame(recordFrame_)));
    // The unsigned subtraction stays right when the tick count wraps past 32 bits. After 65
    // seconds the label reads 1:05.
    const uint32_t seconds = (GetTickCount() - recordStart_) / 1000;
    recordTimeLabel_->setText(QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

void TResourceTableForm::FinishRecording()
{
    recordTimer_.stop();
    ResourceTableState().Recording = false;
    recordTimeLabel_->hide();
    recordingImage_->hide();
    deleteButton_->show();
    // Use comes back only if the dialog was opened on an element, since without one there are no
    // program cells to replace.
    useButton_->setVisible(elementStart_ >= 0);

    TFileDialogRequest request;
    request.Save = true;
    request.Title = DialogText(2028);
    request.Filter = DialogText(2021);
    request.DefaultExt = QStringLiteral("WAV");
    request.OverwritePrompt = true;
    const TDocument &document = Document();
    if (!document.ProgramFolder.empty()) {
        request.InitialDir = ResolvePath(document.ProgramFolder);
    } else {
        // Without a program folder, the choice starts in the folder of the file that the selected
        // cell names.
        bool transparent = false;
        ShortString path;
        const ShortString cell = cells_.at(column_, row_);
        ResolveCellFileName(&cell, transparent, path);
        request.InitialDir = QFileInfo(ResolvePath(path)).path();
    }
    request.FileName = ToQString(document.ProgramName);
    const TFileDialogResult chosen = CurrentHost().FileDialog(request);
    ShortString fileName;
    if (chosen.Accepted && !chosen.FileName.isEmpty()) {
        QString name = chosen.FileName;
        // A name such as TAKE becomes TAKE.WAV; one that already has an extension, whatever it is,
        // is kept.
        if (QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".WAV");
        fileName = ToShortString(name);
    }
    // The cell names the file only once the file is there: a write that failed leaves the cell
    // as it was, so the table never points at a recording that does not exist.
    const bool failed = MediaDevice().StopRecording(fileName);
    // An empty name means that the choice was cancelled: the recording has been stopped all the
    // same, but no message appears and the cell keeps its text.
    if (!fileName.empty()) {
        if (failed)
            ShowHostMessage(ToQString(fileName), DialogText(5100), TMsgIcon::Error);
        else
            SetCellText(column_, row_, BrowsedCellText(fileName));
    }
    UpdateButtons();
}

// A request for the state the video is already in is dropped, so the device gets one Pause or
// Resume for each change.
void TResourceTableForm::SetVideoPaused(bool paused)
{
    if (video_ == NoMedia || videoPaused_ == paused)
        return;
    if (paused)
        MediaDevice().Pause(video_);
    else
        MediaDevice().Resume(video_);
    videoPaused_ = paused;
}

void TResourceTableForm::WaitOrStopVideo(int32_t mode)
{
    if (video_ == NoMedia)
        return;
    if (mode == -2) {
        // The dialog's video plays only while the dialog is open, so nothing waits for it.
        return;
    }
    // Closes the video alone; the sound and music channels are left as they are.
    if (mode == -1) {
        MediaDevice().Close(video_);
        video_ = NoMedia;
        ResourceTableState().Playing = false;
        return;
    }
    // Any mode other than -1 and -2 switches between paused and playing.
    SetVideoPaused(!videoPaused_);
}

} // namespace tamrie
