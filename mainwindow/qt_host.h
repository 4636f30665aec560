// The host a person answers: Qt's message boxes and standard dialogs.
#pragma once

#include <QRect>
#include <QString>
#include <memory>

#include "platform/host.h"

class QFileDialog;

namespace tamrie {

class TMessageBoxForm;
class TSaveChangesForm;

// The file list of a Qt file dialog with its sizes and dates in Polish.
void ShowFileColumnsInPolish(QFileDialog &dialog);

// "description|pattern;pattern|..." as Qt's name filters ("description (pattern pattern)").
QStringList QtNameFilters(const QString &windowsFilter);

class TQtHost : public THost {
public:
    TQtHost();
    ~TQtHost() override;
    bool Interactive() const override { return true; }
    TMsgAnswer Message(const TMessageRequest &request) override;
    TFileDialogResult FileDialog(const TFileDialogRequest &request) override;
    std::optional<int> ChooseColor(TColorDialogRequest &request) override;
    bool ChooseFont(TFontDialogRequest &request) override;
    bool PrintDialog(TPrintDialogRequest &request) override;
    int ChooseItem(const TItemChooserRequest &request) override;
    TValueBoxResult ValueBox(const TValueBoxRequest &request) override;
    void Beep(int type) override;
    int ChooseSaveTarget(const QString &first, const QString &second) override;

    // The program's own windows the host shows, made on first use and kept to the end.
    TMessageBoxForm &MessageBoxForm();
    TSaveChangesForm &SaveChangesForm();

private:
    std::unique_ptr<TMessageBoxForm> messageBox_;
    std::unique_ptr<TSaveChangesForm> saveChanges_;
};

// The blinking program icon of a failed run in screen coordinates; empty when none blinks.
QRect BlinkingIconScreenRect();

} // namespace tamrie
