/*
 * Plays one video at a time over the run window and keeps its device id, playing flag and paused
 * flag in the shared TVideoState. The statement's cell and range are read first, then the area,
 * and only then is the previous video closed and the new one opened, so an argument error leaves
 * the old one untouched here. The device reports the end of a video through VideoEnded, which
 * clears the state that WaitOrStopVideo watches. The skipping version reads through the same
 * ReadVideoCell.
 */
#include "runtime/media_video.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/document.h"
#include "core/interfaces/run_host.h"
#include "core/run_flags.h"
#include "core/resource_table.h"
#include "core/shared_helpers.h"
#include "core/ui_text.h"
#include "interpreter/file_arguments.h"
#include "interpreter/lookups.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_start.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "runtime/argument_readers.h"
#include "runtime/coordinates.h"
#include "runtime/text_values.h"

namespace tamrie {

namespace {

// The rows of the video column a statement may name.
constexpr int32_t VideoRows = 200;
// The code the run stops with for a bad video number or a missing video file.
constexpr int32_t VideoErrorCode = 10;

void ForgetVideo()
{
    TVideoState &v = VideoState();
    v.Video = NoMedia;
    v.VideoPlaying = false;
    v.VideoPaused = false;
}

void CloseVideo()
{
    // The state is cleared before the device closes the video, so an end report that comes during
    // Close no longer matches the id and cannot close it twice.
    const TMediaId id = VideoState().Video;
    ForgetVideo();
    if (id != NoMedia)
        MediaDevice().Close(id);
}

// The end of a video frees its panel.
void VideoEnded(TMediaId id)
{
    if (id != NoMedia && id == VideoState().Video)
        CloseVideo();
}

// The file or the table row, and the range after it. False when a negative number asked to
// stop the video (nothing more is read then).
bool ReadVideoCell(THeapShortString &cell, bool &owned)
{
    FetchToken();
    if (TokenState().TokenClass == TokenText) {
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        cell = NewShortString(StringValueToShort(text));
    } else {
        int32_t n = 1;
        ReadOptionalIntArg(0, n, 1);
        if (n < 0)
            return false;
        // While effects are off, a row outside 1..200 raises nothing; the empty cell below then
        // lets the reading go on past the range arguments.
        if (EvaluationErrors().EffectsEnabled && (n < 1 || n > VideoRows))
            RaiseCodedError(VideoErrorCode);
        if (n >= 1 && n <= VideoRows)
            cell = NewShortString(CellText(Document().ResourceTable, ColumnVideos, n - 1));
        else
            cell = NewShortString(ShortString());
    }
    owned = true;
    ReadMediaRangeArgs(cell, owned);
    return true;
}

} // namespace

void ExecuteVideoCommand(bool areaGiven, int32_t count, const QRect &area, bool fitToArea)
{
    int32_t x1 = area.left();
    int32_t y1 = area.top();
    int32_t x2 = area.right();
    int32_t y2 = area.bottom();
    THeapShortString cell;
    bool owned = false;
    if (!ReadVideoCell(cell, owned)) {
        WaitOrStopVideo(-1);
        ResetStepTime();
        ScheduleNextStep();
        FlushScene();
        return;
    }
    int32_t from = -1;
    int32_t to = -1;
    ShortString name;
    if (cell)
        ParseMediaCell(*cell, from, to, name);
    ShortString path;
    StripQuotes(ExpandPathArgument(name, true), path);
    if (name.empty() || !FileExistsShort(path))
        RaiseCodedError(VideoErrorCode);

    if (!areaGiven) {
        x1 = 0;
        y1 = 0;
        x2 = VideoMaxX;
        y2 = VideoMaxY;
        count = ReadAreaArgsInt(0, x1, y1, x2, y2, 0, 0, VideoMaxX, VideoMaxY);
    }
    x1 = std::clamp(x1, 0, VideoMaxX);
    x2 = std::clamp(x2, 0, VideoMaxX);
    y1 = std::clamp(y1, 0, VideoMaxY);
    y2 = std::clamp(y2, 0, VideoMaxY);
    int32_t width = x2 - x1;
    int32_t height = y2 - y1;
    // Both corners belong to the area here, hence the + 1: x from 100 to 299 gives a width of 200.
    // With two coordinates or fewer and no fitting, the width is the bare distance, 584 - 100 =
    // 484 when only the near corner 100 was read.
    if (fitToArea || count > 2) {
        if (x1 > x2)
            std::swap(x1, x2);
        if (y1 > y2)
            std::swap(y1, y2);
        width = x2 - x1 + 1;
        height = y2 - y1 + 1;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);

    CloseVideo();
    TMediaDevice &device = MediaDevice();
    device.SetEndNotification(VideoEnded);
    const TMediaId id = device.Open(TMediaKind::Video, ResolvePath(path));
    bool playing = false;
    if (id != NoMedia) {
        // The id and the playing flag are set before Play, so that an end reported from inside
        // Play finds its video and clears it.
        VideoState().Video = id;
        device.SetVideoArea(id, x1 + VideoPanelOffset, y1 + VideoPanelOffset, width, height, fitToArea);
        const int32_t length = device.LengthMs(id);
        int32_t start = -1;
        int32_t end = -1;
        // Positions are held inside the video: with a length of 5000 ms, from 6000 becomes 4999
        // and a missing to also becomes 4999. With no known length both stay -1 and the range read
        // from the cell is not used.
        if (length > 0) {
            start = from > 0 ? std::min(from, length - 1) : 0;
            end = to > 0 ? std::min(to, length - 1) : length - 1;
        }
        VideoState().VideoPlaying = true;
        playing = device.Play(id, start, end);
        if (!playing)
            CloseVideo();
    }
    if (!playing) {
        EvaluationErrors().ProgramErrorCode = VideoErrorCode;
        std::string message = name.str();
        message += GetUiText(2225).view();
        throw EMediaError(message);
    }
    ResetStepTime();
    ScheduleNextStep();
}

void SkipVideoCommand()
{
    TEffectsOff scan;
    THeapShortString cell;
    bool owned = false;
    if (ReadVideoCell(cell, owned)) {
        int32_t x1 = 0, y1 = 0, x2 = VideoMaxX, y2 = VideoMaxY;
        ReadAreaArgsInt(0, x1, y1, x2, y2, 0, 0, VideoMaxX, VideoMaxY);
    }
}

void WaitOrStopVideo(int32_t mode)
{
    TVideoState &v = VideoState();
    if (!v.VideoPlaying)
        return;
    if (mode == -2) {
        // The wait also ends when the run stops; otherwise a stop during a long video would be
        // noticed only at its end.
        RunHost().WaitUntil([] { return !VideoState().VideoPlaying || !RunFlags().RunActive; });
        // Without a window nothing ends the video: that ends the wait as a stop would.
        if (!RunFlags().RunActive || VideoState().VideoPlaying) {
            CloseVideo();
            throw ERunAborted();
        }
    } else if (mode == -1) {
        CloseVideo();
    } else {
        SetVideoPaused(!v.VideoPaused);
    }
}

void SetVideoPaused(bool paused)
{
    TVideoState &v = VideoState();
    if (!v.VideoPlaying || v.VideoPaused == paused)
        return;
    if (paused)
        MediaDevice().Pause(v.Video);
    else
        MediaDevice().Resume(v.Video);
    v.VideoPaused = paused;
}

void ReleaseVideoDevice()
{
    // Closing comes first; after that no end report of this video is needed and the handler can
    // go.
    CloseVideo();
    MediaDevice().SetEndNotification(nullptr);
}

} // namespace tamrie
