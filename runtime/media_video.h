// The video statement: a video file or a cell of the resource table's video column plays in a
// borderless panel over the run window, at an area of the scene. One video plays at a time; it
// lives until it ends, the next video statement or the end of the run.
#pragma once

#include <QRect>
#include <cstdint>

#include "core/interfaces/media_device.h"
#include "platform/state.h"

namespace tamrie {

struct TVideoState {
    TMediaId Video = NoMedia;
    bool VideoPlaying = false;
    bool VideoPaused = false;
};

inline TVideoState &VideoState() { return Current<TVideoState>(); }

// The scene's place in the run window: the panel stands this far right and down of its area.
inline constexpr int32_t VideoPanelOffset = 20;
// The largest scene coordinates an area may reach.
inline constexpr int32_t VideoMaxX = 584;
inline constexpr int32_t VideoMaxY = 289;

// The statement at RunPos (after its command): a text names the file, otherwise a number n
// (default 1) the row of the video column; a negative n stops the video. Optional from and to
// numbers, then (unless areaGiven) an area, default the whole scene. A number beyond 1..200 or
// a missing file stops the run with code 10; a video the device cannot play raises
// EMediaError with the file name and "\nZatrzymać program?". With areaGiven the area's
// corners (left, top) and (right, bottom) are the scene area and count says how many
// coordinates were given; fitToArea stretches the picture to the area.
void ExecuteVideoCommand(bool areaGiven, int32_t count, const QRect &area, bool fitToArea);
// Moves over the statement's arguments without effects.
void SkipVideoCommand();

// Nothing unless a video plays. -2 waits for its end (ERunAborted when the run stops
// meanwhile), -1 stops it and frees its panel, any other mode toggles its pause.
void WaitOrStopVideo(int32_t mode);
// Pauses or resumes a playing video to match paused.
void SetVideoPaused(bool paused);

// Run end: the video stopped and its panel freed.
void ReleaseVideoDevice();

} // namespace tamrie
