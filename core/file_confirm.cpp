/*
 * Builds the yes/no question for a file operation from two numbered texts with the name between
 * them, and puts it to the host unless the run has switched such questions off.
 */
#include "core/file_confirm.h"

#include "core/run_flags.h"
#include "core/ui_text.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace tamrie {

bool ConfirmFileOperation(const ShortString &name, int operation)
{
    if (operation < foDelete || operation > foOverwrite)
        operation = foDelete;
    TAMRIE_USES_TEXTS(5042, 5047);
    TAMRIE_USES_TEXTS(5087, 5092);
    // Texts come in pairs: renaming (1) a file takes 3044 and 3045, an existing folder 3089 and
    // 3090.
    const int base = 3042 + 2 * operation + (DirectoryExistsShort(name) ? 45 : 0);
    const std::string text = GetUiTextLong(base) + name.str() + GetUiTextLong(base + 1);
    const ShortString caption = GetUiText(3041);
    if (RunFlags().NoFileConfirm)
        return true;
    TMessageRequest r;
    r.Text = DecodeCodePage(text);
    r.Caption = ToQString(caption);
    r.Buttons = TMsgButtons::YesNo;
    r.Kind = TQuestionKind::FileOperation;
    r.OwnBox = true;
    return CurrentHost().Message(r) == TMsgAnswer::Yes;
}

} // namespace tamrie
