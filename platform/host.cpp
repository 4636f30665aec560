/*
 * Supplies the answers given when no person is there, and two short forms for asking whichever
 * host is in use. TUnattendedHost replies at once: Message falls back on DecliningAnswer, and the
 * dialogs report a cancel. ShowHostMessage and AskYesNo fill in a request and pass it to
 * CurrentHost.
 */
#include "platform/host.h"

namespace tamrie {

TMsgAnswer DecliningAnswer(TMsgButtons buttons)
{
    switch (buttons) {
    case TMsgButtons::Ok: return TMsgAnswer::Ok;
    case TMsgButtons::YesNo:
    case TMsgButtons::YesNoCancel: return TMsgAnswer::No;
    case TMsgButtons::AbortRetryIgnore: return TMsgAnswer::Abort;
    case TMsgButtons::OkCancel:
    case TMsgButtons::YesCancel:
    case TMsgButtons::RetryCancel: return TMsgAnswer::Cancel;
    }
    return TMsgAnswer::Cancel;
}

TMsgAnswer TUnattendedHost::Message(const TMessageRequest &request)
{
    // Tested before UnattendedAnswer, so a preset answer can't agree to a file operation.
    if (request.Kind == TQuestionKind::FileOperation)
        return DecliningAnswer(request.Buttons);
    if (request.UnattendedAnswer != TMsgAnswer::None)
        return request.UnattendedAnswer;
    return DecliningAnswer(request.Buttons);
}

TFileDialogResult TUnattendedHost::FileDialog(const TFileDialogRequest &request)
{
    // The filter index goes back unchanged, so a caller that stores it keeps its old choice.
    return {false, QString(), request.FilterIndex};
}

std::optional<int> TUnattendedHost::ChooseColor(TColorDialogRequest &) { return std::nullopt; }
bool TUnattendedHost::ChooseFont(TFontDialogRequest &) { return false; }
bool TUnattendedHost::PrintDialog(TPrintDialogRequest &) { return false; }
int TUnattendedHost::ChooseItem(const TItemChooserRequest &) { return -1; }
TValueBoxResult TUnattendedHost::ValueBox(const TValueBoxRequest &) { return {}; }
void TUnattendedHost::Beep(int) {}

void ShowHostMessage(const QString &text, const QString &caption, TMsgIcon icon)
{
    TMessageRequest r;
    r.Text = text;
    r.Caption = caption;
    r.Icon = icon;
    CurrentHost().Message(r);
}

bool AskYesNo(const QString &text, const QString &caption, TQuestionKind kind, bool ownBox)
{
    TMessageRequest r;
    r.Text = text;
    r.Caption = caption;
    r.Buttons = TMsgButtons::YesNo;
    r.Icon = TMsgIcon::Question;
    r.Kind = kind;
    r.OwnBox = ownBox;
    // Any answer but Yes counts as a refusal. UnattendedAnswer is left at None, so the unattended
    // host gives No for either kind.
    return CurrentHost().Message(r) == TMsgAnswer::Yes;
}

} // namespace tamrie
