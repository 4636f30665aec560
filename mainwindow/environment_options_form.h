// The environment options dialog: every option of the settings file's OPTIONS section, the
// history count, the item colours with their preview, the tab count and the colours of the
// variables shown while a program runs. The rules are environment_options.h's.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "core/program_buffer.h"
#include "mainwindow/environment_options.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tamrie {

// A two-character number edit with its up and down buttons (0..20).
struct TCountEdit {
    QLineEdit *Edit = nullptr;
    QToolButton *Up = nullptr;
    QToolButton *Down = nullptr;
    int Value = 0;
};

class TEnvironmentOptionsForm : public QDialog {
public:
    explicit TEnvironmentOptionsForm(QWidget *parent = nullptr);
    ~TEnvironmentOptionsForm() override;

    // Shows the dialog on the current settings; on OK stores them and calls the effects. True
    // for OK.
    bool Execute(TOptionsEffects &effects);

    // The values the controls show (read back from them).
    const TEnvironmentOptions &Options() const { return options_; }
    // Selects the item colour the panel and "Zmień..." edit, and redraws the preview.
    void SelectItemColor(int which);
    // The item colour's colour dialog (the panel's click and "Zmień...").
    void ChangeItemColor();
    void ChangeDebugColor(int which);
    // The preview as drawn last.
    QImage PreviewImage() const;

    QCheckBox *ShowTransparent = nullptr, *WholeCommands = nullptr, *ShowErrors = nullptr;
    QCheckBox *AutoIndent = nullptr, *AutoPopup = nullptr, *ShowPosition = nullptr;
    QCheckBox *MinimizeAtRun = nullptr, *SaveProgramAtRun = nullptr, *PromptBeforeSaving = nullptr;
    QCheckBox *AutoOpenLast = nullptr, *ProgramSounds = nullptr, *ExitPrompt = nullptr;
    TCountEdit History;
    QComboBox *ItemColorChoice = nullptr;
    QLabel *Preview = nullptr;
    QFrame *ColorPanel = nullptr;
    QPushButton *ChangeColorButton = nullptr, *DefaultColorsButton = nullptr;
    QCheckBox *TabsAsSpaces = nullptr;
    TCountEdit Tabs;
    std::array<QPushButton *, 3> DebugButtons{};
    std::array<QLabel *, 3> DebugSamples{};
    QPushButton *DefaultDebugButton = nullptr;
    QPushButton *OkButton = nullptr, *CancelButton = nullptr, *HelpButton = nullptr;

    // Runs instead of the modal loop while the dialog is shown (tests): it works the controls
    // and closes the dialog with OK or Cancel.
    std::function<void(TEnvironmentOptionsForm &)> AnswerForTest;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Every check box that stands for one option alone (the prompt before saving has its rule).
    std::vector<std::pair<QCheckBox *, bool TEnvironmentOptions::*>> Checks() const;
    void LoadControls();
    void ReadChecks();
    void ShowCount(TCountEdit &count);
    void SetCount(TCountEdit &count, int value);
    void ShowColors();
    void DrawPreview();
    void MakeSampleComment();
    void FreeSampleComment();

    TEnvironmentOptions options_;
    int commandColorBefore_ = 0;
    TIconCode sampleComment_ = 0;
    QImage preview_;
};

} // namespace tamrie
