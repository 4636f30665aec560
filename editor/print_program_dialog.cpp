/*
 * Lets the user choose target, options and scale for printing a range of the program, with a live
 * preview of the first page. A change runs through Relayout, which builds page_, then
 * ApplyFitWidth, which may derive scale_ from that page's width, then ShowScale, which prints
 * both; the order matters because each step reads what the one before it left. Begin sets the
 * range and sizes the window before the dialog is shown. PrintClick sends the pages to a printer
 * or to image files. updating_ silences the handlers while the code itself changes controls.
 */
#include "editor/print_program_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>

#include "core/document.h"
#include "core/interfaces/editor_state.h"
#include "core/slider_widget.h"
#include "core/ui_text.h"
#include "editor/dialog_glyphs.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace tamrie {

TAMRIE_USES_TEXTS(6600, 6613)
TAMRIE_USES_TEXTS(6003, 6003)
TAMRIE_USES_TEXTS(7140, 7141)

namespace {

QSize ScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen a fixed size stands in, so that Begin still has bounds to work with.
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

} // namespace

TProgramPrintForm::TProgramPrintForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProgramPrintForm"));
    setWindowTitle(DialogText(4600));
    resize(610, 300);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    setFont(font);

    targetGroup_ = new QGroupBox(DialogText(4601), this);
    targetGroup_->setGeometry(8, 4, 150, 72);
    printerRadio_ = new QRadioButton(DialogText(4602), targetGroup_);
    printerRadio_->setGeometry(10, 18, 130, 20);
    printerRadio_->setChecked(true);
    fileRadio_ = new QRadioButton(DialogText(4603), targetGroup_);
    fileRadio_->setGeometry(10, 42, 100, 20);
    browseButton_ = new QPushButton(DialogText(4604), targetGroup_);
    browseButton_->setGeometry(112, 42, 28, 20);
    browseButton_->hide();
    // Connected after the button is checked, because the handler's Relayout reads check boxes that
    // are only created further down.
    connect(printerRadio_, &QRadioButton::toggled, this, [this] {
        Relayout();
        ShowScale();
    });

    auto check = [this](int text, QRect r) {
        auto *c = new QCheckBox(DialogText(text), this);
        c->setGeometry(r);
        connect(c, &QCheckBox::toggled, this, [this] {
            // Stops the handler when the constructor sets a box, before there is a range to lay
            // out.
            if (updating_)
                return;
            Relayout();
            ApplyFitWidth();
            ShowScale();
        });
        return c;
    };
    frameCheck_ = check(4606, {170, 8, 165, 20});
    noOrangeCheck_ = check(4608, {170, 30, 165, 20});
    noBlackCheck_ = check(4609, {170, 52, 165, 20});
    noEmptyFieldsCheck_ = check(4610, {170, 74, 165, 20});
    pageNumbersCheck_ = check(4611, {170, 96, 165, 20});

    scaleCaption_ = new QLabel(DialogText(4607), this);
    scaleCaption_->setGeometry(340, 8, 90, 16);
    slider_ = new TSlider(this);
    slider_->setGeometry(340, 26, 22, 100);
    slider_->SetMinValue(1);
    slider_->SetMaxValue(10);
    slider_->BigChange = 1;
    // Set before OnChange is assigned: the handler would call ShowScale, whose labels do not exist
    // yet.
    slider_->SetValue(2);
    slider_->OnChange = [this] {
        if (updating_)
            return;
        // Steps of 50 percent: the slider's 1 to 10 stand for 50 to 500, and the starting value 2
        // for 100.
        scale_ = slider_->Value() * 50;
        ShowScale();
    };
    scaleLabel_ = new QLabel(this);
    scaleLabel_->setObjectName(QStringLiteral("ScaleLabel"));
    scaleLabel_->setGeometry(368, 40, 80, 16);
    sizeLabel_ = new QLabel(this);
    sizeLabel_->setObjectName(QStringLiteral("SizeLabel"));
    sizeLabel_->setGeometry(368, 60, 100, 16);
    fitWidthCheck_ = check(4612, {366, 84, 150, 20});

    printButton_ = new QPushButton(DialogText(4605), this);
    printButton_->setObjectName(QStringLiteral("PrintButton"));
    printButton_->setGeometry(520, 8, 82, 25);
    printButton_->setDefault(true);
    connect(printButton_, &QPushButton::clicked, this, [this] { PrintClick(); });
    cancelButton_ = new QPushButton(DialogText(4003), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    cancelButton_->setGeometry(520, 38, 82, 25);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    setupButton_ = new QPushButton(DialogText(4613), this);
    setupButton_->setObjectName(QStringLiteral("SetupButton"));
    setupButton_->setGeometry(520, 68, 82, 25);
    connect(setupButton_, &QPushButton::clicked, this, [this] { SetupClick(); });

    previewArea_ = new QScrollArea(this);
    previewArea_->setObjectName(QStringLiteral("PagePreview"));
    previewArea_->setFrameShape(QFrame::NoFrame);
    preview_ = new QLabel;
    preview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    previewArea_->setWidget(preview_);
    previewArea_->move(16, 136);

    // Gives the box its starting state without a layout; Begin does the first one.
    updating_ = true;
    noBlackCheck_->setChecked(true);
    updating_ = false;
}

