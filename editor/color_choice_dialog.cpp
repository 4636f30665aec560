/*
 * Lays out the colour dialog, passes clicks to model_ and shows the model's state again through
 * refresh. The widgets hold no rules of their own: a signal changes the model, then refresh writes
 * the result back while updating_ keeps the radio handlers from feeding it in again. Execute
 * starts the model, runs the dialog and answers the new literal on OK, or else tag_, which an icon
 * button sets to its code.
 */
#include "editor/color_choice_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "core/color_literal.h"
#include "core/document.h"
#include "core/help_window.h"
#include "core/hint_text.h"
#include "core/icon_name_table.h"
#include "core/program_words.h"
#include "core/ui_text.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "platform/palette.h"
#include "platform/raster.h"
#include "platform/raster_draw.h"

namespace tamrie {

namespace {

QString Ui(int number) { return DecodeCodePage(GetUiText(number).view()); }

// "short|status": the tool tip is the short part.
void SetHint(QWidget *w, int number)
{
    const QString text = Ui(number);
    // With "More|Opens all colours" the tip is "More" and the status text "Opens all colours".
    // Without a bar both get the whole text.
    const qsizetype bar = text.indexOf('|');
    w->setToolTip(bar < 0 ? text : text.left(bar));
    w->setStatusTip(bar < 0 ? text : text.mid(bar + 1));
}

QPixmap IconPixmap(TIconCode code)
{
    TRaster raster(39, 29);
    TCanvas canvas(raster);
    DrawProgramIcon(canvas, code, 0, 0, 0, false, false);
    // The copy gives the pixmap's source its own pixels, since the raster ends with this function.
    return QPixmap::fromImage(raster.wrap().copy());
}

// Sixteen cells of 25 pixels from x = 3 end at 403, inside the 408 pixel wide frame.
constexpr int CellSize = 25;
// The integer constant of the first standard colour; the other fifteen follow it.
constexpr int ColourConstantItem = 106;

// A colour cell: the colour in a raised bevel, and pressed into the panel while it is chosen.
QIcon CellIcon(const QColor &colour)
{
    QIcon icon;
    for (const bool down : {false, true}) {
        QPixmap picture(CellSize - 4, 24);
        picture.fill(QColor(192, 192, 192));
        QPainter painter(&picture);
        const QRect r = picture.rect().adjusted(0, 0, -1, -1);
        painter.setPen(down ? QColor(64, 64, 64) : Qt::white);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(down ? Qt::white : QColor(64, 64, 64));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        // The colour patch is 14 by 17 pixels in both states but starts at 4 instead of 3 when
        // down. That shift of one pixel, with the swapped edge colours, makes the cell look
        // pressed.
        painter.fillRect(r.adjusted(down ? 4 : 3, down ? 4 : 3, down ? -2 : -3, down ? -2 : -3), colour);
        // Painting must end before the pixmap is handed to the icon.
        painter.end();
        // The On picture belongs to a checked button, so refresh changes a cell's look with
        // setChecked alone.
        icon.addPixmap(picture, QIcon::Normal, down ? QIcon::On : QIcon::Off);
    }
    return icon;
}
constexpr int IconHints = 4317; // foreground palette, background palette, ..., background RGB

} // namespace

TColorChoiceForm::TColorChoiceForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Ui(4300));
    setFixedSize(420, 182);

    auto *frame = new QGroupBox(this);
    frame->setGeometry(6, 2, 408, 40);
    for (int i = 0; i < ColorCellCount; ++i) {
        auto *cell = new QToolButton(frame);
        cell->setGeometry(3 + i * CellSize, 8, CellSize, 28);
        cell->setCheckable(true);
        cell->setIcon(CellIcon(QColor::fromRgb(ColorWordToPixel(StandardColorRGB(i)))));
        cell->setIconSize(QSize(CellSize - 4, 24));
        // A click on a checkable button flips its own state, so pressing the lowered cell would
        // raise it. The cells are in no exclusive group either; refresh lowers the model's cell
        // again and raises the others.
        connect(cell, &QToolButton::clicked, this, [this, i] {
            updating_ = true;
            model_.PressCell(i);
            updating_ = false;
            refresh();
        });
        cells_[static_cast<size_t>(i)] = cell;
    }

    preview_ = new QLabel(this);
    preview_->setGeometry(14, 58, 39, 29);
    SetHint(preview_, 4312);

    moreButton_ = new QPushButton(Ui(4301), this);
    moreButton_->setGeometry(8, 98, 86, 25);
    SetHint(moreButton_, 4302);
    connect(moreButton_, &QPushButton::clicked, this, [this] { more(); });

    auto *typeBox = new QGroupBox(Ui(4303), this);
    typeBox->setGeometry(104, 46, 150, 80);
    SetHint(typeBox, 4304);
    paletteRadio_ = new QRadioButton(Ui(4305), typeBox);
    paletteRadio_->setGeometry(10, 20, 136, 20);
    SetHint(paletteRadio_, 4306);
    trueRadio_ = new QRadioButton(Ui(4307), typeBox);
    trueRadio_->setGeometry(10, 40, 136, 20);
    SetHint(trueRadio_, 4308);
    rgbRadio_ = new QRadioButton(Ui(4309), typeBox);
    rgbRadio_->setGeometry(10, 60, 136, 18);
    SetHint(rgbRadio_, 4310);
    rgbRadio_->hide();
    rgbRadio_->setEnabled(false);
    paletteRadio_->setChecked(true);
    // One click toggles both radios, so this can run twice. It reads trueRadio_ rather than the
    // signal's argument, so the second run sets the same kind again.
    auto kindChanged = [this] {
        if (updating_)
            return;
        model_.SetKind(trueRadio_->isChecked() ? TrueColourKind : PaletteColourKind);
        refresh();
    };
    connect(paletteRadio_, &QRadioButton::toggled, this, kindChanged);
    connect(trueRadio_, &QRadioButton::toggled, this, kindChanged);

    auto *meaningBox = new QGroupBox(Ui(4313), this);
    meaningBox->setGeometry(262, 46, 152, 80);
    SetHint(meaningBox, 4316);
    foreRadio_ = new QRadioButton(Ui(4314), meaningBox);
    foreRadio_->setGeometry(10, 20, 136, 20);
    backRadio_ = new QRadioButton(Ui(4315), meaningBox);
    backRadio_->setGeometry(10, 40, 136, 20);
    foreRadio_->setChecked(true);
    // The two radios of this box exclude each other, so the background one's signal, on or off,
    // covers both choices.
    connect(backRadio_, &QRadioButton::toggled, this, [this](bool on) {
        if (updating_)
            return;
        model_.SetBackground(on);
        refresh();
    });

    for (int i = 0; i < 3; ++i) {
        auto *button = new QToolButton(this);
        button->setGeometry(8 + i * 46, 140, 43, 33);
        button->setIconSize(QSize(39, 29));
        // Leaving through reject makes Execute answer tag_, so no literal is made for an icon.
        connect(button, &QToolButton::clicked, this, [this, i] {
            tag_ = model_.ClickIcon(i);
            reject();
        });
        icons_[static_cast<size_t>(i)] = button;
    }

    auto *ok = new QPushButton(Ui(4002), this);
    ok->setGeometry(170, 146, 76, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    auto *cancel = new QPushButton(Ui(4003), this);
    cancel->setGeometry(252, 146, 76, 25);
    connect(cancel, &QPushButton::clicked, this, [this] {
        tag_ = -1;
        reject();
    });
    auto *help = new QPushButton(Ui(4005), this);
    help->setGeometry(334, 146, 76, 25);
    connect(help, &QPushButton::clicked, this, [] {
        // An exception must not escape into Qt's event loop. If help cannot be shown, the dialog
        // simply stays open.
        try {
            HelpBinding().ShowHelpKeyword(QStringLiteral("Colors"));
        } catch (const std::exception &) {
        }
    });
}

