/*
 * Turns an exception that ended a step of the running program into its outcome: the run goes on,
 * or its window closes. RunErrorHandler rethrows the stored exception and sorts it by type. A
 * recoverable error may ask the user whether to stop, and otherwise leaves the run able to
 * continue. Fatal and unexpected ones go through EndWithMessage, which brings the editor's program
 * back before it points at the faulty item. A failure inside this handling is caught once more, so
 * that the run still ends.
 */
#include "interpreter/error_handler.h"

#include <new>
#include <string>

#include "core/interfaces/run_host.h"
#include "core/ui_text.h"
#include "interpreter/lookups.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_messages.h"
#include "interpreter/run_start.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"

namespace tamrie {

// The ranges stand 2000 above the numbers used below: 2161 appears as 4161, and 2220 to 2222 fall
// within 4220 to 4225.
TAMRIE_USES_TEXTS(4161, 4161)
TAMRIE_USES_TEXTS(4220, 4225)
TAMRIE_USES_TEXTS(4230, 4232)
TAMRIE_USES_TEXTS(4250, 4258)

namespace {

// Shown for an exception that no statement raised on purpose.
constexpr int UnexpectedFaultText = 2161;

// The message of a recoverable error with the stop question; true when the user chose to stop.
bool AskRecoverable(const ERecoverableError &e)
{
    // A withoutName of 0 means there is no wording for a missing name, so an empty name is then
    // still set between prefix and suffix. A media file without a name gets 2222 alone; with one,
    // 2220, the name, 2221.
    auto named = [&e](int prefix, int suffix, int withoutName, TRunErrorCaption caption) {
        const ShortString name = e.message();
        if (name.empty() && withoutName != 0)
            return RunMessage(GetUiText(withoutName), RunErrorCaption(caption), true);
        return RunMessageWithName(GetUiText(prefix), name, GetUiText(suffix), true, RunErrorCaption(caption));
    };
    // Tested ahead of EMediaError, so an exception matching both gets the wording built around the
    // name. The picture pair below keeps the same order.
    if (dynamic_cast<const EMediaFileNotFound *>(&e))
        return named(2220, 2221, 2222, MediaCaption);
    if (dynamic_cast<const EMediaError *>(&e))
        return RunMessage(e.message(), RunErrorCaption(MediaCaption), true);
    if (dynamic_cast<const EPictureFileNotFound *>(&e))
        return named(2230, 2231, 2232, PicturesCaption);
    if (dynamic_cast<const EPictureError *>(&e))
        return RunMessage(e.message(), RunErrorCaption(PicturesCaption), true);
    if (auto item = dynamic_cast<const EItemError *>(&e))
        return ItemErrorMessage(item->itemCode(), true);
    if (dynamic_cast<const EStackFileError *>(&e))
        return named(2250, 2251, 0, DrawersCaption);
    if (dynamic_cast<const ESceneFileError *>(&e))
        return named(2252, 2253, 0, SceneCaption);
    if (dynamic_cast<const EAreaError *>(&e))
        return named(2254, 2255, 0, AreasCaption);
    if (dynamic_cast<const EFileCreateError *>(&e))
        return named(2257, 2258, 0, FileCaption);
    return RunMessage(e.message(), RunErrorCaption(RuntimeCaption), true);
}

// The fatal path: program restored, the faulty item shown and blinking while the message is
// up, the window closed.
void EndWithMessage(bool show, const ShortString &text, const ShortString &caption)
{
    TTokenReaderState &r = TokenReaderState();
    // The position is mapped while the program is restored, and ErrorItemPlace needs the mapped
    // one to find row and column.
    const int32_t pos = RestoreAndMapRunPos(r.RunPos);
    r.RunPos = pos;
    int32_t row = 0, column = 0;
    ErrorItemPlace(pos, row, column);
    ShowItemInEditor(row, column);
    if (show)
        RunMessage(text, caption, false);
    RunWindowControl().StopBlink();
    RunHost().CloseRunWindow();
}

void HandleFatal(const EFatalProgramError &e)
{
    ShortString text = e.message();
    ShortString caption;
    bool show = true;
    if (dynamic_cast<const ESyntaxError *>(&e)) {
        caption = RunErrorCaption(SyntaxCaption);
        // This text only marks that the real wording depends on ProgramErrorCode; any other syntax
        // message is shown as it came.
        if (text == GetUiText(CodedErrorText))
            ErrorMessageFor(caption, text, ShortString::MaxLength, EvaluationErrors().ProgramErrorCode);
    } else if (dynamic_cast<const ERuntimeError *>(&e)) {
        caption = RunErrorCaption(RuntimeCaption);
    } else if (dynamic_cast<const EStoppedByUser *>(&e)) {
        caption = RunErrorCaption(StoppedCaption);
    } else {
        // Any other fatal kind ends the run silently, though the item is still shown in the
        // editor.
        show = false;
    }
    EndWithMessage(show, text, caption);
}

void HandleProgramError(const EProgramError &e)
{
    // Nothing stays held down across the error: the key tables empty and the window lets the
    // mouse go.
    ReleaseInputState();
    RunHost().ReleaseMouseButtons();
    if (auto recoverable = dynamic_cast<const ERecoverableError *>(&e)) {
        bool stop = false;
        // With trapping on, nothing is asked and stop stays false, so the run continues.
        if (RunState().ErrorTrapping == 0)
            stop = AskRecoverable(*recoverable);
        if (stop) {
            RunState().StopReason = 2;
            RunHost().CloseRunWindow();
        } else {
            ResetStepTime();
            StepLoopState().InStepLoop = 0;
        }
        return;
    }
    // The cast holds because RunErrorHandler passes only fatal or recoverable errors here; a plain
    // EProgramError must not be passed.
    HandleFatal(static_cast<const EFatalProgramError &>(e));
}

void HandleUnexpected(int uiText)
{
    RunHost().ReleaseMouseButtons();
    EndWithMessage(true, GetUiText(uiText), RunErrorCaption(RuntimeCaption));
}

} // namespace

void RunErrorHandler(std::exception_ptr error)
{
    // Rethrowing a null exception_ptr is undefined, so it has to be turned away first.
    if (!error)
        return;
    // An exception thrown inside a catch clause is not seen by its sibling clauses, hence the
    // outer try.
    try {
        try {
            std::rethrow_exception(error);
        } catch (const EFatalProgramError &e) {
            HandleProgramError(e);
        } catch (const ERecoverableError &e) {
            HandleProgramError(e);
        } catch (const EProgramError &e) {
            // Being neither a syntax, runtime nor stopped error, the wrapped exception closes the
            // run without a message.
            HandleFatal(EFatalProgramError(std::string_view(e.what())));
        } catch (const ERunAborted &) {
            RunHost().CloseRunWindow();
        } catch (const std::bad_alloc &) {
            HandleUnexpected(FirstErrorMessageText + 20);
        } catch (...) {
            HandleUnexpected(UnexpectedFaultText);
        }
    } catch (...) {
        // Showing the message failed (a missing text, the host): the run still ends, with the
        // editor's program back.
        RunRestoreOnEnd();
        RunWindowControl().StopBlink();
        RunHost().CloseRunWindow();
    }
}

} // namespace tamrie