TProgramPrintForm::~TProgramPrintForm() = default;

QCheckBox *TProgramPrintForm::Check(int text) const
{
    // The key is the number of the box's caption text. 4607 is missing because it captions the
    // scale, not a box.
    switch (text) {
    case 4606: return frameCheck_;
    case 4608: return noOrangeCheck_;
    case 4609: return noBlackCheck_;
    case 4610: return noEmptyFieldsCheck_;
    case 4611: return pageNumbersCheck_;
    case 4612: return fitWidthCheck_;
    default: return nullptr;
    }
}

TPrintOptions TProgramPrintForm::Options() const
{
    TPrintOptions o;
    o.Frame = frameCheck_->isChecked();
    o.NoOrange = noOrangeCheck_->isChecked();
    o.NoBlack = noBlackCheck_->isChecked();
    o.NoEmptyFields = noEmptyFieldsCheck_->isChecked();
    o.PageNumbers = pageNumbersCheck_->isChecked();
    o.FitWidth = fitWidthCheck_->isChecked();
    // Taken from scale_ and not from the slider, since the fitted scale can lie between the
    // slider's steps.
    o.Scale = scale_;
    return o;
}

TPrinterMetrics TProgramPrintForm::Metrics() const
{
    if (printer_)
        return printer_->Metrics();
    // Before a printer is chosen, the system's default printer's page, at the screen's
    // resolution as the printers print.
    QPrinter printer(QPrinter::ScreenResolution);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    TPrinterMetrics m;
    m.HorzRes = static_cast<int>(page.width());
    m.VertRes = static_cast<int>(page.height());
    m.LayoutDpi = printer.resolution();
    // A second printer object is made only to ask for the high resolution; the page size and
    // LayoutDpi come from the first.
    m.DeviceDpi = QPrinter(QPrinter::HighResolution).resolution();
    return m;
}

int TProgramPrintForm::HeightLimit() const
{
    // Files have a fixed limit, so this path needs no printer. For paper the limit follows the
    // printer's page and the current options, which is why a change of either calls for a new
    // layout.
    if (fileRadio_->isChecked())
        return FilePageHeightLimit;
    return PrinterPageHeightLimit(Metrics(), Options());
}

void TProgramPrintForm::Relayout()
{
    if (updating_)
        return;
    // The third argument starts the page at first_, so the preview shows the first page of the
    // range.
    page_ = LayoutPage(first_, last_, first_, HeightLimit(), Options());
    preview_->setPixmap(QPixmap::fromImage(page_.Page.toImage()));
    preview_->resize(page_.Page.width(), page_.Page.height());
}

void TProgramPrintForm::ApplyFitWidth()
{
    const bool fit = fitWidthCheck_->isChecked();
    // Needs the page of the latest Relayout; an older one would give the scale for another width.
    if (fit)
        scale_ = FitWidthScale(Metrics().HorzRes, page_.Page.width());
    else
        scale_ = slider_->Value() * 50;
    slider_->setEnabled(!fit);
    for (QLabel *label : {scaleCaption_, scaleLabel_, sizeLabel_}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, fit ? Qt::gray : Qt::black);
        label->setPalette(pal);
    }
}

void TProgramPrintForm::ShowScale()
{
    if (updating_)
        return;
    updating_ = true;
    scaleLabel_->setText(QString::number(scale_) + QStringLiteral(" %"));
    // Whole-number arithmetic rounds down: a page 333 wide at 50 percent is shown as 166.
    sizeLabel_->setText(QString::number(page_.Page.width() * scale_ / 100) + QStringLiteral("x") +
                        QString::number(page_.Page.height() * scale_ / 100));
    updating_ = false;
}

