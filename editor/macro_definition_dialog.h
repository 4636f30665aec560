// The macro definition dialog: the offered elements, the macro strip of one command, "always
// complete", back, OK and cancel. The rules live in TMacroDefinitionModel.
#pragma once

#include <QDialog>
#include <functional>

#include "editor/macro_definition_model.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace tamrie {

class TMacroDefinitionForm : public QDialog {
public:
    explicit TMacroDefinitionForm(QWidget *parent = nullptr);

    // Composes the macro of (code, flag); true when OK defined it.
    bool EditMacro(TIconCode code, uint8_t flag);

    // Tests answer the modal run: true for OK.
    std::function<bool(TMacroDefinitionForm &)> AnswerForTest;

    const TMacroDefinitionModel &Model() const { return model_; }
    QLabel *OfferedStrip() const { return offered_; }
    QLabel *MacroStrip() const { return strip_; }
    QCheckBox *AlwaysCompleteBox() const { return always_; }
    QPushButton *BackButton() const { return back_; }
    QPushButton *OkButton() const { return ok_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawStrips();

    TMacroDefinitionModel model_;
    QLabel *offered_ = nullptr;
    QLabel *strip_ = nullptr;
    QCheckBox *always_ = nullptr;
    QPushButton *back_ = nullptr;
    QPushButton *ok_ = nullptr;
};

} // namespace tamrie
