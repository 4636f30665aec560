/*
 * Connects the step loop's media, launcher and video statements to the run-time routines that do
 * the work. The classes just forward; each install function puts the address of one object into
 * the matching slot.
 */
#include "runtime/media_statements.h"

#include "interpreter/dispatch.h"
#include "runtime/media_launcher.h"
#include "runtime/media_video.h"

namespace tamrie {

namespace {

class TMediaStatementsImpl : public TMediaStatements {
public:
    // The tamrie:: prefix reaches the free function; without it the name would find this member
    // and call itself without end.
    bool IsStepHeld() override { return tamrie::IsStepHeld(); }
};

class TLauncherStatementsImpl : public TLauncherStatements {
public:
    int32_t LaunchTableEntry(const ShortString &entry, bool relativeToProgramFolder) override
    {
        return tamrie::LaunchTableEntry(entry, relativeToProgramFolder);
    }
};

class TVideoStatementsImpl : public TVideoStatements {
public:
    void ExecuteVideoCommand(bool areaGiven, int32_t count, const QRect &area, bool fitToArea) override
    {
        tamrie::ExecuteVideoCommand(areaGiven, count, area, fitToArea);
    }
    void SkipVideoCommand() override { tamrie::SkipVideoCommand(); }
};

} // namespace

void InstallMediaStatements()
{
    // A function-local static outlives this call, so the address handed to the slot stays valid.
    static TMediaStatementsImpl statements;
    MediaStatementsSlot::install(&statements);
}

void InstallLauncherStatements()
{
    static TLauncherStatementsImpl statements;
    LauncherStatementsSlot::install(&statements);
}

void InstallVideoStatements()
{
    static TVideoStatementsImpl statements;
    VideoStatementsSlot::install(&statements);
}

} // namespace tamrie
