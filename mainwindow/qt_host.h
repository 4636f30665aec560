// The host a person answers: Qt's message boxes and standard dialogs.
#pragma once

#include <QString>

#include "platform/host.h"

namespace tamrie {

// "description|pattern;pattern|..." as Qt's name filters ("description (pattern pattern)").
QStringList QtNameFilters(const QString &windowsFilter);

class TQtHost : public THost {
public:
    bool Interactive() const override { return true; }
    TMsgAnswer Message(const TMessageRequest &request) override;
    TFileDialogResult FileDialog(const TFileDialogRequest &request) override;
    std::optional<int> ChooseColor(TColorDialogRequest &request) override;
    bool ChooseFont(TFontDialogRequest &request) override;
    bool PrintDialog(TPrintDialogRequest &request) override;
    int ChooseItem(const TItemChooserRequest &request) override;
    TValueBoxResult ValueBox(const TValueBoxRequest &request) override;
    void Beep(int type) override;
};

} // namespace tamrie
