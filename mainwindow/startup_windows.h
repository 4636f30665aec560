// The windows the start creates around the main window, in their fixed order. Windows that
// other parts of the program have not built yet stand as empty hidden windows under their
// names, so the order stays when they arrive.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

namespace tamrie {

// Created before the main window initialises (after TMainForm itself).
inline const char *const WindowsBeforeInit[] = {
    "TAboutForm", "TReplaceConfirmForm", "TInitialValueConflictForm", "TProgramPrintForm",
    "THelpersForm", "TMacroDefinitionForm", "TColorChoiceForm", "TResourceTableForm",
    "TFindReplaceForm", "TCommandPickerForm", "TEnvironmentOptionsForm",
    "TProgramStatisticsForm", "TMessageBoxForm", "TValueFormatForm", "THelperPropertiesForm",
};
// Created after it.
inline const char *const WindowsAfterInit[] = {
    "TAreaEditorForm", "TValueEntryForm", "TItemBankForm", "TIconDragForm",
    "TRunForm", "TSaveChangesForm", "TValuePreviewForm", "TFindSequenceForm",
};

class TStartupWindows {
public:
    // Creates the windows of the list in order; each is named after its form.
    template <size_t N>
    void Create(const char *const (&names)[N])
    {
        for (const char *name : names) {
            auto window = std::make_unique<QWidget>();
            window->setObjectName(QString::fromLatin1(name));
            window->hide();
            windows_.push_back(std::move(window));
        }
    }
    QWidget *Find(const QString &name) const;
    // The names in creation order.
    std::vector<QString> Names() const;

private:
    std::vector<std::unique_ptr<QWidget>> windows_;
};

} // namespace tamrie
