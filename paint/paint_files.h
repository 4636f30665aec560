// How the picture editor names, opens, numbers, saves, imports and exports the bank it edits,
// and which of the host's events it fires. This is the editor's file handling without its
// window: the window gives it the canvas, the paper and a few of its controls through a port.
#pragma once

#include "core/project_package.h"
#include "paint/paint_dlg.h"
#include "platform/host.h"
#include "platform/short_string.h"

#include <QString>
#include <functional>

namespace tamrie {

class TPaintCanvas;
struct TPaper;

// What the file handling needs of the editor window.
class TPaintFilesPort {
public:
    virtual ~TPaintFilesPort() = default;
    virtual TPaintCanvas &FilesCanvas() = 0;
    // The paper the canvas edits (the window swaps it with the undo paper).
    virtual TPaper &FilesPaper() = 0;
    virtual void SetCaption(const QString &caption) = 0;
    virtual QString BankBoxText() const = 0;
    // Shows the text in the bank number box, selected when asked.
    virtual void SetBankBoxText(const QString &text, bool select) = 0;
    // The animator shows the last bank's items: it closes before another bank is loaded.
    virtual void CloseAnimator() = 0;
    virtual void SetZoom100() = 0;
    virtual void NewUndoBuffer() = 0;
    // The canvas and the actual-size window show the paper again.
    virtual void RepaintPaper() = 0;
    // The hourglass while a file is read or written.
    virtual void SetBusy(bool busy) = 0;
};

// The bank number of a file's extension: ".Bnn" nn, ".Cnn" 100 + nn; -1 for any other.
int BankNumberOfFileName(const QString &fileName);
// The file name with everything from its last "." in the name part left out.
QString FileNameWithoutExtension(const QString &fileName);
// Same folder and name without extension, letter case ignored.
bool IsSameBankFamily(const QString &a, const QString &b);
// A path that fits the width: whole when it does, else its end behind "..." (width in pixels
// as the measure gives it).
QString ElidePathStart(const QString &path, int width, const std::function<int(const QString &)> &measure);

class TPaintBankFiles {
public:
    TPaintBankFiles(TPaintFilesPort &port, TPaintDlg &owner);

    TPaintFileEvents Events;
    ShortString DefaultBanks;

    const QString &NavigationName() const { return navigationName_; }
    const QString &CurrentFile() const { return currentFile_; }
    // The file the host is told of: the current file, or, when a damaged bank or a cancelled
    // palette question left the paper untitled, the file that was asked for, so that what the
    // host makes of the result belongs to that bank.
    const QString &ResultFile() const { return currentFile_.isEmpty() ? untitledRequest_ : currentFile_; }
    const QString &SourceFile() const { return sourceFile_; }
    const QString &DisplayName() const { return displayName_; }
    int BankNumber() const { return bankNumber_; }

    int CurrentBankNumber(bool fromFile) const;
    void SetBankNumber(int number, bool load);
    void UpdateBankNumber();
    void ShowTitle(const QString &navigationName, const QString &shownFile, bool internal);

    // True when a picture was loaded. Read errors go on to the caller.
    bool LoadBank(const QString &name, bool asRequested);
    // False when the file could not be read (told in a box).
    bool ImportBmp(const QString &name, bool resetTransparency);
    // Takes the host's picture into the paper; true only when there was one.
    bool SetPaperFromBitmap(const TRaster *bitmap, const TTransColorTable *transTable);
    bool SaveBank(bool askName);
    // False when the person cancelled.
    bool QuerySaveChanges();

    // The commands.
    void FileNew();
    void FileOpen();
    void FileSave() { SaveBank(false); }
    void FileSaveAs() { SaveBank(true); }
    void FileImportBmp();
    void FileExportBmp();
    void PreviousBank();
    void NextBank();
    // Tab or Enter in the bank number box.
    void BankBoxEnter();
    // Esc in the bank number box.
    void BankBoxEscape();

private:
    TMsgAnswer Ask(const QString &text, const QString &caption, TMsgButtons buttons, TMsgIcon icon);
    TFileDialogResult RunFileDialog(TFileDialogRequest request);
    void SetBankNumberBox(int number);

    TPaintFilesPort &port_;
    TPaintDlg &owner_;
    QString navigationName_;
    QString currentFile_;
    QString sourceFile_;
    QString displayName_;
    QString untitledRequest_;
    void ShowUntitled();

    // The file names the dialogs open with the next time.
    QString bankOpenName_;
    QString bmpOpenName_;
    QString bmpSaveName_;
    int bankNumber_ = 0;
};

} // namespace tamrie
