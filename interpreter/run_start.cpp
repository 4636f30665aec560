#include "interpreter/run_start.h"
#include "interpreter/kept_forms.h"

#include <algorithm>
#include <vector>

#include "core/document.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "core/icon_codes.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/interfaces/run_host.h"
#include "core/run_flags.h"
#include "core/program_layout.h"
#include "core/ui_text.h"
#include "interpreter/animated_items.h"
#include "interpreter/blocks.h"
#include "interpreter/character.h"
#include "interpreter/dispatch.h"
#include "interpreter/file_commands.h"
#include "interpreter/lookups.h"
#include "interpreter/media_channels.h"
#include "interpreter/operand_reader_impl.h"
#include "interpreter/run.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_messages.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/program_walk.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "runtime/drawing_shapes.h"
#include "runtime/event_queue.h"
#include "runtime/picture_commands.h"
#include "runtime/text_output.h"
#include "runtime/variables.h"

namespace tamrie {

TAMRIE_USES_TEXTS(4256, 4256)
TAMRIE_USES_TEXTS(5018, 5018)

namespace {

constexpr int EscStopText = 2256;
constexpr int UserStopText = 3018;

} // namespace

void SaveProgramBackup()
{
    TRunState &s = RunState();
    const TProgramBuffer &program = ProgramBuffer();
    const int count = std::clamp<int>(program.count, 0, MaxProgramWords);
    s.ProgramBackup.assign(program.words.begin(), program.words.begin() + count);
    s.BackupHeld = true;
}

void RestoreProgramBackup()
{
    TRunState &s = RunState();
    if (!s.BackupHeld)
        return;
    TProgramBuffer &program = ProgramBuffer();
    std::copy(s.ProgramBackup.begin(), s.ProgramBackup.end(), program.words.begin());
    program.count = static_cast<int16_t>(s.ProgramBackup.size());
    ++Document().ProgramRevision;
    // What was kept of the compacted program's statements stands for other words now.
    DropKeptForms();
    s.ProgramBackup.clear();
    s.ProgramBackup.shrink_to_fit();
    s.BackupHeld = false;
}

void CompactProgramForRun()
{
    TRunState &s = RunState();
    TTokenReaderState &r = TokenReaderState();
    TProgramBuffer &program = ProgramBuffer();
    const TProgramViewState &view = ProgramViewState();
    const int32_t count = std::clamp<int32_t>(program.count, 0, MaxProgramWords);
    s.RunIndexMap.assign(static_cast<size_t>(count), 0);
    s.IndexMapHeld = true;

    bool lineComment = false;
    int32_t blockDepth = 0;
    bool lineSplit = false;
    int32_t k = 0;
    for (int32_t j = 0; j < count; ++j) {
        if (j == view.SelectionFrom)
            s.RunRangeStart = k;
        const TIconCode c = program[j];
        const bool endsLine = IsLineEnd(j);
        if (c != EmptyField)
            lineSplit = false;
        bool dropped = false;
        if (c == LineCommentIcon && blockDepth == 0) {
            lineComment = true;
            dropped = true;
        } else if (c == BlockCommentBegin && !lineComment) {
            ++blockDepth;
            dropped = true;
        } else if (c == LineSplit) {
            lineSplit = true;
            dropped = true;
        } else if (IsCommentCode(c) || (lineComment && c != EndOfLine) || blockDepth > 0 ||
                   (c == EmptyField && lineSplit)) {
            dropped = true;
        }
        if (!dropped) {
            program[k] = c & CodeMask;
            s.RunIndexMap[static_cast<size_t>(k)] = j;
            ++k;
        }
        // The block ends after the compacted form of its last item; when that item was dropped
        // the block ends before the next kept one, which lies outside the selection.
        if (j + 1 == view.SelectionTo)
            r.RunRangeEnd = k;
        if (endsLine)
            lineComment = false;
        if (c == BlockCommentEnd && blockDepth > 0)
            --blockDepth;
    }
    program.count = static_cast<int16_t>(k);
    ++Document().ProgramRevision;
    s.RunIndexMap.resize(static_cast<size_t>(k));
}

int32_t CheckDuplicateLabels()
{
    TTokenReaderState &r = TokenReaderState();
    const int32_t savedPos = r.RunPos;
    const int32_t savedLeft = r.RunItemsLeft;
    int32_t result = -1;
    try {
        std::vector<TLabelValue> labels;
        labels.reserve(64);
        const TProgramBuffer &program = ProgramBuffer();
        for (int32_t p = 0; p < program.count && result == -1; ++p) {
            if (program[p] != HelperHeader)
                continue;
            if (static_cast<int>(labels.size()) >= MaxHelperLabels) {
                result = -p;
                break;
            }
            TLabelValue label;
            // The label's value may run to the end of the program, whatever range was read last.
            r.RunPos = p + 1;
            r.RunItemsLeft = program.count - (p + 1);
            label.Kind = ReadLiteralValue(label.Value);
            for (const TLabelValue &earlier : labels) {
                if (LabelValuesEqual(label, earlier)) {
                    result = p;
                    break;
                }
            }
            labels.push_back(label);
        }
    } catch (const std::exception &) {
        // The check only reads; whatever a damaged label raises is found again by the run.
    }
    r.RunPos = savedPos;
    r.RunItemsLeft = savedLeft;
    return result;
}

void StripQuotes(const ShortString &text, ShortString &result)
{
    result = text;
    const int n = text.length();
    if (n > 1 && text[0] == '"' && text[n - 1] == '"')
        result.assign(text.view().substr(1, static_cast<size_t>(n - 2)));
}

int32_t RestoreAndMapRunPos(int32_t pos)
{
    TRunState &s = RunState();
    const int32_t compacted = ProgramBuffer().count;
    pos = std::clamp(pos, 0, compacted);
    int32_t mapped = pos;
    if (pos < compacted && s.IndexMapHeld && pos < static_cast<int32_t>(s.RunIndexMap.size()))
        mapped = s.RunIndexMap[static_cast<size_t>(pos)];
    RestoreProgramBackup();
    if (pos >= compacted)
        mapped = ProgramBuffer().count;
    s.RunIndexMap.clear();
    s.RunIndexMap.shrink_to_fit();
    s.IndexMapHeld = false;
    return mapped;
}

void ErrorItemPlace(int32_t pos, int32_t &row, int32_t &column)
{
    const TProgramBuffer &program = ProgramBuffer();
    row = 0;
    column = 0;
    const int32_t end = std::min<int32_t>(pos, program.count);
    for (int32_t i = 0; i < end; ++i) {
        if (IsLineEnd(i)) {
            column = 0;
            ++row;
        } else {
            column += IconPixelWidth(program[i]) / 39;
        }
    }
}

void StopItemPlace(int32_t pos, int32_t &row, int32_t &column)
{
    const TProgramBuffer &program = ProgramBuffer();
    row = 0;
    column = 0;
    const int32_t end = std::min<int32_t>(pos, program.count);
    for (int32_t i = 0; i < end; ++i) {
        const TIconCode code = program[i];
        if (code == EndOfLine || code == LineSplit) {
            column = 0;
            ++row;
        } else if (code == HelperHeader && column > 0) {
            column = 1;
            ++row;
        } else {
            ++column;
        }
    }
}

void ShowItemInEditor(int32_t row, int32_t column)
{
    TEditorServices &editor = EditorServices();
    editor.ScrollProgramToLine(row);
    editor.ScrollProgramToColumn(column - ProgramViewState().VisibleColumns / 2);
    RunWindowControl().HideRunWindow();
    editor.SetRunMenuState(true);
    TRunFlags &f = RunFlags();
    f.BlinkX = (column - ProgramViewState().LeftColumn) * 39;
    f.BlinkY = (row - ProgramViewState().TopLine) * 29;
    RunWindowControl().StartBlink(f.BlinkX, f.BlinkY);
}

void StartRun()
{
    InstallOutputFormats();
    // A run starts from nothing of the one before.
    BeginActiveRun();
    TRunState &s = RunState();
    TTokenReaderState &r = TokenReaderState();
    r.RunRangeEnd = 0;
    SaveProgramBackup();
    CompactProgramForRun();
    // The label check reads numbers written in digits: the reader must be there before it, or
    // every such label reads as 0 and the second one as a duplicate.
    InstallInterpreterOperandReader();
    s.DuplicateLabelResult = CheckDuplicateLabels();

    RunWindowControl().CentreOverMainWindow();
    AttachMediaDevice();
    RunSceneState().DirtyRect.clear();

    const TProgramBuffer &program = ProgramBuffer();
    r.RunPos = r.RunSelectionOnly != 0 ? s.RunRangeStart : 0;
    if (r.RunSelectionOnly != 0 && r.RunPos < program.count && program[r.RunPos] == HelperHeader) {
        r.RunPos += 1;
        double value = 0;
        ReadLiteralValue(value);
    }
    r.RunItemsLeft = CountItemsToNextLabel(r.RunPos, r.RunSelectionOnly != 0);
    SkipLineEnds();

    CharacterState().CharacterShown =
        r.RunItemsLeft > 0 && r.RunPos >= 0 && r.RunPos < program.count && program[r.RunPos] == CmdHide ? 0 : 1;

    PrepareRunScene();
    ClearRunScene();

    RunFlags().RunActive = true;
    RunFlags().RunClosing = false;
    EvaluationErrors().EffectsEnabled = 1;

    EditorServices().SetRunMenuState(false);
    RunHost().SetSceneCursor(0);
    // Relative paths of a run start from its program's folder, whichever folder Tamrie was
    // started from and wherever the run before moved it; a program not saved yet keeps the
    // process's folder.
    SetCurrentFolder({});
    const QString programFolder = ToQString(Document().ProgramFolder);
    if (!programFolder.isEmpty() && DirectoryExists(programFolder))
        SetCurrentFolder(ResolvePath(programFolder));
    if (RunHost().PauseButtonDown())
        RunHost().SetPauseButton(false);
    RunFlags().NoFileConfirm = false;
    EvaluationErrors().TrappedErrorNumber = 0;

    // A block run inside a helper gets the helper's frame, which is never popped.
    s.BlockRunInHelper = r.RunSelectionOnly != 0 && IsHelperLabelInRange() ? 1 : 0;
    if (s.BlockRunInHelper != 0) {
        TBlockState &b = BlockState();
        TCallFrame &frame = b.CallStack[0];
        frame.ReturnPos = program.count;
        frame.ItemsLeft = 0;
        frame.RepeatDepth = 0;
        frame.RepeatState = 0;
        frame.CallKind = 0;
        AttachFreshLocals(frame);
        b.CallDepth = 1;
    }

    // The run's clock starts with the run; the first step is due now.
    StepLoopState().NextStepTime = StepLoopState().RunClock;
    RunHost().ScheduleNextStep(0);
}

namespace {

// The end of every run, whichever way it ended: the areas written back as the run found them,
// the editor's insert buffer and the mouse let go, then the run's state released.
void EndRun()
{
    TRunState &s = RunState();
    if (s.AreasSaved) {
        CopyAreas(Document().Areas, s.AreasBackup, -1);
        s.AreasSaved = false;
    }
    EditorServices().InsertBufferFree();
    RunHost().ReleaseMouseButtons();
    RunSceneState().DirtyRect.clear();
    EndActiveRun();
}

} // namespace

void RunCloseQuery()
{
    if (RunFlags().RunClosing)
        return;
    RunFlags().RunActive = false;
    RunFlags().RunClosing = true;
    try {
        // Whatever still waits for the program ends now with ERunAborted.
        RunHost().ProcessMessages();
    } catch (...) {
        // The clean-up below runs whatever the pending messages raised.
    }

    TRunState &s = RunState();
    TTokenReaderState &r = TokenReaderState();
    r.RunSelectionOnly = 0;
    DetachMediaDevice();
    EditorServices().WaitOrStopVideo(0);
    EditorServices().SetRunMenuState(true);

    if (s.StopReason != 0) {
        const int32_t reason = s.StopReason;
        int32_t pos = r.RunPos > 0 ? r.RunPos - 1 : r.RunPos;
        pos = RestoreAndMapRunPos(pos);
        r.RunPos = pos;
        int32_t row = 0, column = 0;
        StopItemPlace(pos, row, column);
        ShowItemInEditor(row, column);
        try {
            const ShortString caption = RunErrorCaption(StoppedCaption);
            RunMessage(GetUiText(reason == 1 ? EscStopText : UserStopText), caption, false);
        } catch (...) {
            RunWindowControl().StopBlink();
            s.StopReason = 0;
            EndRun();
            throw;
        }
        RunWindowControl().StopBlink();
        s.StopReason = 0;
    } else {
        RunRestoreOnEnd();
    }
    EndRun();
}

void RunRestoreOnEnd()
{
    TRunState &s = RunState();
    RestoreProgramBackup();
    // The run's current folder ends with it: the windows take relative paths from the process's.
    SetCurrentFolder({});
    s.RunIndexMap.clear();
    s.RunIndexMap.shrink_to_fit();
    s.IndexMapHeld = false;
}

} // namespace tamrie
