// The colour choice dialog: 16 colour cells, the preview of the colour literal, "&Więcej..."
// for any colour through the host's colour dialog, the palette or true-colour kind, foreground
// or background, and three colour command icons that leave the colour open. The rules live in
// TColorChoiceModel; Execute answers a new colour literal, an icon's code or -1.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "editor/color_choice_model.h"

class QAbstractButton;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tamrie {

class TColorChoiceForm : public QDialog {
public:
    explicit TColorChoiceForm(QWidget *parent = nullptr);

    TIconCode Execute(bool hasColour, int32_t colour, bool background, int kind);

    // Tests answer the modal run: true for OK.
    std::function<bool(TColorChoiceForm &)> AnswerForTest;

    const TColorChoiceModel &Model() const { return model_; }
    QToolButton *ColourCell(int i) const { return cells_[static_cast<size_t>(i)]; }
    QToolButton *IconButton(int i) const { return icons_[static_cast<size_t>(i)]; }
    QRadioButton *PaletteRadio() const { return paletteRadio_; }
    QRadioButton *TrueColourRadio() const { return trueRadio_; }
    QRadioButton *ForegroundRadio() const { return foreRadio_; }
    QRadioButton *BackgroundRadio() const { return backRadio_; }
    QPushButton *MoreButton() const { return moreButton_; }

private:
    void refresh();
    void showCellNames();
    void more();

    TColorChoiceModel model_;
    bool updating_ = false;
    TIconCode tag_ = -1;
    std::array<QToolButton *, ColorCellCount> cells_{};
    std::array<QToolButton *, 3> icons_{};
    QLabel *preview_ = nullptr;
    QPushButton *moreButton_ = nullptr;
    QRadioButton *paletteRadio_ = nullptr;
    QRadioButton *trueRadio_ = nullptr;
    QRadioButton *rgbRadio_ = nullptr;
    QRadioButton *foreRadio_ = nullptr;
    QRadioButton *backRadio_ = nullptr;
};

} // namespace tamrie
