/*
 * Turns each request the program makes of its host into a dialog, waits for the person, and
 * translates the outcome into the program's own answer types. A message takes one of three roads:
 * the save-changes form, the program's own box, or a standard QMessageBox whose buttons, icon and
 * answer go through the mapping functions at the top. The two own forms live in the host once they
 * are made. The colour, font and print requests come by reference and carry the choice back to the
 * caller, while the other requests are only read.
 */
#include "mainwindow/qt_host.h"

#include "paint/save_target_dialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "core/command_codes.h"
#include "mainwindow/item_bank_window.h"
#include "core/interfaces/main_window_services.h"
#include "core/message_box_dialog.h"
#include "core/run_flags.h"
#include "interpreter/run_window.h"
#include "mainwindow/save_changes_form.h"

namespace tamrie {

namespace {

// Red sits in the lowest byte, then green, then blue: the word 0xFF8000 gives red 0, green 128,
// blue 255. Bits above the 24th are masked off, and ToColorWord rebuilds the same word without the
// alpha channel.
QColor FromColorWord(int word) { return QColor(word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF); }
int ToColorWord(const QColor &c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

QMessageBox::StandardButtons ButtonsOf(TMsgButtons b)
{
    switch (b) {
    case TMsgButtons::Ok: return QMessageBox::Ok;
    case TMsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case TMsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case TMsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case TMsgButtons::YesCancel: return QMessageBox::Yes | QMessageBox::Cancel;
    case TMsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case TMsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(TMsgIcon i)
{
    switch (i) {
    case TMsgIcon::None: return QMessageBox::NoIcon;
    case TMsgIcon::Information: return QMessageBox::Information;
    case TMsgIcon::Warning: return QMessageBox::Warning;
    case TMsgIcon::Error: return QMessageBox::Critical;
    case TMsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// A value that names none of these buttons is settled by DecliningAnswer from the set on offer, so
// pass the same set the box was shown with.
TMsgAnswer AnswerOf(int button, TMsgButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return TMsgAnswer::Ok;
    case QMessageBox::Cancel: return TMsgAnswer::Cancel;
    case QMessageBox::Yes: return TMsgAnswer::Yes;
    case QMessageBox::No: return TMsgAnswer::No;
    case QMessageBox::Retry: return TMsgAnswer::Retry;
    case QMessageBox::Abort: return TMsgAnswer::Abort;
    case QMessageBox::Ignore: return TMsgAnswer::Ignore;
    default: return DecliningAnswer(buttons);
    }
}

} // namespace

QStringList QtNameFilters(const QString &windowsFilter)
{
    QStringList filters;
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    // Takes the parts in pairs, so a last part without a partner is dropped and an empty filter
    // gives an empty list. "Text (*.a;*.b)|*.a;*.b|All|*.*" becomes "Text (*.a *.b)" and "All
    // (*.*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString description = parts[i];
        // Qt reads the patterns from the brackets, so a bracketed list already in the description
        // is cut off first. A bracket at position 0 stays, as cutting there would leave no
        // description at all.
        const qsizetype paren = description.indexOf(QLatin1Char('('));
        if (paren > 0)
            description = description.left(paren).trimmed();
        // Both texts go in with one arg call, so a "%2" inside a description is not taken for a
        // place to fill.
        filters << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return filters;
}

// Defaulted here and not in the header, where the two forms are only declared: unique_ptr needs
// the complete types to delete them.
TQtHost::TQtHost() = default;
TQtHost::~TQtHost() = default;

// The reference stays good as long as the host lives, since the form is never replaced once made.
TMessageBoxForm &TQtHost::MessageBoxForm()
{
    if (!messageBox_)
        messageBox_ = std::make_unique<TMessageBoxForm>();
    return *messageBox_;
}

TSaveChangesForm &TQtHost::SaveChangesForm()
{
    if (!saveChanges_)
        saveChanges_ = std::make_unique<TSaveChangesForm>();
    return *saveChanges_;
}

QRect BlinkingIconScreenRect()
{
    const TRunForm *run = RunFormIfAny();
    if (!run || !run->BlinkRunning())
        return {};
    // The view is found by its object name among all widgets, and the blink position is taken as
    // relative to it. A view at screen point (100, 200) with a blink position of (10, 50) gives a
    // rectangle at (110, 250), 39 wide and 29 high.
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("ProgramView") && w->isVisible())
            return QRect(w->mapToGlobal(QPoint(RunFlags().BlinkX, RunFlags().BlinkY)), QSize(39, 29));
    return {};
}

TMsgAnswer TQtHost::Message(const TMessageRequest &request)
{
    if (request.SaveChangesBox) {
        // Only the first line break divides the text: "A\nB\nC" gives "A" and "B\nC". Without a
        // break the second line is empty.
        const qsizetype cut = request.Text.indexOf(QLatin1Char('\n'));
        const QString line1 = cut < 0 ? request.Text : request.Text.left(cut);
        const QString line2 = cut < 0 ? QString() : request.Text.mid(cut + 1);
        const bool withCancel = request.Buttons == TMsgButtons::YesNoCancel;
        // Rebuilds from the button set the two flags that SaveChangesRequest packed into it:
        // YesNoCancel sets the first, YesCancel the second, anything else neither. A result other
        // than Yes or No counts as Cancel.
        switch (SaveChangesForm().Execute(line1, line2, withCancel, request.Buttons == TMsgButtons::YesCancel)) {
        case SaveChangesYes: return TMsgAnswer::Yes;
        case SaveChangesNo: return TMsgAnswer::No;
        default: return TMsgAnswer::Cancel;
        }
    }
    // The own box knows Yes and No or a lone OK; other buttons take the standard box.
    if (request.OwnBox && (request.Buttons == TMsgButtons::Ok || request.Buttons == TMsgButtons::YesNo)) {
        const bool yesNo = request.Buttons == TMsgButtons::YesNo;
        const bool chosen = MessageBoxForm().Execute(request.Text, request.Caption, yesNo, BlinkingIconScreenRect());
        // With a lone OK there is nothing to choose, so the form's result is not looked at,
        // however the box was closed.
        if (!yesNo)
            return TMsgAnswer::Ok;
        return chosen ? TMsgAnswer::Yes : TMsgAnswer::No;
    }
    QMessageBox box(IconOf(request.Icon), request.Caption, request.Text, ButtonsOf(request.Buttons),
                    QApplication::activeWindow());
    return AnswerOf(box.exec(), request.Buttons);
}

namespace {

// Qt's file list writes sizes and dates in the machine's locale, not the default one the type
// column follows: both are written again here, in Polish.
class TPolishFileColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Null when the source is another kind of model; the standard text is then used, as it is
        // for other roles and columns.
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != SizeColumn && index.column() != DateColumn))
            return QIdentityProxyModel::data(index, role);
        // The file model understands only its own indexes, so the proxy's index is mapped back
        // before any question about the file.
        const QModelIndex source = mapToSource(index);
        const QLocale polish(QLocale::Polish, QLocale::Poland);
        if (index.column() == DateColumn)
            return polish.toString(files->lastModified(source), QLocale::ShortFormat);
        // A folder keeps the text the file model gives it and gets no formatted size.
        if (files->isDir(source))
            return QIdentityProxyModel::data(index, role);
        return polish.formattedDataSize(files->size(source));
    }

private:
    // Column numbers as QFileSystemModel lays them out: name 0, size 1, type 2, date 3.
    static constexpr int SizeColumn = 1;
    static constexpr int DateColumn = 3;
};

} // namespace

