#include "interpreter/run_state.h"

#include "core/document.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/run_host.h"
#include "core/run_flags.h"
#include "interpreter/animated_items.h"
#include "interpreter/blocks.h"
#include "interpreter/character.h"
#include "interpreter/colour_arguments.h"
#include "interpreter/joystick.h"
#include "interpreter/operand_reader_impl.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_support.h"
#include "interpreter/step_loop.h"
#include "interpreter/waits.h"
#include "language/evaluation_errors.h"
#include "runtime/argument_readers.h"
#include "runtime/coordinates.h"
#include "runtime/data_files.h"
#include "runtime/event_queue.h"
#include "runtime/program_timers.h"
#include "runtime/text_output_state.h"
#include "runtime/variables.h"

namespace tamrie {

void CopyAreas(TAreaList &target, const TAreaList &source, int32_t index)
{
    if (index >= AreaCount)
        return;
    const TAreaList copy = source;
    if (index < 0)
        target = copy;
    else
        target[static_cast<size_t>(index)] = copy[static_cast<size_t>(index)];
}

void ParsePictureRects()
{
    TRunState &s = RunState();
    const TResourceTable &table = Document().ResourceTable;
    for (int row = 0; row < ResourceRows; ++row) {
        bool given = false;
        TCellRect rect;
        ParseCellRectangle(table.cell(ColumnPictures, row), given, rect);
        TAreaRecord &r = s.PictureRects[static_cast<size_t>(row)];
        r.defined = given ? 1 : 0;
        r.x1 = rect.left;
        r.y1 = rect.top;
        r.x2 = rect.right;
        r.y2 = rect.bottom;
        s.PictureSizeGiven[static_cast<size_t>(row)] = rect.right != CellMaxInt ? 1 : 0;
    }
    s.PictureSizeGiven[ResourceRows] = 0;
}

void InitRunState()
{
    TRunState &s = RunState();
    // The video panel of the resource table's player: none yet (it comes with the video player).
    InitVariablesRunState();
    s.MousePositions = {};
    s.KeyDownTable = {};
    s.ScanCodeDownTable = {};
    s.HeldKeyCount = 0;
    s.HeldButtonCount = 0;
    s.CurrentTransparency = -1;
    InitColourArgumentRunState();
    EditorServices().SetRunMenuState(false);
    // Both stopwatches, and the program timers further down the order.
    InitProgramTimerRunState();
    InitEventQueueRunState();
    // The typed-character items: the key state's run state (it comes with the waits).
    // Text layers: none in use (they come with text output).
    InitWaitRunState();
    CopyAreas(s.AreasBackup, Document().Areas, -1);
    s.AreasSaved = true;
    ParsePictureRects();
    InitCoordinateRunState();
    s.NamedFileEntry.reset();
    // The file slots with their formats and the record-position cache.
    InitDataFilesRunState();
    // The shape bitmap, the variable-file buffer and the work text buffers: they come with
    // drawing, variable files and text values.
    // The for-loop start flag and the switch state: the step loop's.
    // The watch panel's run flag: it comes with the variables panel.
    s.SceneCursor = 0;
    RunHost().SetSceneCursor(0);
    // Relative paths of a run start from its program's folder, whichever folder Tamrie was
    // started from and wherever the run before moved it; a program not saved yet keeps the
    // process's folder.
    SetCurrentFolder({});
    const QString programFolder = ToQString(Document().ProgramFolder);
    if (!programFolder.isEmpty() && DirectoryExists(programFolder))
        SetCurrentFolder(ResolvePath(programFolder));
    // The real function's precision, with the numeric trees' operand reader.
    InitNumbersRunState();
    // The text layers, the output fonts and their settings.
    InitTextOutputRunState();
    InitStepLoopRunState();
    if (RunHost().PauseButtonDown())
        RunHost().SetPauseButton(false);
    s.OutputCursor = TOutputCursor();
    // The insert buffer is forgotten by the editor when the run starts (it comes with the
    // editor's insert buffer).
    // Esc stops the run: set with the event queue above.
    CharacterState().CharacterGlyphBase = 1000001;
    CharacterState().CloudGlyphBase = 1000031;
    // The xor value of drawn items: the step loop's.
    // The current folder: paths are resolved against the program's folder by the path layer,
    // so the process's working folder is left alone.
    // The output font and its settings, the record-position cache: they come with text output
    // and data files.
    InitHelperCallRunState();
    // The caret has no font of its own (reset with the output cursor above).
    // The program timers: emptied with the stopwatches above.
    // The picture buffer: it comes with the picture statements.
    RunFlags().NoFileConfirm = false;
    s.InputEnabled = 1;
    EvaluationErrors().TrappedErrorNumber = 0;
    s.ErrorTrapping = 0;
    s.WatchPanelFrozen = 0;
    InitJoysticks();
}

void FreeRunState()
{
    TRunState &s = RunState();
    if (s.AreasSaved) {
        CopyAreas(Document().Areas, s.AreasBackup, -1);
        s.AreasSaved = false;
    }
    s.PictureRects = {};
    s.PictureSizeGiven = {};
    // The shape bitmap, the variable-file buffer and the work text buffers: they come with
    // drawing, variable files and text values.
    FreeEventQueueRunState();
    EditorServices().InsertBufferFree();
    FreeTextOutputRunState();
    // The global variables and every call frame's locals, then the frames themselves.
    FreeVariablesRunState();
    FreeBlockRunState();
    FreeDataFilesRunState();
    s.NamedFileEntry.reset();
    // The switch stack: the step loop's.
    RunHost().ReleaseMouseButtons();
    // The video panel and the record-position cache: they come with video and data files.
    s.OutputCursor.CaretFont.reset();
    // The picture buffer and the resource table's player: they come with pictures and video.
    FreeProgramTimerRunState();
    // The awaited keys were freed with the event queue.
    FreeJoysticks();
    FreeHelperCallRunState();
    FreeNumbersRunState();
    FreeCoordinateRunState();
    FreeColourArgumentRunState();
    FreeWaitRunState();
    FreeAnimatedItemRunState();
    FreeStepLoopRunState();
    FreeCharacterRunState();
    FreeSceneRunState();
    s.KeyDownTable = {};
    s.ScanCodeDownTable = {};
    s.HeldKeyCount = 0;
    s.HeldButtonCount = 0;
}

} // namespace tamrie