void TProgramPrintForm::Begin(int32_t from, int32_t to)
{
    // A range with nothing to print becomes 0 to -1, and first_ > last_ is what PrintClick tests
    // for.
    if (!PrintRange(from, to, first_, last_)) {
        first_ = 0;
        last_ = -1;
    }
    fileRadio_->setText(DialogText(4603));
    Relayout();
    ApplyFitWidth();
    ShowScale();
    const QSize screen = ScreenSize();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. On a screen 1024 wide with the dialog at x 100 the bound is 904, so a page 800
    // wide gives a window of 850, and a page 1000 wide gives 904.
    const int w = std::clamp(page_.Page.width() + 50, 610, std::max(610, screen.width() - x() - 20));
    const int h = std::clamp(136 + page_.Page.height() + 50, 300, std::max(300, screen.height() - y() - 50));
    resize(w, h);
    // 16 and 136 are the preview's own left and top; the 8 leaves a margin at the right and
    // bottom.
    previewArea_->resize(w - 16 - 8, h - 136 - 8);
}

void TProgramPrintForm::Execute(int32_t from, int32_t to)
{
    Begin(from, to);
    exec();
}

void TProgramPrintForm::SetupClick()
{
    std::unique_ptr<TPrinterDevice> chosen = PrinterProviderSlot::get().ChoosePrinter();
    // A cancelled choice gives null and keeps the printer picked earlier.
    if (chosen)
        printer_ = std::move(chosen);
    // Another printer can mean another page height and width, so both the layout and the fitted
    // scale are worked out again.
    Relayout();
    ApplyFitWidth();
    ShowScale();
}

void TProgramPrintForm::PrintClick()
{
    pagesPrinted_ = 0;
    // An empty range closes the dialog as accepted with pagesPrinted_ at 0, and asks for neither a
    // printer nor a file.
    if (first_ > last_) {
        accept();
        return;
    }
    const TPrintOptions options = Options();
    if (printerRadio_->isChecked()) {
        // A printer picked through the setup button is used as it is; otherwise the choice is made
        // now.
        if (!printer_)
            printer_ = PrinterProviderSlot::get().ChoosePrinter();
        // Cancelling the choice leaves the dialog open, so the user can change the target or try
        // again.
        if (!printer_)
            return;
        pagesPrinted_ = PrintPagesOnPrinter(*printer_, first_, last_, options);
        // A printer serves one document; the next print chooses again.
        printer_.reset();
    } else {
        auto ask = [this](const QString &proposed) {
            TFileDialogRequest request;
            request.Save = true;
            request.Title = DialogText(5140);
            request.Filter = DialogText(5141);
            request.DefaultExt = QStringLiteral("bmp");
            request.OverwritePrompt = true;
            request.FileName = proposed;
            const TFileDialogResult chosen = CurrentHost().FileDialog(request);
            // An empty name stands for a cancelled file dialog.
            return chosen.Accepted ? chosen.FileName : QString();
        };
        // The first name is asked for here so that cancelling it returns to the open dialog;
        // PrintPagesToFiles gets the same function for the names it has to ask for itself.
        const QString first = ask(lastFileName_);
        if (first.isEmpty())
            return;
        QString error;
        QString last = first;
        pagesPrinted_ = PrintPagesToFiles(first_, last_, options, first, [&](const QString &proposed) {
            last = ask(proposed);
            return last;
        }, &error);
        // Remembers the first page's name, not the last one, as the proposal for the next print
        // from this form.
        lastFileName_ = first;
        if (!error.isEmpty())
            ShowHostMessage(error, DialogText(4600), TMsgIcon::Error);
    }
    accept();
}

void PrintProgramOrSelection(TProgramPrintForm &form, bool whole)
{
    TProgramViewState &view = ProgramViewState();
    // Execute blocks until the dialog closes. Until then the view's selection spans the whole
    // program when whole is set, and the saved bounds are put back afterwards, whether the user
    // printed or cancelled.
    const uint16_t from = view.SelectionFrom;
    const uint16_t to = view.SelectionTo;
    if (whole) {
        view.SelectionFrom = 0;
        view.SelectionTo = static_cast<uint16_t>(ProgramBuffer().count);
    }
    form.Tag = whole ? 1 : 0;
    form.Execute(view.SelectionFrom, view.SelectionTo);
    view.SelectionFrom = from;
    view.SelectionTo = to;
}

} // namespace tamrie
