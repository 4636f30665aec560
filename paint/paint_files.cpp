/*
 * Keeps the editor's paper in step with bank files on disk and moves pictures to and from BMP
 * files. Three names carry the state: navigationName_ is the family that bank numbers are built
 * on, currentFile_ is the target of a save (empty means untitled), and sourceFile_ is set when the
 * host redirected a load to another file. Stepping commands ask about unsaved changes, then go
 * through SetBankNumber to LoadBank. That settles the names and calls UpdateBankNumber, so the
 * number follows the file and not the other way round.
 */
#include "paint/paint_files.h"

#include "core/bank_file.h"
#include "core/bank_slots.h"
#include "core/bmp_file.h"
#include "core/project_package.h"
#include "core/ui_text.h"
#include "paint/paint_canvas.h"
#include "paint/paint_context.h"
#include "paint/paint_messages.h"
#include "platform/codepage.h"
#include "platform/app_paths.h"
#include "platform/file_system.h"
#include "platform/message_bus.h"

#include <QFile>

namespace tamrie {

namespace {

QString Text(int id) { return DecodeCodePage(GetStringById(id)); }

constexpr int CaptionSuffix = 1005;    // "Qel Paint"
constexpr int UntitledText = 1006;     // "bez tytułu"
constexpr int LoadingCaption = 1007;   // "Wgrywam..."
constexpr int ChangesCaption = 1014;   // "Zmiany"
constexpr int ChangedQuestion = 1015;  // "Bank '%s' został zmieniony..."
constexpr int InternalSuffix = 1018;   // "(wewnętrzny)"
constexpr int MissingSuffix = 1019;    // "(nie istnieje)"
constexpr int NoFreeBankText = 1020;
constexpr int ImportQuestion = 1021;
constexpr int SavingCaption = 1022;    // "Zapisuję"
constexpr int CannotSaveText = 1023;
constexpr int BankOpenTitle = 1200, BankSaveTitle = 1201, BankOpenFilter = 1202, BankSaveFilter = 1203;
constexpr int BmpOpenTitle = 1204, BmpSaveTitle = 1205, BmpFilter = 1206;

// Accepts both kinds of separator; -1 when the name has neither.
int LastSeparator(const QString &name)
{
    return std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
}

// The dot is part of the result, and a dot in a folder name does not count because the file name
// is cut out first.
QString ExtensionOf(const QString &name)
{
    const QString part = FileNamePart(name);
    const int dot = part.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : part.mid(dot);
}

// The destructor ends the busy state, so early returns and exceptions cannot leave it switched on.
class TBusyScope {
public:
    explicit TBusyScope(TPaintFilesPort &port) : port_(port) { port_.SetBusy(true); }
    ~TBusyScope() { port_.SetBusy(false); }
    TBusyScope(const TBusyScope &) = delete;
    TBusyScope &operator=(const TBusyScope &) = delete;

private:
    TPaintFilesPort &port_;
};

} // namespace

// Reads the number out of the extension: ".B05" gives 5 and ".C12" gives 12 + 100 = 112. Anything
// else gives -1.
int BankNumberOfFileName(const QString &fileName)
{
    // Characters after the fourth are dropped, so ".B057" is read as ".B05".
    const QString ext = ExtensionOf(fileName).toUpper().left(4);
    // isDigit also accepts digits of other scripts, which the arithmetic below could not handle;
    // the comparisons with '9' keep those out.
    if (ext.size() != 4 || (ext[1] != QLatin1Char('B') && ext[1] != QLatin1Char('C')) || !ext[2].isDigit() ||
        !ext[3].isDigit() || ext[2].unicode() > '9' || ext[3].unicode() > '9')
        return -1;
    const int digits = (ext[2].unicode() - '0') * 10 + (ext[3].unicode() - '0');
    return ext[1] == QLatin1Char('C') ? digits + 100 : digits;
}

QString FileNameWithoutExtension(const QString &fileName)
{
    // The last dot must lie behind the last separator. In "old.set/PIC" the dot is at 3 and the
    // separator at 7, so the name comes back whole.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > LastSeparator(fileName) ? fileName.left(dot) : fileName;
}

// Two names are one family when they differ just in extension, letter case or kind of slash:
// "a\pic.B01" and "A/PIC.C07" both become "A/PIC". Two empty names match as well.
bool IsSameBankFamily(const QString &a, const QString &b)
{
    auto norm = [](const QString &s) { return FileNameWithoutExtension(s).replace(QLatin1Char('\\'), QLatin1Char('/')).toUpper(); };
    return norm(a) == norm(b);
}

// Room for the dots is reserved even for a path that might fit without them. With a width of 100
// and dots of 10, a path measuring 95 is cut from the front until it measures 90 or less. If
// nothing fits, the dots alone are returned.
QString ElidePathStart(const QString &path, int width, const std::function<int(const QString &)> &measure)
{
    const QString dots = QStringLiteral("...");
    if (measure(path) <= width - measure(dots))
        return path;
    QString rest = path;
    while (!rest.isEmpty() && measure(rest) > width - measure(dots))
        rest.remove(0, 1);
    return dots + rest;
}

TPaintBankFiles::TPaintBankFiles(TPaintFilesPort &port, TPaintDlg &owner) : port_(port), owner_(owner) {}

TMsgAnswer TPaintBankFiles::Ask(const QString &text, const QString &caption, TMsgButtons buttons, TMsgIcon icon)
{
    return PaintMessageBox(text, caption, buttons, icon);
}

TFileDialogResult TPaintBankFiles::RunFileDialog(TFileDialogRequest request)
{
    // The folder has to be taken before the next step strips the name down to its file part.
    if (request.InitialDir.isEmpty())
        request.InitialDir = FolderPart(request.FileName);
    request.FileName = FileNamePart(request.FileName);
    const TModalBracket bracket;
    return CurrentHost().FileDialog(request);
}

// With fromFile the number comes from the current file's name, and a name without a bank extension
// counts as bank 0. An untitled paper falls back to the text in the box, or 0 if that is no
// number.
int TPaintBankFiles::CurrentBankNumber(bool fromFile) const
{
    if (!fromFile)
        return bankNumber_;
    if (!currentFile_.isEmpty())
        return std::max(0, BankNumberOfFileName(currentFile_));
    bool ok = false;
    const int n = port_.BankBoxText().trimmed().toInt(&ok);
    return ok ? n : 0;
}

void TPaintBankFiles::SetBankNumberBox(int number)
{
    port_.SetBankBoxText(QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')), true);
}

// Shows a bank number and, with load set, opens that bank of the navigation family. A number out
// of range is replaced by the stored one; if that is out of range too, nothing happens.
void TPaintBankFiles::SetBankNumber(int number, bool load)
{
    if (number < 0 || number >= FileBankCount) {
        number = bankNumber_;
        if (number < 0 || number >= FileBankCount)
            return;
    }
    // bankNumber_ changes just for a file of the navigation family. For a foreign file the box
    // goes blank and the stored number stays, so the next and previous commands still start from
    // the family's last position.
    if (!currentFile_.isEmpty() && IsSameBankFamily(currentFile_, navigationName_)) {
        SetBankNumberBox(number);
        bankNumber_ = number;
    } else {
        port_.SetBankBoxText(QString(), false);
    }
    if (!load)
        return;
    const QString base = FileNameWithoutExtension(navigationName_);
    const QString name = base + ToQString(BankFileExtension(number));
    // LoadBank has already reset the paper, names and title when it throws, so what remains here
    // is to choose the title. The exception ends here and callers are not told.
    try {
        LoadBank(name, true);
    } catch (...) {
        // A bank that is not there yet is an empty one under its own name, to be drawn and
        // saved; one that could not be read stays untitled (LoadBank), so no Save writes the
        // empty paper over it.
        if (!base.isEmpty() && !currentFile_.isEmpty())
            ShowTitle(base, QString(), false);
        port_.FilesCanvas().Modified = false;
        port_.RepaintPaper();
    }
}

// Passing false for load matters: LoadBank calls this itself, and loading again would never end.
void TPaintBankFiles::UpdateBankNumber() { SetBankNumber(CurrentBankNumber(true), false); }

// Sets the family and the caption but leaves currentFile_ to the caller. An empty shownFile means
// there is no file behind the name, and the title says so unless the bank is internal.
void TPaintBankFiles::ShowTitle(const QString &navigationName, const QString &shownFile, bool internal)
{
    navigationName_ = navigationName;
    QString suffix = internal ? QLatin1Char(' ') + Text(InternalSuffix) : QString();
    if (navigationName.isEmpty()) {
        displayName_ = Text(UntitledText);
    } else if (!shownFile.isEmpty()) {
        displayName_ = FileNamePart(shownFile).toUpper();
    } else {
        displayName_ = FileNamePart(navigationName).toUpper();
        if (suffix.isEmpty())
            suffix = QLatin1Char(' ') + Text(MissingSuffix);
    }
    port_.SetCaption(displayName_ + suffix + QStringLiteral(" - ") + Text(CaptionSuffix));
}

// navigationName_ is kept, so stepping through the family still works. With currentFile_ empty,
// the next save asks for a name.
void TPaintBankFiles::ShowUntitled()
{
    currentFile_.clear();
    sourceFile_.clear();
    displayName_ = Text(UntitledText);
    port_.SetCaption(displayName_ + QStringLiteral(" - ") + Text(CaptionSuffix));
}

// Returns false without a bitmap, which tells LoadBank to read the file instead. A host's
// transparency table is applied in either case, and after the reset, which would otherwise wipe
// it.
bool TPaintBankFiles::SetPaperFromBitmap(const TRaster *bitmap, const TTransColorTable *transTable)
{
    TPaper &paper = port_.FilesPaper();
    if (bitmap) {
        DeviceBitmapToPaper(*bitmap, paper.Picture);
        port_.FilesCanvas().Modified = false;
        paper.TransColorTable.fill(NoTransparency);
    }
    if (transTable)
        paper.TransColorTable = *transTable;
    return bitmap != nullptr;
}

// Loads a bank from the host's fast-load event or from the file. Returns false when the palette
// question was cancelled; a read error is thrown, but after names, title and undo buffer have been
// brought into order.
bool TPaintBankFiles::LoadBank(const QString &name, bool asRequested)
{
    port_.CloseAnimator();
    const TBusyScope busy(port_);
    ShortString changed = ToShortString(name);
    std::shared_ptr<const TRaster> bitmap;
    const TTransColorTable *transColor = nullptr;
    if (Events.OnBankFastLoad)
        Events.OnBankFastLoad(owner_, changed, bitmap, transColor);
    const QString changedName = ToQString(changed);
    TPaintCanvas &canvas = port_.FilesCanvas();
    TPaper &paper = port_.FilesPaper();
    // The canvas is detached while the paper is rewritten. The catch-all below makes sure that the
    // paper is attached again after a failed read.
    canvas.SetPaper(nullptr);
    bool loaded = false;
    bool cancelled = false;
    std::exception_ptr error;
    try {
        loaded = SetPaperFromBitmap(bitmap.get(), transColor);
        if (!loaded) {
            cancelled = ReadBankFile(paper, changed, 2, [] {
                const TModalBracket bracket;
                return PalettePrompt();
            });
            loaded = !cancelled;
        }
    } catch (...) {
        // A read that broke off may leave part of a picture, so the paper is blanked.
        paper.Picture.fill(PalettePixel(0));
        paper.TransColorTable.fill(NoTransparency);
        error = std::current_exception();
    }
    canvas.DeleteSelection();
    canvas.SetPaper(&paper);
    // The host sent the load to another file. Remembering it lets SaveBank ask which of the two to
    // write.
    if (changedName.toUpper() != name.toUpper())
        sourceFile_ = changedName;
    else
        sourceFile_.clear();
    // A requested bank keeps its name and starts its own family, even when the host redirected it.
    // Otherwise the file actually read becomes current and the family stays as it was.
    if (asRequested) {
        currentFile_ = name;
        ShowTitle(name, changedName, bitmap != nullptr);
    } else {
        currentFile_ = changedName;
        ShowTitle(navigationName_, changedName, bitmap != nullptr);
    }
    // A file that is there but gave nothing whole (damaged, or the palette question
    // cancelled) must not be the target of a later Save: the paper is untitled.
    untitledRequest_.clear();
    if (!loaded && (cancelled || BankFileExistsAt(changed))) {
        // Copied first because ShowUntitled clears currentFile_.
        const QString requested = currentFile_;
        ShowUntitled();
        untitledRequest_ = requested;
    }
    // Must follow the naming above, as it compares currentFile_ with navigationName_.
    UpdateBankNumber();
    port_.SetZoom100();
    port_.NewUndoBuffer();
    canvas.Modified = false;
    // The box is blank for a file outside the navigation family, so the host is not told of such a
    // load.
    if (loaded && Events.OnBankLoad && !port_.BankBoxText().isEmpty())
        Events.OnBankLoad(owner_, ToShortString(name));
    if (error)
        std::rethrow_exception(error);
    return loaded;
}

// Replaces the picture but not the bank names, so a later save goes to the current bank. Image
// file errors are shown here and give false; other exceptions pass on to the caller.
bool TPaintBankFiles::ImportBmp(const QString &name, bool resetTransparency)
{
    port_.CloseAnimator();
    const TBusyScope busy(port_);
    TPaintCanvas &canvas = port_.FilesCanvas();
    TPaper &paper = port_.FilesPaper();
    canvas.SetPaper(nullptr);
    try {
        ImportBmpIntoPaper(paper, ToShortString(name), resetTransparency);
    } catch (const EImageFileError &e) {
        canvas.SetPaper(&paper);
        port_.SetZoom100();
        Ask(DecodeCodePage(e.message()), Text(LoadingCaption), TMsgButtons::Ok, TMsgIcon::Error);
        return false;
    } catch (...) {
        // Whatever stopped the reading, the canvas shows its paper again before the caller
        // hears of it.
        canvas.SetPaper(&paper);
        port_.SetZoom100();
        throw;
    }
    canvas.SetPaper(&paper);
    port_.SetZoom100();
    // The imported picture exists in no bank yet, so it counts as an unsaved change.
    canvas.Modified = true;
    if (Events.OnBMPLoad)
        Events.OnBMPLoad(owner_, ToShortString(name));
    return true;
}

// Returns true when the bank was written, false when the user backed out or the write failed.
// QuerySaveChanges relies on this to stop whatever was about to replace the paper.
bool TPaintBankFiles::SaveBank(bool askName)
{
    QString target;
    // A bank of the installed data folder (the default banks) is saved as the user's: the next
    // install would put the shipped file back over it.
    const bool installed = LiesInProgramFolder(currentFile_);
    if (askName || currentFile_.isEmpty() || installed) {
        TFileDialogRequest request;
        request.Save = true;
        request.Title = Text(BankSaveTitle);
        request.Filter = Text(BankSaveFilter);
        request.FileName = navigationName_.isEmpty() ? currentFile_ : navigationName_;
        const QString folder = FolderPart(request.FileName);
        if (LiesInProgramFolder(folder))
            request.InitialDir = SaveDialogFolder(folder);
        request.OverwritePrompt = true;
        const TFileDialogResult chosen = RunFileDialog(request);
        if (!chosen.Accepted || chosen.FileName.isEmpty())
            return false;
        currentFile_ = chosen.FileName;
        sourceFile_.clear();
        target = currentFile_;
    } else {
        target = currentFile_;
        if (!sourceFile_.isEmpty()) {
            // 0 writes to the file the picture was read from, 1 to the current name; other answers
            // cancel the save.
            int choice = 2;
            {
                const TModalBracket bracket;
                choice = CurrentHost().ChooseSaveTarget(sourceFile_.toLower(), currentFile_.toLower());
            }
            if (choice == 0)
                target = sourceFile_;
            else if (choice != 1)
                return false;
        }
    }
    const TBusyScope busy(port_);
    TPaintCanvas &canvas = port_.FilesCanvas();
    canvas.SelectRect(QRect());
    TPaper &paper = port_.FilesPaper();
    try {
        WriteBankFile(paper, ToShortString(target));
    } catch (const std::exception &) {
        // The old file is as it was; the paper keeps its changes for another try.
        Ask(Text(CannotSaveText).replace(QStringLiteral("%s"), target), Text(SavingCaption), TMsgButtons::Ok,
            TMsgIcon::Error);
        return false;
    }
    canvas.Modified = false;
    // An untitled paper has no family to keep: the file it was saved to names it from now on
    // (else it would stay "bez tytułu" without a bank number after being saved).
    ShowTitle(navigationName_.isEmpty() ? target : navigationName_, target, false);
    // Saving under another family blanks the number box here.
    UpdateBankNumber();
    if (Events.OnBankSave)
        Events.OnBankSave(owner_, ToShortString(target), paper);
    return true;
}

// True means the caller may go on and replace the paper. Answering yes gives the result of the
// save itself, so a cancelled or failed save stops the caller too.
bool TPaintBankFiles::QuerySaveChanges()
{
    if (!port_.FilesCanvas().Modified)
        return true;
    const QString name = currentFile_.isEmpty() ? Text(UntitledText) : displayName_;
    const QString text = Text(ChangedQuestion).replace(QStringLiteral("%s"), name).left(255);
    switch (Ask(text, Text(ChangesCaption), TMsgButtons::YesNoCancel, TMsgIcon::Warning)) {
    case TMsgAnswer::Yes:
        return SaveBank(false);
    case TMsgAnswer::No:
        return true;
    default:
        return false;
    }
}

// Takes the lowest number used neither in the current family nor in the default banks. With 0 and
// 1 in the family and 2 among the defaults, it picks 3. SetBankNumber then tries to load that bank
// and turns the missing file into an empty paper under its name.
void TPaintBankFiles::FileNew()
{
    if (!QuerySaveChanges())
        return;
    port_.CloseAnimator();
    const QString base = FileNameWithoutExtension(navigationName_);
    const QString defaults = ToQString(DefaultBanks);
    for (int n = 0; n < FileBankCount; ++n) {
        const QString ext = ToQString(BankFileExtension(n));
        if (BankFileExistsAt(ToShortString(base + ext)) ||
            (!defaults.isEmpty() && BankFileExistsAt(ToShortString(defaults + ext))))
            continue;
        port_.SetZoom100();
        SetBankNumber(n, true);
        return;
    }
    Ask(Text(NoFreeBankText), Text(CaptionSuffix), TMsgButtons::Ok, TMsgIcon::Warning);
}

void TPaintBankFiles::FileOpen()
{
    if (!QuerySaveChanges())
        return;
    TFileDialogRequest request;
    request.Title = Text(BankOpenTitle);
    request.Filter = Text(BankOpenFilter);
    request.FileName = bankOpenName_.isEmpty() ? navigationName_ : bankOpenName_;
    request.FileMustExist = true;
    const TFileDialogResult chosen = RunFileDialog(request);
    if (!chosen.Accepted || chosen.FileName.isEmpty())
        return;
    bankOpenName_ = chosen.FileName;
    // The first two bytes decide, not the extension: "BM" opens a BMP file. A file that cannot be
    // opened leaves head empty and goes on to LoadBank, whose error is then shown.
    QByteArray head;
    QFile file(ResolvePath(chosen.FileName));
    if (file.open(QIODevice::ReadOnly))
        head = file.read(2);
    if (head == "BM") {
        if (Ask(Text(ImportQuestion), Text(LoadingCaption), TMsgButtons::YesNo, TMsgIcon::Question) ==
            TMsgAnswer::Yes)
            ImportBmp(chosen.FileName, false);
        return;
    }
    try {
        // Passing false keeps the navigation family, so opening a file elsewhere does not move the
        // next and previous commands there.
        LoadBank(chosen.FileName, false);
    } catch (const EImageFileError &e) {
        Ask(DecodeCodePage(e.message()), Text(LoadingCaption), TMsgButtons::Ok, TMsgIcon::Error);
    } catch (const std::exception &e) {
        Ask(QString::fromLocal8Bit(e.what()), Text(LoadingCaption), TMsgButtons::Ok, TMsgIcon::Error);
    }
}

void TPaintBankFiles::FileImportBmp()
{
    TFileDialogRequest request;
    request.Title = Text(BmpOpenTitle);
    request.Filter = Text(BmpFilter);
    request.FileName = bmpOpenName_;
    request.FileMustExist = true;
    const TFileDialogResult chosen = RunFileDialog(request);
    if (!chosen.Accepted || chosen.FileName.isEmpty())
        return;
    bmpOpenName_ = chosen.FileName;
    ImportBmp(chosen.FileName, false);
}

// An export is no save: the bank names and the modified mark stay as they were.
void TPaintBankFiles::FileExportBmp()
{
    TFileDialogRequest request;
    request.Save = true;
    request.Title = Text(BmpSaveTitle);
    request.Filter = Text(BmpFilter);
    request.FileName = bmpSaveName_;
    request.OverwritePrompt = true;
    const TFileDialogResult chosen = RunFileDialog(request);
    if (!chosen.Accepted || chosen.FileName.isEmpty())
        return;
    QString name = chosen.FileName;
    // "picture" becomes "picture.bmp"; a name with an extension of its own is left alone.
    if (ExtensionOf(name).isEmpty())
        name += QStringLiteral(".bmp");
    bmpSaveName_ = name;
    const TBusyScope busy(port_);
    port_.FilesCanvas().SelectRect(QRect());
    TPaper &paper = port_.FilesPaper();
    try {
        ExportPaperToBmp(paper, ToShortString(name));
    } catch (const std::exception &) {
        Ask(Text(CannotSaveText).replace(QStringLiteral("%s"), name), Text(SavingCaption), TMsgButtons::Ok,
            TMsgIcon::Error);
        return;
    }
    if (Events.OnBMPSave)
        Events.OnBMPSave(owner_, ToShortString(name), paper);
}

void TPaintBankFiles::PreviousBank()
{
    if (!QuerySaveChanges())
        return;
    // Read after the question, because a save made there can change bankNumber_. From bank 0 the
    // step wraps round to the last one.
    const int n = bankNumber_;
    SetBankNumber(n <= 0 ? FileBankCount - 1 : n - 1, true);
}

void TPaintBankFiles::NextBank()
{
    if (!QuerySaveChanges())
        return;
    const int n = bankNumber_;
    // The last bank, FileBankCount - 1, wraps round to 0.
    SetBankNumber(n > FileBankCount - 2 ? 0 : n + 1, true);
}

// Checks the typed number first and loads afterwards. With 5 stored, typing 12 stores 12 and loads
// it, while "abc" brings 005 back and loads nothing.
void TPaintBankFiles::BankBoxEnter()
{
    if (!QuerySaveChanges())
        return;
    bool ok = false;
    const int typed = port_.BankBoxText().trimmed().toInt(&ok);
    const int stored = bankNumber_;
    // Text that is no number is treated as a number out of range: the stored one comes back.
    SetBankNumber(ok ? typed : -1, false);
    // An unchanged number is not loaded again, which also covers rejected input and a current file
    // outside the family.
    if (bankNumber_ != stored)
        SetBankNumber(bankNumber_, true);
}

// Writes the stored number over whatever was typed, without loading.
void TPaintBankFiles::BankBoxEscape() { SetBankNumber(bankNumber_, false); }

} // namespace tamrie
