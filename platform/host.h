// The one host for every modal interaction: message boxes and questions, the file, colour, font
// and print dialogs, the item chooser and the value box, and the beep. Engine code asks
// CurrentHost(); the program installs the Qt host at start, tests install a scripted one, and
// without either the unattended host answers: it never blocks, declines every file question
// (delete, rename, overwrite) and cancels every dialog.
#pragma once

#include <QString>
#include <array>
#include <optional>

#include "platform/service_slot.h"

namespace tamrie {

enum class TMsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore, YesCancel };
enum class TMsgIcon { None, Information, Warning, Error, Question };
enum class TMsgAnswer { None, Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// What a question is about: the unattended host answers file questions No.
enum class TQuestionKind { General, FileOperation };

struct TMessageRequest {
    QString Text;
    QString Caption;
    TMsgButtons Buttons = TMsgButtons::Ok;
    TMsgIcon Icon = TMsgIcon::None;
    TQuestionKind Kind = TQuestionKind::General;
    // True for the program's own message box (wrapped labels, kept clear of the blinking icon);
    // false for the platform's standard box.
    bool OwnBox = false;
    // True for the save-changes window: Text holds its two lines, parted by the first line
    // break; YesCancel puts Cancel where No stands.
    bool SaveChangesBox = false;
    // The answer the unattended host gives to a general question; None = the declining answer
    // of the buttons (Ok for Ok, else No or Cancel).
    TMsgAnswer UnattendedAnswer = TMsgAnswer::None;
};

struct TFileDialogRequest {
    bool Save = false;
    QString Title;
    // As stored programs give it: "description|pattern;pattern|description|pattern".
    QString Filter;
    int FilterIndex = 1; // 1-based, as programs and settings count it
    QString InitialDir;
    QString FileName;
    QString DefaultExt;
    bool OverwritePrompt = false;
    bool FileMustExist = false;
};
struct TFileDialogResult {
    bool Accepted = false;
    QString FileName;
    int FilterIndex = 1;
};

struct TColorDialogRequest {
    int Color = 0; // colour word: red + 256 * green + 65536 * blue
    std::array<int, 16> CustomColors{};
};

struct TFontDialogRequest {
    QString Name;
    int Size = 8;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    int Color = 0;
};

struct TPrintDialogRequest {
    int Copies = 1;
    int FromPage = 1, ToPage = 1, MinPage = 1, MaxPage = 1;
    bool PageRange = false;
    // The printer and paper the person chose, for the document that follows: the printer's
    // name (empty: the system's default), a file when printing to a file, the paper as a
    // QPageSize id (-1: the printer's own) and landscape.
    QString PrinterName;
    QString OutputFile;
    int PaperSize = -1;
    bool Landscape = false;
};

// The language's item chooser (the item bank window shown to a running program).
struct TItemChooserRequest {
    int StartBank = 0;
    QString BankFileBase; // base name of the bank files
    QString BankFolder;
    // The pages of the main window: the tab shown last instead of StartBank, and the banks of
    // the Building page's scene instead of the program's.
    bool KeepLastBank = false;
    bool SceneBanks = false;
    // The hint ("short|long") of the finish button while the window shows; empty: its own.
    QString FinishHint;
};

// The value box of a running program.
struct TValueBoxRequest {
    QString Caption;
    QString Prompt;
    QString Text; // initial text
};
struct TValueBoxResult {
    bool Accepted = false;
    QString Text;
};

class THost {
public:
    virtual ~THost() = default;
    // False for a host that no person answers (the unattended mode, tests).
    virtual bool Interactive() const = 0;
    virtual TMsgAnswer Message(const TMessageRequest &request) = 0;
    virtual TFileDialogResult FileDialog(const TFileDialogRequest &request) = 0;
    // The chosen colour, or nothing when cancelled. Custom colours may be changed.
    virtual std::optional<int> ChooseColor(TColorDialogRequest &request) = 0;
    virtual bool ChooseFont(TFontDialogRequest &request) = 0;
    virtual bool PrintDialog(TPrintDialogRequest &request) = 0;
    // The chosen item code (bank * 1000 + item), or -1 for the empty cell / no choice.
    virtual int ChooseItem(const TItemChooserRequest &request) = 0;
    virtual TValueBoxResult ValueBox(const TValueBoxRequest &request) = 0;
    // MessageBeep with its sound type (0 = MB_OK).
    virtual void Beep(int type = 0) = 0;
    // The picture editor's question which of two files a Save writes: 0 the first, 1 the
    // second, 2 neither. Without a person it is neither.
    virtual int ChooseSaveTarget(const QString &first, const QString &second)
    {
        (void)first;
        (void)second;
        return 2;
    }
};

// Answers as the unattended mode: never blocks.
class TUnattendedHost : public THost {
public:
    bool Interactive() const override { return false; }
    TMsgAnswer Message(const TMessageRequest &request) override;
    TFileDialogResult FileDialog(const TFileDialogRequest &request) override;
    std::optional<int> ChooseColor(TColorDialogRequest &request) override;
    bool ChooseFont(TFontDialogRequest &request) override;
    bool PrintDialog(TPrintDialogRequest &request) override;
    int ChooseItem(const TItemChooserRequest &request) override;
    TValueBoxResult ValueBox(const TValueBoxRequest &request) override;
    void Beep(int type) override;
};

// The declining answer for the buttons: Ok for a lone Ok button, No where there is a No,
// else Cancel (Abort for Abort/Retry/Ignore).
TMsgAnswer DecliningAnswer(TMsgButtons buttons);

// The host in use; the unattended host while none is installed. The application installs its
// host at start-up; a test installs its scripted host for a scope with TScopedHost.
using HostSlot = TServiceSlot<THost, TUnattendedHost>;
using TScopedHost = HostSlot::Scoped;
inline THost &CurrentHost() { return HostSlot::get(); }

// Short forms of the common questions.
// A message with an OK button.
void ShowHostMessage(const QString &text, const QString &caption, TMsgIcon icon = TMsgIcon::None);
// True for Yes.
bool AskYesNo(const QString &text, const QString &caption,
              TQuestionKind kind = TQuestionKind::General, bool ownBox = false);

} // namespace tamrie
