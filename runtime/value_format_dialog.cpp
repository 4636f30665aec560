/*
 * Lets the user put together a value format in a modal dialog and stores it as a text constant of
 * the program. A change in a widget runs one cycle: all widgets are read into controls_, the
 * format text is built, the possibly corrected controls are shown again, and Rebuild updates the
 * table entry and both previews. FormatRebuildEnabled is off during that cycle, so the widgets'
 * own signals do not start another. Execute holds a text table entry in literal_ while the dialog
 * is open, and the functions at the end place the resulting code in the program.
 */
#include "runtime/value_format_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/program_file.h"
#include "core/program_layout.h"
#include "core/program_words.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "interpreter/output_argument.h"
#include "core/help_window.h"
#include "language/format_style.h"
#include "platform/codepage.h"
#include "platform/palette.h"
#include "platform/raster_draw.h"

namespace tamrie {

TAMRIE_USES_TEXTS(6500, 6527)

namespace {

QString Ui(int n) { return ToQString(GetUiText(n)); }
// Both conversions go through ShortString, so a text longer than 255 bytes is cut.
QString Q(const std::string &s) { return ToQString(ShortString(s)); }
std::string S(const QString &s) { return ToShortString(s).str(); }

// The range 0 to 9 is the one ApplyNumberPattern clamps to, so a count read from a pattern is
// shown unchanged.
QSpinBox *Digits(QWidget *parent, int x, int y)
{
    auto *box = new QSpinBox(parent);
    box->setRange(0, 9);
    box->setGeometry(x, y, 44, 22);
    return box;
}

QCheckBox *Check(QWidget *parent, int text, int x, int y, int width = 140)
{
    auto *box = new QCheckBox(Ui(text), parent);
    box->setGeometry(x, y, width, 22);
    return box;
}

QComboBox *Combo(QWidget *parent, bool editable, int x, int y, int width)
{
    auto *box = new QComboBox(parent);
    box->setEditable(editable);
    box->setGeometry(x, y, width, 24);
    return box;
}

} // namespace

// The order matters: the widgets are created, then filled from controls_, and only then connected.
TValueFormatForm::TValueFormatForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Ui(4527));
    setFixedSize(486, 392);

    PagesNotebook = new QTabWidget(this);
    PagesNotebook->setGeometry(8, 8, 473, 321);
    // The tabs are added in the order of TFormatPage, so a tab index can be used directly as
    // controls_.Page and the other way round.
    for (int page = 0; page < 4; ++page) {
        auto *w = new QWidget;
        PagesNotebook->addTab(w, Ui(4500 + page));
    }
    QWidget *number = PagesNotebook->widget(NumberFormatPage);
    QWidget *dates = PagesNotebook->widget(DateTimeFormatPage);

    // A child of the dialog and not of a page, created after the notebook, so it lies on top and
    // stays visible whichever tab is chosen. The output and icon panels below work the same way.
    auto *alignment = new QFrame(this);
    alignment->setGeometry(18, 40, 244, 48);
    auto *alignmentLabel = new QLabel(Ui(4507), alignment);
    alignmentLabel->setGeometry(4, 0, 240, 18);
    AlignmentGroup = new QButtonGroup(this);
    // The button ids 0 to 2 are the values of controls_.Alignment.
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(Ui(4508 + i), alignment);
        radio->setGeometry(4 + 80 * i, 22, 80, 22);
        AlignmentGroup->addButton(radio, i);
    }

    (new QLabel(Ui(4511), number))->setGeometry(260, 80, 120, 18);
    IntegerDigitsEdit = Digits(number, 390, 78);
    ThousandsCheck = Check(number, 4512, 260, 104);
    DecimalsCheck = Check(number, 4513, 260, 130);
    DecimalsEdit = Digits(number, 390, 130);
    TrailingZerosCheck = Check(number, 4515, 276, 156);
    ThousandthsCheck = Check(number, 4514, 276, 180);
    ExponentCheck = Check(number, 4524, 260, 206);
    ExponentDigitsEdit = Digits(number, 390, 206);
    ExponentSignCheck = Check(number, 4525, 276, 230);
    // The pattern stands between the output sample and the literal's icon below the pages,
    // clear of both.
    (new QLabel(Ui(4526), number))->setGeometry(10, 222, 60, 18);
    PatternCombo = Combo(number, true, 70, 220, 180);
    for (const char *p : NumberPatternPresets)
        PatternCombo->addItem(Q(p));

    (new QLabel(Ui(4516), dates))->setGeometry(260, 80, 120, 18);
    // Not editable, and filled in the order of the units, so the index is the unit number.
    UnitCombo = Combo(dates, false, 260, 100, 190);
    for (int i = 0; i < 7; ++i)
        UnitCombo->addItem(Ui(4517 + i));
    DateCheck = Check(dates, 4504, 260, 130, 80);
    DatePatternCombo = Combo(dates, true, 260, 152, 190);
    for (const char *p : DatePatternPresets)
        DatePatternCombo->addItem(Q(p));
    (new QLabel(Ui(4506), dates))->setGeometry(260, 182, 80, 18);
    SeparatorEdit = new QLineEdit(dates);
    SeparatorEdit->setGeometry(340, 180, 27, 22);
    TimeCheck = Check(dates, 4505, 260, 206, 80);
    TimePatternCombo = Combo(dates, true, 260, 228, 190);
    for (const char *p : TimePatternPresets)
        TimePatternCombo->addItem(Q(p));

    auto *outputPanel = new QFrame(this);
    outputPanel->setFrameShape(QFrame::Panel);
    outputPanel->setGeometry(18, 140, 245, 83);
    outputLabel_ = new QLabel(outputPanel);
    // The same size as the image that Rebuild paints, 243 by 81.
    outputLabel_->setGeometry(1, 1, 243, 81);
    auto *iconPanel = new QFrame(this);
    iconPanel->setFrameShape(QFrame::Panel);
    iconPanel->setFrameShadow(QFrame::Sunken);
    iconPanel->setGeometry(20, 283, 244, 31);
    iconLabel_ = new QLabel(iconPanel);
    iconLabel_->setGeometry(1, 1, 242, 29);

    auto *ok = new QPushButton(Ui(4002), this);
    ok->setGeometry(23, 351, 100, 25);
    ok->setDefault(true);
    auto *cancel = new QPushButton(Ui(4003), this);
    cancel->setGeometry(191, 351, 100, 25);
    auto *help = new QPushButton(Ui(4005), this);
    help->setGeometry(366, 351, 100, 25);
    connect(help, &QPushButton::clicked, this, [] { HelpBinding().ShowHelpKeyword(QStringLiteral("Format")); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Nothing is connected yet, so showing the defaults starts no rebuild.
    ShowControls();
    auto changed = [this] { ControlChanged(TFormatSender::Other); };
    connect(PagesNotebook, &QTabWidget::currentChanged, this, changed);
    connect(AlignmentGroup, &QButtonGroup::idClicked, this, changed);
    for (QSpinBox *box : {IntegerDigitsEdit, DecimalsEdit, ExponentDigitsEdit})
        connect(box, &QSpinBox::valueChanged, this, changed);
    for (QCheckBox *box : {ThousandsCheck, DecimalsCheck, TrailingZerosCheck, ExponentCheck, ExponentSignCheck,
                           DateCheck, TimeCheck})
        connect(box, &QCheckBox::toggled, this, changed);
    // This check needs a sender of its own: sent as Other with fewer than four decimals and no
    // trailing zeros, the click would be undone at once.
    connect(ThousandthsCheck, &QCheckBox::toggled, this, [this] { ControlChanged(TFormatSender::ThousandthsCheck); });
    connect(DatePatternCombo, &QComboBox::currentTextChanged, this, changed);
    connect(TimePatternCombo, &QComboBox::currentTextChanged, this, changed);
    connect(SeparatorEdit, &QLineEdit::textChanged, this, changed);
    // Typing a pattern sets the number controls from it, the reverse of the other number widgets,
    // hence the separate handler.
    connect(PatternCombo, &QComboBox::currentTextChanged, this, [this](const QString &t) { PatternComboChange(t); });
    connect(UnitCombo, &QComboBox::currentIndexChanged, this, [this](int i) { UnitComboChange(i); });
}

void TValueFormatForm::ShowControls()
{
    // With the flag left on, the first setter that changes a widget would run ReadControls and
    // overwrite controls_ with widgets not yet updated. The old value is put back at the end, so a
    // call from inside a handler does not switch rebuilding on too early.
    const bool was = FormatRebuildEnabled;
    FormatRebuildEnabled = false;
    const TValueFormatControls &c = controls_;
    PagesNotebook->setCurrentIndex(c.Page);
    if (QAbstractButton *b = AlignmentGroup->button(c.Alignment))
        b->setChecked(true);
    IntegerDigitsEdit->setValue(c.IntegerDigits);
    ThousandsCheck->setChecked(c.Thousands);
    DecimalsCheck->setChecked(c.Decimals);
    DecimalsEdit->setValue(c.DecimalDigits);
    TrailingZerosCheck->setChecked(c.TrailingZeros);
    ThousandthsCheck->setChecked(c.Thousandths);
    ExponentCheck->setChecked(c.Exponent);
    ExponentDigitsEdit->setValue(c.ExponentDigits);
    ExponentSignCheck->setChecked(c.ExponentSign);
    // Setting the same text again would move the cursor to the end while the user types in the
    // middle.
    if (PatternCombo->currentText() != Q(c.Pattern))
        PatternCombo->setEditText(Q(c.Pattern));
    UnitCombo->setCurrentIndex(c.Unit);
    DateCheck->setChecked(c.Date);
    DatePatternCombo->setEditText(Q(c.DatePattern));
    SeparatorEdit->setText(Q(c.Separator));
    TimeCheck->setChecked(c.Time);
    TimePatternCombo->setEditText(Q(c.TimePattern));
    // Enabling follows the values just shown; a disabled widget keeps its value and is still read
    // by ReadControls.
    DecimalsEdit->setEnabled(c.DecimalControlsEnabled());
    ThousandthsCheck->setEnabled(c.DecimalControlsEnabled());
    TrailingZerosCheck->setEnabled(c.DecimalControlsEnabled());
    ExponentDigitsEdit->setEnabled(c.ExponentDigitsEnabled());
    DatePatternCombo->setEnabled(c.DatePatternEnabled());
    TimePatternCombo->setEnabled(c.TimePatternEnabled());
    SeparatorEdit->setEnabled(c.SeparatorEnabled());
    FormatRebuildEnabled = was;
}

void TValueFormatForm::ReadControls()
{
    TValueFormatControls &c = controls_;
    c.Page = PagesNotebook->currentIndex();
    // checkedId gives -1 when no button is checked, which then counts as left.
    c.Alignment = std::max(0, AlignmentGroup->checkedId());
    c.IntegerDigits = IntegerDigitsEdit->value();
    c.Thousands = ThousandsCheck->isChecked();
    c.Decimals = DecimalsCheck->isChecked();
    c.DecimalDigits = DecimalsEdit->value();
    c.TrailingZeros = TrailingZerosCheck->isChecked();
    c.Thousandths = ThousandthsCheck->isChecked();
    c.Exponent = ExponentCheck->isChecked();
    c.ExponentDigits = ExponentDigitsEdit->value();
    c.ExponentSign = ExponentSignCheck->isChecked();
    c.Pattern = S(PatternCombo->currentText());
    c.Unit = UnitCombo->currentIndex();
    c.Date = DateCheck->isChecked();
    c.DatePattern = S(DatePatternCombo->currentText());
    c.Separator = S(SeparatorEdit->text());
    c.Time = TimeCheck->isChecked();
    c.TimePattern = S(TimePatternCombo->currentText());
}

void TValueFormatForm::ControlChanged(TFormatSender sender)
{
    if (!FormatRebuildEnabled)
        return;
    FormatRebuildEnabled = false;
    ReadControls();
    // Building may correct controls_, so ShowControls has to follow. With 2 decimals and a click
    // on thousandths, this call raises the count to 4, and the next one puts the 4 into the spin
    // box.
    const std::string format = BuildValueFormat(controls_, sender);
    ShowControls();
    Rebuild(format);
    FormatRebuildEnabled = true;
}

void TValueFormatForm::PatternComboChange(const QString &text)
{
    if (!FormatRebuildEnabled)
        return;
    FormatRebuildEnabled = false;
    // Reads the other pages and the alignment too; the number fields are then replaced by what the
    // pattern says. Choosing "#.00" gives 2 decimals with trailing zeros, and no thousands or
    // exponent.
    ReadControls();
    const std::string format = ApplyNumberPattern(controls_, S(text));
    ShowControls();
    Rebuild(format);
    FormatRebuildEnabled = true;
}

void TValueFormatForm::UnitComboChange(int index)
{
    if (!FormatRebuildEnabled)
        return;
    FormatRebuildEnabled = false;
    // The patterns must be read before the unit is applied, because ApplyFormatUnit removes
    // letters from the patterns held in controls_.
    ReadControls();
    const std::string format = ApplyFormatUnit(controls_, index);
    ShowControls();
    Rebuild(format);
    FormatRebuildEnabled = true;
}

void TValueFormatForm::Rebuild(const std::string &format)
{
    format_ = format;
    // The entry is written before the icon is measured and drawn, since both get only the code.
    // The leading double quote is the mark by which FormatConstantAt recognises a format. With
    // literal_ at 0 there is no entry, and only the previews change.
    if (literal_ > 0)
        TextTableEntry(literal_ % 100000).text = ShortString("\"" + format);

    // The icon as it will stand in the program.
    const int width = std::max(39, literal_ > 0 ? IconPixelWidth(literal_) / 39 * 39 : 39);
    // The measured width is cut down to whole multiples of 39, with one as the least: 100 pixels
    // give 78.
    TRaster icon(width, 29, PalettePixel(15));
    if (literal_ > 0) {
        TCanvas canvas(icon);
        canvas.setStandardPalette(true);
        DrawProgramIcon(canvas, literal_, 0, 0, 0, false, false);
    }
    // The copy gives the preview pixels of its own, because icon ends with this call.
    iconPreview_ = icon.wrap().copy();
    iconLabel_->setPixmap(QPixmap::fromImage(iconPreview_));

    // A sample value written with the format, white on grey, centred on a yellow cross.
    TOutputStyle style;
    ParseFormatIntoStyle(style, ShortString(format), true);
    QImage out(243, 81, QImage::Format_RGB32);
    out.fill(Qt::black);
    {
        // The painter has a block of its own so that painting has ended before the image is stored
        // and shown.
        QPainter painter(&out);
        const QString text = ToQString(style.text);
        const QFontMetrics metrics(painter.font());
        // 121 and 40 are the middle of the 243 by 81 image. The bounding box is relative to the
        // baseline, so half the text width goes left and half the ascent goes down: a text 60 wide
        // starts at 91.
        const QRect box = metrics.boundingRect(text).translated(121 - metrics.horizontalAdvance(text) / 2,
                                                                40 + metrics.ascent() / 2);
        painter.fillRect(box, QColor(85, 85, 85));
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, text);
        // Drawn last, so the cross stays visible over the text.
        painter.setPen(QColor(255, 255, 0));
        painter.drawLine(121 - 8, 40, 121 + 8, 40);
        painter.drawLine(121, 40 - 8, 121, 40 + 8);
    }
    outputPreview_ = out;
    outputLabel_->setPixmap(QPixmap::fromImage(outputPreview_));
}