// The dialog is the proxy's parent and deletes it.
void ShowFileColumnsInPolish(QFileDialog &dialog) { dialog.setProxyModel(new TPolishFileColumns(&dialog)); }

TFileDialogResult TQtHost::FileDialog(const TFileDialogRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.Title, request.InitialDir);
    ShowFileColumnsInPolish(dialog);
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.OverwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtNameFilters(request.Filter);
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1, so 2 selects filters[1]. An index outside the list leaves the
    // dialog's own selection.
    if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.FilterIndex - 1]);
    // A name typed without an extension gets the default one before the overwrite question.
    dialog.setDefaultSuffix(request.DefaultExt);
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    // On cancel the caller gets its filter index back unchanged, with an empty name.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {false, QString(), request.FilterIndex};
    // Back to counting from 1: the second filter is found at 1 and returned as 2. A filter not in
    // the list gives -1 + 1 = 0, and the request's index is returned instead.
    const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return {true, dialog.selectedFiles().first(), index > 0 ? index : request.FilterIndex};
}

std::optional<int> TQtHost::ChooseColor(TColorDialogRequest &request)
{
    // Qt keeps the custom colours for the whole application, not per dialog, so the caller's set
    // is loaded before the dialog opens. The loop stops at 16 or at Qt's own count, whichever is
    // smaller.
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, FromColorWord(request.CustomColors[static_cast<size_t>(i)]));
    const QColor chosen = QColorDialog::getColor(FromColorWord(request.Color), QApplication::activeWindow());
    // Copied back before the check for cancel, so custom colours changed in the dialog are kept
    // even when no colour is chosen.
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
        request.CustomColors[static_cast<size_t>(i)] = ToColorWord(QColorDialog::customColor(i));
    if (!chosen.isValid())
        return std::nullopt;
    request.Color = ToColorWord(chosen);
    return request.Color;
}