// Runs the dialog once and gives back a code or -1. A test's answer comes before the host; with
// neither a test nor an interactive host the result is -1 without a window. OK can also give -1,
// when Confirm finds no free text key.
TIconCode TColorChoiceForm::Execute(bool hasColour, int32_t colour, bool background, int kind)
{
    // Esc and the window's close button set no tag, so they answer this -1, and an icon code from
    // an earlier run cannot come back.
    tag_ = -1;
    updating_ = true;
    model_.Start(hasColour, colour, background, kind);
    // Qt ignores unchecking the checked radio of an exclusive pair, so both are set: the one given
    // true makes the switch.
    paletteRadio_->setChecked(model_.Kind() == PaletteColourKind);
    trueRadio_->setChecked(model_.Kind() == TrueColourKind);
    backRadio_->setChecked(model_.Background());
    foreRadio_->setChecked(!model_.Background());
    updating_ = false;
    showCellNames();
    refresh();
    bool confirmed = false;
    if (AnswerForTest)
        confirmed = AnswerForTest(*this);
    else if (CurrentHost().Interactive())
        confirmed = exec() == QDialog::Accepted;
    else
        return -1;
    // The literal goes into the text table only now: a cancelled choice or an icon leaves none.
    return confirmed ? model_.Confirm() : tag_;
}

