/*
 * Runs small programs with the video statement against a fake media device and checks the device
 * calls, the playing flag and the error class. start() loads a program and then fills the video
 * column of the resource table; h.run or h.slice carries the statement out. Some tests call
 * ExecuteVideoCommand or WaitOrStopVideo directly instead.
 */
#include "runtime/media_video.h"

#include <QRect>
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/run_flags.h"
#include "core/ui_text.h"
#include "interpreter/step_loop.h"
#include "interpreter/run_errors.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/codepage.h"
#include "support/fake_media_device.h"
#include "support/run_harness.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::TempDir;

using test::TRunHarness;

// Row 1 of the video column names clip.avi (4 s long to the device), row 2 a missing file.
struct VideoStatement : ::testing::Test {
    TempDir dir;
    test::TFakeMediaDevice device;
    TRunHarness h;

    VideoStatement()
    {
        dir.write("clip.avi", "RIFF");
        // Keyed by full path. A length of 4000 makes 3999 the last position, the end the tests
        // expect.
        device.playable[dir.file("clip.avi")] = 4000;
    }
    void tableRows()
    {
        Document().ProgramFolder = ToShortString(dir.path() + "/");
        Document().ResourceTable.cell(ColumnVideos, 0) = ShortString("clip.avi");
        Document().ResourceTable.cell(ColumnVideos, 1) = ShortString("gone.avi");
    }
    void start(const ProgramBuilder &program)
    {
        h.start(program);
        tableRows();
    }
    bool called(const std::string &call) const
    {
        return std::find(device.calls.begin(), device.calls.end(), call) != device.calls.end();
    }
};

TEST_F(VideoStatement, TableRow_PlaysWholeInAPanelOverTheScene)
{
    start(ProgramBuilder().add({AVIFiles, Digit(1)}));
    h.run(20);
    EXPECT_EQ(h.errorClass(), "");
    EXPECT_TRUE(called("SetVideoArea(1, 20, 20, 584, 289, false)"));
    EXPECT_TRUE(called("Play(1, 0, 3999)"));
    EXPECT_FALSE(called("Close(1)"));
    // The run's end frees the video.
    h.finish();
    EXPECT_TRUE(called("Close(1)"));
}

TEST_F(VideoStatement, Range_IsCutToTheVideo)
{
    start(ProgramBuilder().add({AVIFiles, Digit(1), CommaSeparator}).number(500).add({CommaSeparator}).number(9000));
    h.run(20);
    EXPECT_EQ(h.errorClass(), "");
    // The start 500 is kept; the end 9000 lies past the clip and is cut to 3999.
    EXPECT_TRUE(called("Play(1, 500, 3999)"));
    EXPECT_TRUE(called("SetVideoArea(1, 20, 20, 584, 289, false)"));
}

TEST_F(VideoStatement, GivenArea_IsStretchedWhenFitted)
{
    h.start(ProgramBuilder());
    tableRows();
    ProgramBuilder().add({Digit(1)}).install();
    // Without the step loop the test places the reader itself: FetchToken makes Digit(1) the
    // current token before the call.
    TokenReaderState().RunPos = 0;
    TokenReaderState().RunItemsLeft = 1;
    FetchToken();
    // The corners come in reverse order. The area runs from (10, 5) to (100, 50) with both corners
    // included, so it is 91 x 46, and it is moved by 20 each way to (30, 25).
    ExecuteVideoCommand(true, 4, QRect(QPoint(100, 50), QPoint(10, 5)), true);
    EXPECT_TRUE(called("SetVideoArea(1, 30, 25, 91, 46, true)"));
    EXPECT_TRUE(VideoState().VideoPlaying);
    // Its end frees the panel.
    device.finish(1);
    EXPECT_FALSE(VideoState().VideoPlaying);
    EXPECT_TRUE(called("Close(1)"));
}

TEST_F(VideoStatement, NegativeNumber_StopsTheVideo)
{
    start(ProgramBuilder().add({AVIFiles, Digit(1), EndOfLine, AVIFiles, UnaryMinus, Digit(1)}));
    h.run(20);
    EXPECT_EQ(h.errorClass(), "");
    EXPECT_EQ(device.count("Close"), 1);
    EXPECT_FALSE(VideoState().VideoPlaying);
}

TEST_F(VideoStatement, BadNumberOrMissingFile_StopsWithCodeTen)
{
    const std::string message(GetUiText(2122).view());
    // Case 0 stands for the bad number 201, case 2 for the row naming gone.avi. Both must stop
    // before the device is asked to open anything.
    for (int row : {0, 2}) {
        SCOPED_TRACE(row);
        TRunHarness run;
        run.start(ProgramBuilder().add({AVIFiles}).number(row == 0 ? 201 : row));
        tableRows();
        run.run(20);
        EXPECT_EQ(run.errorClass(), "ESyntaxError");
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 10);
    }
    EXPECT_EQ(device.count("Open"), 0);
}

TEST_F(VideoStatement, DeviceCannotPlay_RaisesAMediaErrorWithTheFileName)
{
    // The file stays on disk, so the error is the device's and not that of a missing file.
    device.playable.clear();
    start(ProgramBuilder().add({AVIFiles, Digit(1)}));
    h.run(20);
    EXPECT_EQ(h.errorClass(), "EMediaError");
    EXPECT_EQ(h.errorText(), "clip.avi" + std::string(GetUiText(2225).view()));
}

TEST_F(VideoStatement, WaitOrStopVideo_WaitsForTheEndPausesAndStops)
{
    start(ProgramBuilder().add({AVIFiles, Digit(1)}));
    h.slice();
    ASSERT_TRUE(VideoState().VideoPlaying);
    RunFlags().RunActive = true; // as while the run goes on
    WaitOrStopVideo(0);
    EXPECT_TRUE(called("Pause(1)"));
    SetVideoPaused(false);
    EXPECT_TRUE(called("Resume(1)"));
    // The end is posted beforehand so that it arrives during the wait; with nothing posted the
    // wait would be aborted, as in the next test.
    h.host.post([this] { device.finish(1); });
    EXPECT_NO_THROW(WaitOrStopVideo(-2));
    EXPECT_FALSE(VideoState().VideoPlaying);
}

TEST_F(VideoStatement, WaitWithNothingToEndIt_AbortsTheWait)
{
    start(ProgramBuilder().add({AVIFiles, Digit(1)}));
    h.slice();
    ASSERT_TRUE(VideoState().VideoPlaying);
    EXPECT_THROW(WaitOrStopVideo(-2), ERunAborted);
    EXPECT_FALSE(VideoState().VideoPlaying);
}

} // namespace
} // namespace tamrie