void TValueFormatForm::BeginLiteral()
{
    TIconCode code = LiteralIcon;
    // AllocateTextCode turns code into the new constant's code; when it fails, literal_ is 0 and
    // Execute gives up.
    literal_ = AllocateTextCode(code) ? code : 0;
    ReadControls();
    // On the number page the pattern is built anew from the controls, so a loaded "#,###.##e00"
    // turns into "#,###.##E00".
    Rebuild(BuildValueFormat(controls_, TFormatSender::Other));
    ShowControls();
}

void TValueFormatForm::CancelLiteral()
{
    if (literal_ > 0)
        TextTableDelete(literal_ % 100000);
    // With 0 a second call deletes nothing, and Rebuild no longer writes to the freed entry.
    literal_ = 0;
}

// Gives the code of the new constant, or -1 when no entry could be allocated or the dialog was not
// accepted. On success the table entry passes to the caller, who must place the code or delete the
// entry.
TIconCode TValueFormatForm::Execute()
{
    BeginLiteral();
    if (literal_ <= 0)
        return -1;
    if (exec() != QDialog::Accepted) {
        CancelLiteral();
        return -1;
    }
    // Built once more; a pattern typed into the combo stays as typed.
    ReadControls();
    Rebuild(BuildValueFormat(controls_, controls_.Page == NumberFormatPage ? TFormatSender::PatternCombo
                                                                          : TFormatSender::Other));
    const TIconCode code = literal_;
    // Forgetting the code keeps later changes in this form from writing into the caller's
    // constant.
    literal_ = 0;
    return code;
}