void TColorChoiceForm::showCellNames()
{
    // The names of the colour constants: the window is made before the table of icon names,
    // so they are read each time it opens.
    for (int i = 0; i < ColorCellCount; ++i) {
        // Cell i takes the name of entry 106 + i, so cell 5 shows the name of entry 111.
        const TIconNameEntry &entry = Document().IconNames.entry(FirstValueBank, ColourConstantItem + i);
        const QString name = DecodeCodePage(IconEntryName(entry).view());
        cells_[static_cast<size_t>(i)]->setToolTip(name);
        cells_[static_cast<size_t>(i)]->setStatusTip(name);
    }
}

void TColorChoiceForm::more()
{
    TColorDialogRequest request;
    request.Color = model_.Colour();
    // An empty answer leaves kind and colour alone. A chosen colour switches to the true-colour
    // kind even if it equals one of the sixteen cells.
    if (const std::optional<int> chosen = CurrentHost().ChooseColor(request)) {
        updating_ = true;
        model_.ChooseTrueColour(*chosen);
        updating_ = false;
        refresh();
    }
}

// Writes the model's state into the widgets. The foreground and background radios are left out,
// because that choice changes only through their own click or in Execute, which sets them itself.
// updating_ is false on return, so a caller that still needs the guard must raise it again.
void TColorChoiceForm::refresh()
{
    updating_ = true;
    paletteRadio_->setChecked(model_.Kind() == PaletteColourKind);
    trueRadio_->setChecked(model_.Kind() == TrueColourKind);
    // With a true colour this is -1, which matches no cell, so all of them are raised.
    const int lowered = model_.LoweredCell();
    for (int i = 0; i < ColorCellCount; ++i)
        cells_[static_cast<size_t>(i)]->setChecked(i == lowered);
    const std::array<TIconCode, 3> codes = model_.IconButtons();
    for (int i = 0; i < 3; ++i) {
        icons_[static_cast<size_t>(i)]->setIcon(IconPixmap(codes[static_cast<size_t>(i)]));
        // The hints lie in pairs, foreground then background: icon 1 for a background reads 4317 +
        // 2 + 1 = 4320.
        SetHint(icons_[static_cast<size_t>(i)], IconHints + 2 * i + (model_.Background() ? 1 : 0));
    }
    TRaster raster(39, 29);
    DrawColorChoicePreview(raster, model_);
    preview_->setPixmap(QPixmap::fromImage(raster.wrap().copy()));
    updating_ = false;
}

} // namespace tamrie
