// The dialog of a server-described form: its controls are built from the service's description,
// its values go back to the service, and OK repeats until the service gives its answer.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "mainwindow/server_form.h"

class QScrollArea;
class QWidget;
class QPushButton;

namespace tamrie {

// Runs a modal dialog and gives its result; tests answer the dialogs themselves.
using TDialogRunner = std::function<int(QDialog &)>;
TDialogRunner ExecDialogRunner();

class TOnlineInputDialog : public QDialog {
public:
    TOnlineInputDialog(TOnlineFormSession &session, TDialogRunner runner, QWidget *owner = nullptr);

    // Builds the controls of a form (what was there goes first).
    void BuildForm(const TFormDescription &form);
    std::vector<TControlValue> CollectValues() const;
    // The text of the privacy box.
    QString InfoBoxText() const;

    // One exchange, with the status window owned by owner; what Exchange gave.
    TOnlineFormSession::Outcome RunExchange(QWidget *owner);

    // The built controls by name (tests fill them in).
    QWidget *Control(const QString &name) const;
    QPushButton *InfoButton() const { return info_; }
    QPushButton *OkButton() const { return ok_; }

private:
    struct TBuilt {
        QString Name;
        QWidget *Widget;
        std::vector<TListEntry> Values; // a combo list's values
        bool Password = false;
    };
    void ClearControls();
    void FitToContent();
    void OkClicked();
    void InfoClicked();

    TOnlineFormSession &session_;
    TDialogRunner runner_;
    QScrollArea *scroll_;
    QWidget *content_;
    QPushButton *info_, *ok_, *cancel_;
    std::vector<TBuilt> built_;
    int nextTop_ = 15;
    int initialHeight_ = 310;
};

// One conversation: true with the service's answer in result, false when it failed or the person
// cancelled. The parameters are sent with every request.
bool RunOnlineForm(QWidget *owner, int mode, const std::vector<std::pair<std::string, std::string>> &params,
                   std::string &result, const TClientParams &client, const THttpClientFactory &factory,
                   const TServiceDirectory &directory, const TDialogRunner &runner);

} // namespace tamrie
