// The value format dialog: builds the text of a format constant from its controls and shows
// the constant's icon and a sample value written with the format. The rules live in
// TValueFormatControls (value_format_builder.h); this window only mirrors them.
#pragma once

#include <QDialog>
#include <QImage>

#include "platform/service_slot.h"
#include "core/program_buffer.h"
#include "runtime/value_format_builder.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace tamrie {

class TValueFormatForm : public QDialog {
public:
    explicit TValueFormatForm(QWidget *parent = nullptr);

    // A new literal holding the format: shown modally; OK gives the literal's code, Cancel
    // frees it again and gives -1.
    TIconCode Execute();

    // The controls from a format text (without its leading double quote); the unit stays.
    void LoadFormat(const std::string &format);

    // For the window's own use and for tests: the literal being built, its format, the
    // previews and the controls.
    TIconCode LiteralCode() const { return literal_; }
    const std::string &FormatText() const { return format_; }
    const QImage &IconPreview() const { return iconPreview_; }
    const QImage &OutputPreview() const { return outputPreview_; }
    TValueFormatControls &Controls() { return controls_; }
    // Starts a literal as Execute does, without showing the window.
    void BeginLiteral();
    // Frees the literal of a cancelled use.
    void CancelLiteral();

    QTabWidget *PagesNotebook = nullptr;
    QSpinBox *IntegerDigitsEdit = nullptr;
    QCheckBox *ThousandsCheck = nullptr;
    QCheckBox *DecimalsCheck = nullptr;
    QSpinBox *DecimalsEdit = nullptr;
    QCheckBox *TrailingZerosCheck = nullptr;
    QCheckBox *ThousandthsCheck = nullptr;
    QCheckBox *ExponentCheck = nullptr;
    QSpinBox *ExponentDigitsEdit = nullptr;
    QCheckBox *ExponentSignCheck = nullptr;
    QComboBox *PatternCombo = nullptr;
    QComboBox *UnitCombo = nullptr;
    QCheckBox *DateCheck = nullptr;
    QComboBox *DatePatternCombo = nullptr;
    QLineEdit *SeparatorEdit = nullptr;
    QCheckBox *TimeCheck = nullptr;
    QComboBox *TimePatternCombo = nullptr;
    QButtonGroup *AlignmentGroup = nullptr;

private:
    void ControlChanged(TFormatSender sender);
    void PatternComboChange(const QString &text);
    void UnitComboChange(int index);
    // Controls from controls_, without rebuilding.
    void ShowControls();
    // controls_ from the controls.
    void ReadControls();
    void Rebuild(const std::string &format);

    TValueFormatControls controls_;
    TIconCode literal_ = 0;
    std::string format_;
    QImage iconPreview_;
    QImage outputPreview_;
    QLabel *iconLabel_ = nullptr;
    QLabel *outputLabel_ = nullptr;
    // Off while the controls are being filled or the format built.
    bool FormatRebuildEnabled = true;
};

// The text of the format constant at the program index (without its leading double quote);
// false when the cell holds no format constant or an empty one.
bool FormatConstantAt(int32_t index, std::string &format);

// How a new format constant goes into the program: the program editor installs its command
// insertion (one cell, with its undo) here.
class TFormatConstantInsertion {
public:
    virtual ~TFormatConstantInsertion() = default;
    // Puts one cell holding code into the program at position; false when it could not.
    virtual bool InsertCell(int32_t position, TIconCode code) = 0;
};

// Without the program editor nothing can be inserted.
class TNoFormatConstantInsertion : public TFormatConstantInsertion {
public:
    bool InsertCell(int32_t position, TIconCode code) override
    {
        (void)position;
        (void)code;
        return false;
    }
};
using FormatConstantInsertionSlot = TServiceSlot<TFormatConstantInsertion, TNoFormatConstantInsertion>;

// A new format constant built in the dialog and put into the program at the position. Gives
// its code, or -1 when the dialog was cancelled or the cell could not be inserted (the literal
// is freed then).
TIconCode InsertFormatConstant(TValueFormatForm &form, int32_t position);

// Edits the format constant at the index in the dialog: OK puts the new literal into the cell
// and marks the program modified. A cell that holds no format constant (or an empty one) gets a
// new constant inserted in front of it instead. Gives the new literal's code, or -1.
TIconCode EditFormatConstant(TValueFormatForm &form, int32_t index);

} // namespace tamrie