bool TQtHost::ChooseFont(TFontDialogRequest &request)
{
    QFont initial(request.Name, request.Size);
    initial.setBold(request.Bold);
    initial.setItalic(request.Italic);
    initial.setUnderline(request.Underline);
    initial.setStrikeOut(request.StrikeOut);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
    // getFont returns the initial font on cancel, so only this flag tells a cancel from a choice.
    // The request is then left as it was.
    if (!ok)
        return false;
    request.Name = font.family();
    request.Size = font.pointSize();
    request.Bold = font.bold();
    request.Italic = font.italic();
    request.Underline = font.underline();
    request.StrikeOut = font.strikeOut();
    return true;
}

bool TQtHost::PrintDialog(TPrintDialogRequest &request)
{
    // The dialog writes the choices into this printer, which is declared first so that it outlives
    // the dialog.
    QPrinter printer;
    printer.setCopyCount(request.Copies);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setMinMax(request.MinPage, request.MaxPage);
    dialog.setFromTo(request.FromPage, request.ToPage);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request.Copies = printer.copyCount();
    request.PrinterName = printer.printerName();
    request.OutputFile = printer.outputFileName();
    // The number of Qt's page size identifier, not a measurement.
    request.PaperSize = static_cast<int>(printer.pageLayout().pageSize().id());
    request.Landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    request.PageRange = dialog.printRange() == QAbstractPrintDialog::PageRange;
    // Page numbers are taken only when a range was chosen; otherwise the request keeps the ones it
    // came with.
    if (request.PageRange) {
        request.FromPage = dialog.fromPage();
        request.ToPage = dialog.toPage();
    }
    return true;
}

// waits for the item bank window: until it exists nothing can be chosen.
int TQtHost::ChooseItem(const TItemChooserRequest &request)
{
    int tag = 0;
    // Tag 0 stands for keeping the last bank, so banks are sent one higher: bank 0 as 1, bank 200
    // as 201. From bank 201 on the special flag is added too, making 202 + SpecialBanksFlag.
    if (!request.KeepLastBank)
        tag = request.StartBank + 1 + (request.StartBank > 200 ? SpecialBanksFlag : 0);
    const int chosen = ItemBankForm().Choose(tag, !request.SceneBanks, true, request.FinishHint);
    // A prepared bank command is the program editor's; other callers take items only.
    return chosen == PreparedDragTag ? NothingChosen : chosen;
}

TValueBoxResult TQtHost::ValueBox(const TValueBoxRequest &request)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), request.Caption, request.Prompt,
                                               QLineEdit::Normal, request.Text, &ok);
    // An accepted empty text and a cancel both give an empty string; the flag tells them apart.
    return {ok, ok ? text : QString()};
}

// The type is ignored: every request gives the same application beep.
void TQtHost::Beep(int) { QApplication::beep(); }

int TQtHost::ChooseSaveTarget(const QString &first, const QString &second)
{
    // The namespace must be written out, as the plain name would find this method and not the free
    // function.
    return tamrie::ChooseSaveTarget(first, second, QApplication::activeWindow());
}

} // namespace tamrie
