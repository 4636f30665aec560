/*
 * Delivers a run's messages to the user through the host's message box or, in the unattended mode,
 * to an error file. The wrappers build the text and end in one function that chooses between the
 * two. Writing the file also records a code in the unattended state, and the reset after a run
 * reads that code to decide whether to empty the file.
 */
#include "interpreter/run_messages.h"

#include "core/run_flags.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace tamrie {

std::string ErrorFileBytes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // Skips the LF of a CR LF pair, so the pair gives one line break and not two.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += '\n';
        } else {
            out += c;
        }
    }
    // The cut comes before the trim, so a line break that the cut leaves at the end is removed
    // too.
    if (out.size() > 255)
        out.resize(255);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

void WriteErrorFile(std::string_view text, int32_t code)
{
    TUnattendedState &u = UnattendedState();
    if (!u.ErrorFileName.empty()) {
        QString error;
        if (!WriteFileReplacing(DecodeCodePage(u.ErrorFileName), ErrorFileBytes(text), &error))
            throw EInOutError(error.toStdString());
    }
    // Reached when the write succeeded or no file is named; a failed write throws and leaves the
    // old code.
    u.ErrorFileCode = code;
}

void ResetErrorFile()
{
    // A nonzero code means the file holds this run's message, which must stay.
    if (UnattendedState().ErrorFileCode == 0)
        WriteErrorFile({}, 0);
}

std::string RunStampText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toStdString();
}

void WriteRunStamp()
{
    const TUnattendedState &u = UnattendedState();
    if (u.StampFileName.empty())
        return;
    QString error;
    if (!WriteFileReplacing(DecodeCodePage(u.StampFileName), RunStampText(LocalNow()), &error))
        throw EInOutError(error.toStdString());
}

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
    // Room for three strings of 255 characters each.
    text.reserve(765);
    text.append(prefix.view());
    text.append(name.view());
    text.append(suffix.view());
    return ShowRunMessage(text, 1, caption, yesNo);
}

} // namespace tamrie
