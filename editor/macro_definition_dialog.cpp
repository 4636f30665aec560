/*
 * Lets the user put together a macro as a strip of program icons. EditMacro loads the model from
 * Macros(), draws both strips and waits for the answer. Meanwhile clicks on the offered strip and
 * the back button change the model, and drawStrips shows the result. The model is the one place
 * the macro is kept during this, and it is confirmed into Macros() after acceptance.
 */
#include "editor/macro_definition_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include "core/program_words.h"
#include "core/ui_text.h"
#include "editor/macros.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "platform/raster.h"
#include "platform/raster_draw.h"

namespace tamrie {

namespace {

// The dialog names its texts by string-table id.
QString Text(int id) { return DecodeCodePage(GetUiText(id - 2000).view()); }

// These ranges cover the ids passed to Text in this dialog. Text subtracts 2000, so 6250 reads
// entry 4250.
TAMRIE_USES_TEXTS(6250, 6254);
TAMRIE_USES_TEXTS(6002, 6003);

// Icons stand 39 pixels apart, so the third starts at 78. The width is at least 1, which gives an
// empty strip a valid raster, and copy() gives the image its own pixels before the raster is
// destroyed.
QPixmap StripPixmap(const std::vector<TIconCode> &codes, int width)
{
    TRaster raster(std::max(width, 1), 29);
    TCanvas canvas(raster);
    canvas.setBrushColor(0xC0C0C0); // button face
    canvas.fillRect(0, 0, raster.width(), 29);
    for (size_t i = 0; i < codes.size(); ++i)
        DrawProgramIcon(canvas, codes[i], static_cast<int>(i) * 39, 0, 0, false, false);
    return QPixmap::fromImage(raster.wrap().copy());
}

QLabel *Bevelled(QWidget *parent, QRect geometry)
{
    auto *label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The pixmap must start at the top left of the contents, because eventFilter works out the
    // clicked icon from there.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

} // namespace

TMacroDefinitionForm::TMacroDefinitionForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MacroDefinitionForm"));
    setWindowTitle(Text(6250));
    setFixedSize(488, 216);
    auto *offeredLabel = new QLabel(Text(6251), this);
    offeredLabel->setGeometry(8, 8, 472, 16);
    offered_ = Bevelled(this, QRect(8, 26, 472, 33));
    offered_->setObjectName(QStringLiteral("OfferedStrip"));
    // QLabel has no click signal, so mouse presses are caught by the filter.
    offered_->installEventFilter(this);
    auto *stripLabel = new QLabel(Text(6252), this);
    stripLabel->setGeometry(8, 70, 472, 16);
    strip_ = Bevelled(this, QRect(8, 88, MacroStripCapacity * 39 + 4, 33));
    strip_->setObjectName(QStringLiteral("MacroStrip"));
    always_ = new QCheckBox(Text(6254), this);
    always_->setGeometry(8, 134, 300, 22);
    back_ = new QPushButton(Text(6253), this);
    back_->setGeometry(8, 176, 90, 28);
    ok_ = new QPushButton(Text(6002), this);
    ok_->setGeometry(288, 176, 90, 28);
    ok_->setDefault(true);
    auto *cancel = new QPushButton(Text(6003), this);
    cancel->setGeometry(390, 176, 90, 28);
    connect(back_, &QPushButton::clicked, this, [this] {
        if (model_.Back())
            drawStrips();
    });
    connect(always_, &QCheckBox::toggled, this, [this](bool on) { model_.AlwaysComplete = on; });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TMacroDefinitionForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == offered_ && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int x = mouse->position().toPoint().x() - offered_->contentsRect().left();
        // A press at x = 80 gives 80 / 39 = 2, the third icon. The test for x >= 0 is needed
        // because integer division would turn -5 into icon 0.
        if (x >= 0 && model_.Offer(x / 39))
            drawStrips();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TMacroDefinitionForm::drawStrips()
{
    // 468 pixels hold twelve icons, while the macro's strip is as wide as its content: three codes
    // take 117.
    offered_->setPixmap(StripPixmap(TMacroDefinitionModel::Offered(), 468));
    const std::vector<TIconCode> &strip = model_.Strip();
    strip_->setPixmap(StripPixmap(strip, static_cast<int>(strip.size()) * 39));
}

bool TMacroDefinitionForm::EditMacro(TIconCode code, uint8_t flag)
{
    model_.Start(Macros(), code, flag);
    // Follows Start, so that the box shows the loaded macro's setting; the toggled handler writes
    // the same value back.
    always_->setChecked(model_.AlwaysComplete);
    drawStrips();
    // Stays false when there is neither a test answer nor an interactive host, so such a call ends
    // like a cancel.
    bool confirmed = false;
    if (AnswerForTest)
        confirmed = AnswerForTest(*this);
    else if (CurrentHost().Interactive())
        confirmed = exec() == QDialog::Accepted;
    if (confirmed)
        model_.Confirm(Macros());
    return confirmed;
}

} // namespace tamrie
