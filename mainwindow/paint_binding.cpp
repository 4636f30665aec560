/*
 * Connects the paint dialog to the program's and the scene's picture banks. Opening a bank works
 * out its file name, records in table_ which side is being edited, and runs the dialog; its load
 * and save events then come back to the handlers here. These supply a default picture when the
 * project has no bank file, keep the remembered bank number in step, and copy saved pictures into
 * the bank slots in memory. The handlers depend on table_, so it has to be set before the dialog
 * runs.
 */
#include "mainwindow/paint_binding.h"

#include "core/bank_file.h"
#include "core/bank_slots.h"
#include "core/document.h"
#include "core/scene_file.h"
#include "paint/paint_files.h"
#include "platform/codepage.h"
#include "platform/file_system.h"

namespace tamrie {

namespace {

// The result includes the dot and at most three characters after it: "a.bank" gives ".bank" cut to
// ".ban". A name without a dot gives an empty string.
QString ExtensionOfName(const QString &name)
{
    const QString part = FileNamePart(name);
    const int dot = part.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : part.mid(dot).left(4);
}

QString DefaultBanksBase() { return ToQString(DefaultBankBase()); }

// Two names of one file, whatever separators and letter case they are written with.
bool SameFile(const QString &a, const QString &b)
{
    return ResolvePath(a).compare(ResolvePath(b), Qt::CaseInsensitive) == 0;
}

// The scene is kept with the program: the same folder and name.
bool SceneBelongsToProgram()
{
    const TSceneState &scene = SceneState();
    const TDocument &doc = Document();
    return SameFile(ToQString(scene.SceneFolder + scene.SceneName), ToQString(doc.ProgramFolder + doc.ProgramName));
}

// Null for the None table or a bank outside 0 to FileBankCount - 1. PaintBankSave dereferences the
// result, so it rules out None and negative banks first.
TBankSlot *SlotOf(TPaintEventTable table, int bank)
{
    if (bank < 0 || bank >= FileBankCount)
        return nullptr;
    switch (table) {
    case TPaintEventTable::Program: return &ProgramBanks()[static_cast<size_t>(bank)];
    case TPaintEventTable::Scene: return &SceneBanks()[static_cast<size_t>(bank)];
    case TPaintEventTable::None: break;
    }
    return nullptr;
}

void SetOwnMark(bool programTable, int bank, bool own)
{
    // One array holds both tables: the scene's flags come first and the program's follow, so
    // program bank 2 is at FileBankCount + 2.
    Current<TBankState>().OwnBankFlags[static_cast<size_t>((programTable ? 1 : 0) * FileBankCount + bank)] = own ? 1 : 0;
}

void CopyPaperInto(TBankSlot &slot, const TPaper &paper)
{
    // A raster is made only for an empty slot; otherwise the pixels are assigned into the existing
    // TRaster object.
    if (!slot.Picture)
        slot.Picture = std::make_unique<TRaster>(BankWidth, BankHeight, PalettePixel(0));
    slot.Transparency = paper.TransColorTable;
    *slot.Picture = paper.Picture;
}

} // namespace

// When "x.abc" does not exist, the result is the default base name followed by ".ABC", and
// fromOwnFile is false. The default file itself is not checked for existence.
QString ResolveBankFile(const QString &path, bool &fromOwnFile)
{
    fromOwnFile = FileExists(path);
    if (fromOwnFile)
        return path;
    return DefaultBanksBase() + ExtensionOfName(path).toUpper();
}

TPaintBinding::TPaintBinding()
{
    // The handlers capture this, so the binding must stay at the same address while the dialog can
    // call them. The transparency table argument of the fast load is left untouched.
    PaintDialog.OnBankFastLoad = [this](TPaintDlg &, ShortString &name, std::shared_ptr<const TRaster> &bitmap,
                                        const TTransColorTable *&) { PaintBankFastLoad(name, bitmap); };
    PaintDialog.OnBankLoad = [this](TPaintDlg &, const ShortString &name) { PaintBankLoad(name); };
    PaintDialog.OnBankSave = [this](TPaintDlg &, const ShortString &name, const TPaper &paper) {
        PaintBankSave(name, paper);
    };
}

// Each kind prefers its own name and borrows the other's when it has none, but the folder stays
// that of the kind asked for. With both names empty the folder is ignored and the default base
// name is used.
QString TPaintBinding::BankFileFor(TPaintBankKind kind, int bank)
{
    const TSceneState &scene = SceneState();
    const TDocument &doc = Document();
    ShortString folder, name;
    if (kind == TPaintBankKind::Scene) {
        folder = scene.SceneFolder;
        name = !scene.SceneName.empty() ? scene.SceneName : doc.ProgramName;
    } else {
        folder = doc.ProgramFolder;
        name = !doc.ProgramName.empty() ? doc.ProgramName : scene.SceneName;
    }
    const QString base = name.empty() ? DefaultBanksBase() : ResolvePath(folder + name);
    return base + ToQString(BankFileExtension(bank));
}

void TPaintBinding::OpenOnBank(TPaintBankKind kind, int32_t bank, int32_t rangeStart, int32_t rangeEnd,
                               const TSequence *sequence, bool applyOn, int32_t item)
{
    rangeStart_ = rangeStart;
    rangeEnd_ = rangeEnd;
    TPaintBankNumbers &remembered = PaintBankNumbers();
    // A reference into the shared bank numbers, so assigning to it also changes the bank that the
    // next call without a number opens.
    int32_t &last = kind == TPaintBankKind::Scene ? remembered.SceneBank : remembered.ProgramBank;
    const bool given = bank >= 0;
    if (given)
        last = std::min<int32_t>(bank, FileBankCount - 1);
    // A negative bank asks for the remembered one, which is clamped too because it may itself be
    // out of range. A request beyond the end has already become FileBankCount - 1.
    bank = std::clamp<int32_t>(last, 0, FileBankCount - 1);
    table_ = kind == TPaintBankKind::Scene ? TPaintEventTable::Scene : TPaintEventTable::Program;
    // Two sets of settings are kept: index 1 for opening on a given bank and index 0 for the
    // remembered one. The set is loaded before Execute and stored back after it, so the two ways
    // of opening do not disturb each other.
    const size_t which = given ? 1 : 0;
    PaintDialog.DefaultBanks = DefaultBankBase();
    PaintDialog.InitGrid = given;
    // Items count from 1 here and from 0 in the dialog, so item 1 becomes 0. Item 0 becomes -1,
    // the value OpenPictureEditorOnFile passes when it has no item.
    PaintDialog.InitZoomed = static_cast<int16_t>(item - 1);
    PaintDialog.Settings = Settings[which];
    PaintDialog.ApplyOn = applyOn;
    // An unset IsBeginner callback counts as false instead of being called.
    PaintDialog.BeginnerMode = IsBeginner && IsBeginner();
    PaintDialog.Execute(PaintOpenBankFile, nullptr, sequence, nullptr, ToShortString(BankFileFor(kind, bank)));
    Settings[which] = PaintDialog.Settings;
}

void TPaintBinding::OpenPictureEditorOnBank(TPaintBankKind kind, int32_t bank, int32_t item, bool applyOn)
{
    OpenOnBank(kind, bank, -1, -1, nullptr, applyOn, item);
}

void TPaintBinding::OpenPictureEditorOnFile(const ShortString &fileName, bool applyOn)
{
    // A file opened by name has no range, so values left from an earlier OpenOnBank are cleared.
    rangeStart_ = rangeEnd_ = -1;
    PaintDialog.DefaultBanks = DefaultBankBase();
    PaintDialog.InitGrid = false;
    PaintDialog.InitZoomed = -1;
    PaintDialog.Settings = Settings[0];
    PaintDialog.BeginnerMode = IsBeginner && IsBeginner();
    PaintDialog.ApplyOn = applyOn;
    PaintDialog.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, fileName);
}

