#include "interpreter/run_messages.h"

#include "core/neighbours/shared_flags.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace tamrie {

bool ShowRunMessage(std::string_view text, int32_t code, const ShortString &caption, bool yesNo)
{
    if (RunFlags().UnattendedMode) {
        ErrorFileWriterSlot::get().WriteErrorFile(text, code);
        return false;
    }
    TMessageRequest request;
    request.Text = DecodeCodePage(text);
    request.Caption = ToQString(caption);
    request.Buttons = yesNo ? TMsgButtons::YesNo : TMsgButtons::Ok;
    request.OwnBox = true;
    const TMsgAnswer answer = CurrentHost().Message(request);
    return answer == TMsgAnswer::Yes || answer == TMsgAnswer::Ok;
}

bool RunMessage(const ShortString &text, const ShortString &caption, bool yesNo)
{
    return ShowRunMessage(text.view(), 1, caption, yesNo);
}

bool RunMessageWithName(const ShortString &prefix, const ShortString &name, const ShortString &suffix,
                        bool yesNo, const ShortString &caption)
{
    std::string text;
    text.reserve(765);
    text.append(prefix.view());
    text.append(name.view());
    text.append(suffix.view());
    return ShowRunMessage(text, 1, caption, yesNo);
}

} // namespace tamrie
