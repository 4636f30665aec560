/*
 * Checks what a new run starts with, how area records are copied and what a joystick read gives.
 * The first test changes run, error, flag and area state between start and finish, then starts
 * again on the same harness and reads the values back. The joystick test goes from no device to a
 * substitute service and then to the time after the run, because the joystick objects exist
 * between start and finish.
 */
#include <gtest/gtest.h>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/run_flags.h"
#include "interpreter/joystick.h"
#include "interpreter/run_state.h"
#include "language/evaluation_errors.h"
#include "support/program_builder.h"
#include "support/run_harness.h"
#include "support/test_run.h"

namespace tamrie {
namespace {

TEST(RunState, SecondRun_StartsCleanWhateverTheFirstChanged)
{
    TCurrent<TDocument>::Scoped document;
    TCurrent<TEvaluationErrors>::Scoped errors;
    TCurrent<TRunFlags>::Scoped flags;
    test::TRunHarness h;
    Document().Areas[3].defined = 1;
    Document().Areas[3].x1 = 4;
    // Copied by value before the run, so later edits to the document's areas cannot reach it. It
    // serves two checks: the areas that finish puts back and the backup that the second start
    // makes.
    const TAreaList stored = Document().Areas;

    h.start(ProgramBuilder().add(EndOfLine));
    TRunState *run = &RunState();
    run->KeyDownTable[65] = 1;
    run->ScanCodeDownTable[300] = 1;
    run->HeldKeyCount = 2;
    run->HeldButtonCount = 1;
    run->CurrentTransparency = 7;
    run->NamedFileEntry = ShortString("dane.txt");
    run->ErrorTrapping = 1;
    run->MousePositions[2].UpX = 9;
    errors->TrappedErrorNumber = -102;
    RunFlags().NoFileConfirm = true;
    Document().Areas[3].x1 = 40;
    Document().Areas[10].defined = 1;
    ASSERT_NE(JoystickState().Joystick1, nullptr);
    h.finish();

    EXPECT_EQ(Document().Areas, stored);
    EXPECT_EQ(JoystickState().Joystick1, nullptr);
    EXPECT_EQ(JoystickState().Joystick2, nullptr);

    h.start(ProgramBuilder().add(EndOfLine));
    run = &RunState();
    EXPECT_EQ(run->KeyDownTable[65], 0);
    EXPECT_EQ(run->ScanCodeDownTable[300], 0);
    EXPECT_EQ(run->HeldKeyCount, 0);
    EXPECT_EQ(run->HeldButtonCount, 0);
    // The resting value is -1, not 0, so filling the state with zeros would not be enough.
    EXPECT_EQ(run->CurrentTransparency, -1);
    EXPECT_FALSE(run->NamedFileEntry.has_value());
    EXPECT_EQ(run->ErrorTrapping, 0);
    EXPECT_EQ(run->MousePositions[2].UpX, 0);
    EXPECT_EQ(errors->TrappedErrorNumber, 0);
    EXPECT_FALSE(RunFlags().NoFileConfirm);
    EXPECT_EQ(run->AreasBackup, stored);
    ASSERT_NE(JoystickState().Joystick1, nullptr);
    EXPECT_EQ(JoystickState().Joystick1->id(), 0);
    EXPECT_EQ(JoystickState().Joystick2->id(), 1);
    h.finish();
}

TEST(RunState, CopyAreas_AllOrOneRecord)
{
    TAreaList source{};
    TAreaList target{};
    source[0].x1 = 1;
    source[199].x1 = 2;
    CopyAreas(target, source, 199);
    EXPECT_EQ(target[199].x1, 2);
    EXPECT_NE(target[0].x1, 1);
    // Of the indexes tried, -1 alone means the whole list: 199 copies just that record, and 200
    // leaves record 0 as it was.
    CopyAreas(target, source, 200);
    EXPECT_NE(target[0].x1, 1);
    CopyAreas(target, source, -1);
    EXPECT_EQ(target, source);
    CopyAreas(target, target, -1);
    EXPECT_EQ(target, source);
}

// Joystick 1 plugged in at (100, 200), joystick 2 missing.
class OneJoystick : public TJoystickService {
public:
    int ReadPosition(int32_t deviceId, TJoystickInfo &info) override
    {
        // For this result ReadJoystickPosition gives -1 on both axes, while ReadRawJoystickInfo
        // throws EJoystickError.
        if (deviceId != 0)
            return 167;
        info = {100, 200};
        return 0;
    }
};

TEST(Joystick, MissingDeviceReadsMinusOne_PresentOneItsAxes)
{
    int32_t x = 0, y = 0;
    {
        test::TTestRun run;
        TJoystickState &joysticks = JoystickState();
        ReadJoystickPosition(joysticks.Joystick1.get(), x, y);
        EXPECT_EQ(x, -1);
        EXPECT_EQ(y, -1);

        OneJoystick device;
        // Declared after the device, so the slot is released before the device it refers to is
        // destroyed.
        JoystickServiceSlot::Scoped installed(device);
        ReadJoystickPosition(joysticks.Joystick1.get(), x, y);
        EXPECT_EQ(x, 100);
        EXPECT_EQ(y, 200);
        ReadJoystickPosition(joysticks.Joystick2.get(), x, y);
        EXPECT_EQ(x, -1);
        EXPECT_EQ(y, -1);
        TJoystickInfo info;
        EXPECT_THROW(ReadRawJoystickInfo(*joysticks.Joystick2, info), EJoystickError);
    }
    // Between runs there is no joystick object.
    ReadJoystickPosition(JoystickState().Joystick1.get(), x, y);
    EXPECT_EQ(x, -1);
}

} // namespace
} // namespace tamrie