// Has three outcomes: an existing file leaves both arguments alone, a built-in bank fills bitmap
// and keeps the name, and otherwise fileName is redirected to the default bank file.
void TPaintBinding::PaintBankFastLoad(ShortString &fileName, std::shared_ptr<const TRaster> &bitmap)
{
    const QString name = ToQString(fileName);
    if (table_ == TPaintEventTable::None || FileExists(name))
        return;
    const QString defaults = DefaultBanksBase() + ExtensionOfName(name);
    // The built-in picture is used only when the default file is missing as well. If loading it
    // throws, bitmap is cleared and the name still falls through to the default path.
    if (!FileExists(defaults)) {
        const int bank = BankNumberOfFileName(name);
        if (bank >= 0) {
            try {
                std::unique_ptr<TRaster> picture;
                LoadBuiltInBank(bank, picture);
                if (picture)
                    bitmap = std::shared_ptr<const TRaster>(std::move(picture));
                return;
            } catch (...) {
                bitmap.reset();
            }
        }
    }
    fileName = ToShortString(defaults);
}

// Follows the bank loaded in the dialog, so a later OpenOnBank with a negative bank returns to it.
// A name that yields no bank number changes nothing.
void TPaintBinding::PaintBankLoad(const ShortString &fileName)
{
    const int bank = BankNumberOfFileName(ToQString(fileName));
    if (bank < 0)
        return;
    if (table_ == TPaintEventTable::Scene)
        PaintBankNumbers().SceneBank = bank;
    else if (table_ == TPaintEventTable::Program)
        PaintBankNumbers().ProgramBank = bank;
}

