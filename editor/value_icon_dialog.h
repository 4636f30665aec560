// The value icon dialog: what one icon of the program stands for (a number, an item, a key, or
// a named constant or variable with its initial value), which of its uses a change reaches, and
// an icon of the same name to join. Its rules live in TValueIconModel; this window shows them
// and hands its input there.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "editor/value_icon_model.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tamrie {

class TGlyphButton;

class TValueIconForm : public QDialog {
public:
    explicit TValueIconForm(QWidget *parent = nullptr);

    // Shows the dialog modally for the icon at index (negative: code -index outside the
    // program). True when OK was pressed with an answer that can be applied: text holds it.
    bool Execute(int32_t index, bool newIconFlag, ShortString &text);

    TValueIconModel &Model() { return model_; }

    TGlyphButton *OldIconButton = nullptr;
    TGlyphButton *NewIconButton = nullptr;
    TGlyphButton *ExistingIconButton = nullptr;
    QLabel *InvalidValueImage = nullptr;
    QLabel *OldNameLabel = nullptr;
    QLabel *OldValueLabel = nullptr;
    QLabel *ExistingValueLabel = nullptr;
    QLabel *ExistingCountLabel = nullptr;
    QLineEdit *NameEdit = nullptr;
    std::array<QLineEdit *, 4> ValueEdits{};
    QGroupBox *ScopeGroup = nullptr;
    QRadioButton *OnlyThisRadio = nullptr;
    QRadioButton *InHelperRadio = nullptr;
    QRadioButton *WholeProgramRadio = nullptr;
    QLabel *OneCountLabel = nullptr;
    QLabel *HelperCountLabel = nullptr;
    QLabel *ProgramCountLabel = nullptr;
    QLabel *HelperLabelImage = nullptr;
    QGroupBox *RoleGroup = nullptr;
    QRadioButton *IsLabelRadio = nullptr;
    QRadioButton *NotLabelRadio = nullptr;
    QRadioButton *AnyRoleRadio = nullptr;
    QGroupBox *KindGroup = nullptr;
    // Takes the keyboard for the kind grid while the group has the focus (it has no size).
    QLineEdit *KeyFocusEdit = nullptr;
    std::array<TGlyphButton *, 12> KindButtons{};
    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *HelpButton = nullptr;

    // Runs instead of the modal loop while the window is shown (tests): it types and presses
    // buttons; Execute then returns what they left.
    std::function<void(TValueIconForm &)> AnswerForTest;
    // Chooses an icon in the item window: the window's tag protocol in, the chosen code (or -1)
    // out. Set by the main window.
    static std::function<int(int tag)> &ChooseIcon();

    // Input as the window's controls give it (also for tests).
    void KindButtonClick(int bank);
    void PickFromItemWindow(int bank);
    void OkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowModel();
    void NameEdited(const QString &text);
    void ValueEdited(int field, const QString &text);
    bool ValueKey(int field, QKeyEvent *event);
    bool NameKey(QKeyEvent *event);
    bool KindKey(QKeyEvent *event);

    TValueIconModel model_;
    bool filling_ = false;
    bool lastKeyPrintable_ = false;
    bool typingName_ = false;
};

// The one value icon dialog, made on first use.
TValueIconForm &ValueIconForm();
// The frame the value icon dialogs share: a fixed client size, the dialog border and the
// small Arial of the program's dialogs.
void SetUpValueDialog(QDialog &dialog, const char *name, int width, int height, int fontPixels);
// Shows the dialog modally; while a test answers it (answer set), shows it and runs the answer
// in place of the modal loop. The result it was closed with; `stillOpen` when the answer left
// it open.
int RunValueDialog(QDialog &dialog, const std::function<void()> &answer, int stillOpen);

class TInitialValueConflictForm;
// The initial-value question the dialog asks, made on first use.
TInitialValueConflictForm &InitialValueConflictForm();
// The main window, which the program's dialogs belong to (null in tests without one).
QWidget *MainWindowParent();
// EditVariableDefinition runs this dialog from now on.
void InstallValueIconDialog();

} // namespace tamrie