// Has to run before Execute: BeginLiteral reads controls_ back from the widgets, so loaded values
// that were not shown would be lost.
void TValueFormatForm::LoadFormat(const std::string &format)
{
    FormatRebuildEnabled = false;
    const int unit = controls_.Unit;
    LoadValueFormat(controls_, format);
    controls_.Unit = unit;
    ShowControls();
    FormatRebuildEnabled = true;
}

bool FormatConstantAt(int32_t index, std::string &format)
{
    const TIconCode code = ProgramBuffer().at(index) & 0xFFFFFF;
    if (index < 0 || !IsLiteralCode(code))
        return false;
    const ShortString &text = TextTableEntry(code % 100000).text;
    // At least one character must follow the quote. On each failure format is left as it was.
    if (text.length() < 2 || text[0] != '"')
        return false;
    format = std::string(text.view().substr(1));
    return true;
}

TIconCode InsertFormatConstant(TValueFormatForm &form, int32_t position)
{
    const TIconCode code = form.Execute();
    if (code <= 0)
        return -1;
    // If the cell cannot be inserted, no cell uses the new entry, so it is deleted here; Execute
    // has already let go of it.
    if (!FormatConstantInsertionSlot::get().InsertCell(position, code)) {
        TextTableDelete(code % 100000);
        return -1;
    }
    return code;
}

TIconCode EditFormatConstant(TValueFormatForm &form, int32_t index)
{
    std::string format;
    // Without a format constant at index there is nothing to load, so a new one is inserted at
    // that position instead.
    if (!FormatConstantAt(index, format))
        return InsertFormatConstant(form, index);
    form.LoadFormat(format);
    const TIconCode code = form.Execute();
    // After a cancel the cell keeps its old code and the program is not marked as modified.
    if (code > 0) {
        ProgramBuffer()[index] = code;
        SetProgramModified(true);
    }
    return code;
}

} // namespace tamrie