void TPaintBinding::PaintBankSave(const ShortString &fileName, const TPaper &paper)
{
    // Covers the whole handler, so that no exception passes from here into the paint dialog.
    try {
        const QString saved = ToQString(fileName);
        const int bank = BankNumberOfFileName(saved);
        if (table_ == TPaintEventTable::None || bank < 0)
            return;
        const TDocument &doc = Document();
        const QString extension = ExtensionOfName(saved);
        bool own = false;
        // Gives the file the program uses for this bank. A save to the default bank therefore
        // reaches the program only while the program has no bank file of its own.
        const QString programFile = ResolveBankFile(ResolvePath(doc.ProgramFolder + doc.ProgramName) + extension, own);
        // The file the scene draws this bank from: its own beside it, else the default one.
        bool sceneOwn = false;
        const QString sceneFile = ResolveBankFile(ResolvePath(BankBaseName(SceneTable)) + extension, sceneOwn);
        const bool programs = SameFile(programFile, saved);
        const bool scenes = SameFile(sceneFile, saved);
        TBankSlot &sceneSlot = SceneBanks()[static_cast<size_t>(bank)];
        if (programs) {
            // The picture goes to the table the editor was opened on, even though it was the
            // program's file that matched.
            CopyPaperInto(*SlotOf(table_, bank), paper);
            SetOwnMark(true, bank, own);
            const bool sceneOfProgram = SceneBelongsToProgram();
            // Makes sure the scene slot holds a raster, so that the Picture test further down
            // passes and the saved paper is copied in when the scene draws from this file.
            if (table_ == TPaintEventTable::Program && sceneOfProgram)
                sceneSlot.Picture = std::make_unique<TRaster>(BankWidth, BankHeight, PalettePixel(0));
            // The copy above went to the scene's slot in this case, so the program's slot needs
            // its own.
            if (table_ == TPaintEventTable::Scene && sceneOfProgram)
                CopyPaperInto(ProgramBanks()[static_cast<size_t>(bank)], paper);
        }
        // The scene shows what it draws with: a scene of another project keeps its own bank
        // when the program's is saved, and takes its own bank file when that is saved. A slot
        // not loaded yet reads the saved file when it is first drawn.
        if (scenes && sceneSlot.Picture) {
            // The slot has to hold the new picture before RedrawScene runs, or the scene would be
            // drawn with the old one.
            CopyPaperInto(sceneSlot, paper);
            SetOwnMark(false, bank, sceneOwn);
            SceneWindow().RedrawScene();
        }
    } catch (...) {
        // The bank tables keep their pictures.
    }
}

} // namespace tamrie
