/*
 * Wires the main window's web-link and upload commands to the network, the browser and the
 * on-screen status window. UploadClick makes a transfer object that shows its own status window,
 * bundles it with the other callbacks through RealUploadServices, and hands the bundle to
 * UploadProject. WebLinkClick instead runs straight through: it shows a status window, looks the
 * address up and opens it, turning the same window into an error message on failure.
 */
#include "mainwindow/online_commands.h"

#include <QApplication>

#include "core/document.h"
#include "core/ui_text.h"
#include "editor/program_statistics.h"
#include "mainwindow/online_service.h"
#include "mainwindow/online_status_dialog.h"
#include "mainwindow/server_form_dialog.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace tamrie {

namespace {

QString Ui(int n) { return ToQString(GetUiText(n)); }

// SetLayout(1) comes before exec() because exec() blocks until the dialog closes, and that layout
// supplies the OK button.
void ShowStatusError(QWidget *owner, int caption, int text)
{
    TOnlineStatusDialog status(owner);
    status.setWindowTitle(Ui(caption));
    status.ShowError(Ui(text));
    status.SetLayout(1);
    status.exec();
}

} // namespace

TProgramCounts CurrentProgramCounts()
{
    const TDocument &doc = Document();
    TProgramCounts c;
    c.Elements = CountProgramElements(doc.Program);
    // The element count must come first: it gives the end index that bounds both the danger-flag
    // scan and the line and helper count.
    const int32_t end = IndexAfterElements(doc.Program, c.Elements);
    c.DangerFlags = ProgramDangerFlags(doc.Program, end, doc.ResourceTable);
    const TLinesAndHelpers lh = CountLinesAndHelpers(doc.Program, end);
    c.Lines = lh.Lines;
    c.Helpers = lh.Helpers;
    return c;
}

TUploadServices RealUploadServices(QWidget *window, IFtpUploader &ftp)
{
    TUploadServices sv;
    // These values are read once and copied into the callbacks, so the form and the final page use
    // the same client parameters and directory throughout one upload.
    const TClientParams client = CurrentClientParams();
    const TServiceDirectory directory = CurrentServiceDirectory();
    const THttpClientFactory factory = RealHttpClientFactory();
    sv.RunForm = [=](int mode, const TParamList &params, std::string &reply) {
        return RunOnlineForm(window, mode, params, reply, client, factory, directory, ExecDialogRunner());
    };
    // Only the address is kept, so the uploader must outlive the returned services.
    sv.Ftp = &ftp;
    sv.DoneUrl = [=] { return UploadDoneUrl(factory, client, directory); };
    sv.OpenPage = [](const std::string &url) { return OpenWebAddress(url); };
    sv.Inform = [](int n) { ShowHostMessage(Ui(n), Ui(5401), TMsgIcon::Information); };
    sv.ShowError = [window] { ShowStatusError(window, 5401, 5421); };
    // The shared pointer lets the minimising call leave the window state for the later restoring
    // call, even through copies of the callback. A maximised window thus comes back maximised.
    sv.Minimise = [window, state = std::make_shared<Qt::WindowStates>()](bool minimise) {
        if (!window)
            return;
        if (minimise) {
            *state = window->windowState();
            window->showMinimized();
        } else if (window->isMinimized()) {
            window->setWindowState(*state);
        }
    };
    // Qt stacks override cursors, so each true needs one matching false.
    sv.Busy = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    sv.Counts = CurrentProgramCounts;
    sv.ReplyKey = CurrentUploadReplyKey();
    return sv;
}

namespace {

// The transfer with its status window on screen.
class TStatusFtpUploader : public IFtpUploader {
public:
    explicit TStatusFtpUploader(QWidget *owner) : owner_(owner) {}
    TFtpStatus Upload(const QString &localFile, const TFtpAccount &account) override
    {
        TOnlineStatusDialog status(owner_);
        status.setWindowTitle(Ui(5401));
        status.ShowWorking(Ui(5420));
        status.SetLayout(0);
        if (QApplication::platformName() != "offscreen")
            status.show();
        return TCurlFtpUploader().Upload(localFile, account);
    }

private:
    QWidget *owner_;
};

} // namespace

void UploadClick(QWidget *window)
{
    TStatusFtpUploader ftp(window);
    UploadProject(RealUploadServices(window, ftp));
}

void WebLinkClick(QWidget *owner, int tag)
{
    TOnlineStatusDialog status(owner);
    status.setWindowTitle(Ui(5325));
    status.ShowWorking(Ui(5308));
    status.SetLayout(0);
    if (QApplication::platformName() != "offscreen") {
        status.show();
        // Handles pending paint events before the lookup holds up the event loop, while leaving
        // clicks and keys queued so that the command cannot be started again from here.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    const std::string url =
        WebLinkUrl(RealHttpClientFactory(), WebLinkTarget(tag), CurrentClientParams(), CurrentServiceDirectory());
    if (url.empty() || !OpenWebAddress(url)) {
        // Qt applies a change of modality only to a hidden window, so the modeless status window
        // is hidden before exec() shows it as modal.
        status.hide();
        status.ShowError(Ui(5304));
        status.SetLayout(1);
        status.exec();
    }
}

} // namespace tamrie
