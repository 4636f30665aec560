/*
 * Turns error codes into captions and messages from the UI string table, and raises the errors
 * that abort or end a run. One test picks a code's caption and one offset table picks its text. A
 * coded error leaves its code in the shared evaluation state, where it can be looked up after the
 * throw.
 */
#include "interpreter/run_errors.h"

#include "core/interfaces/run_host.h"
#include "core/run_flags.h"
#include "core/ui_text.h"

namespace tamrie {

TAMRIE_USES_TEXTS(4120, 4120)
TAMRIE_USES_TEXTS(4122, 4122)
TAMRIE_USES_TEXTS(4132, 4132)
TAMRIE_USES_TEXTS(4137, 4137)
TAMRIE_USES_TEXTS(4140, 4141)
TAMRIE_USES_TEXTS(4144, 4160)
TAMRIE_USES_TEXTS(4100, 4105)
TAMRIE_USES_TEXTS(4107, 4111)

void PumpOrAbort()
{
    RunHost().ProcessMessages();
    // Tested after the pump, because a message handled there may be what stopped the run.
    if (!RunFlags().RunActive)
        throw ERunAborted();
}

EProgramError::EProgramError(TUiText text) : std::runtime_error(GetUiText(text.number).str()) {}

ShortString RunErrorCaption(TRunErrorCaption caption)
{
    ShortString text = GetUiText(static_cast<int>(caption));
    text.truncate(MaxCaptionLength);
    return text;
}

bool IsErrorCodeSyntax(int32_t code)
{
    return code == 0 || code == 2 || code == 3 || code == 4 || code == 5 || code == 8;
}

int ErrorMessageTextFor(int32_t code)
{
    // Offsets from UI text 2120, by code.
    static constexpr int Offsets[] = {0,  17, 31, 2,  24, 25, 26, 27, 28, 29, 30, 32,
                                      33, 34, 35, 36, 12, 20, 37, 38, 39, 21, 40};
    // Codes 0 to 22 have an entry: code 1 gives 2120 + 17 = 2137, while 23 or -1 falls back to
    // 2120.
    constexpr int32_t Count = static_cast<int32_t>(sizeof(Offsets) / sizeof(Offsets[0]));
    const int offset = code >= 0 && code < Count ? Offsets[code] : 0;
    return FirstErrorMessageText + offset;
}

void ErrorMessageFor(ShortString &caption, ShortString &text, int maxLength, int32_t code)
{
    caption = RunErrorCaption(IsErrorCodeSyntax(code) ? SyntaxCaption : RuntimeCaption);
    text = GetUiText(ErrorMessageTextFor(code));
    text.truncate(maxLength < 0 ? 0 : maxLength);
}

void RaiseCodedError(int32_t code)
{
    // The exception carries only text 2122, so the code has to be stored before the throw.
    EvaluationErrors().ProgramErrorCode = code;
    throw ESyntaxError(TUiText{CodedErrorText});
}

} // namespace tamrie
