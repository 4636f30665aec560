// The main window's side of the picture editor: it owns the editor component, opens it on the
// program's or the scene's banks or on a bank file, serves banks that have no file from the
// default files and the built-in picture, remembers the bank opened last, and copies a saved
// bank into the bank tables so that scenes and programs show it at once.
#pragma once

#include "core/interfaces/paint_services.h"
#include "paint/paint_dlg.h"

#include <QPoint>
#include <QRect>
#include <array>
#include <functional>

namespace tamrie {

// Which bank table the editor's events write into.
enum class TPaintEventTable { None, Program, Scene };

// The file a program uses for a bank file name: the name itself when it exists (own = true),
// else the default bank file beside the executable with the same extension.
QString ResolveBankFile(const QString &path, bool &fromOwnFile);

class TPaintBinding final : public TPaintServices {
public:
    TPaintBinding();

    TPaintDlg PaintDialog;
    // Index 0 for the editor opened without a given bank, 1 for one opened on a bank.
    std::array<TPaintSettings, 2> Settings;
    // Whether the programming level is Beginner (no animator then).
    std::function<bool()> IsBeginner;

    // TPaintServices
    void OpenPictureEditorOnBank(TPaintBankKind kind, int32_t bank, int32_t item, bool applyOn) override;
    void OpenPictureEditorOnFile(const ShortString &fileName, bool applyOn) override;

    // The whole opening: with the range of an edited animation statement and its sequence.
    void OpenOnBank(TPaintBankKind kind, int32_t bank, int32_t rangeStart, int32_t rangeEnd,
                    const TSequence *sequence, bool applyOn, int32_t item);
    // The file name the editor opens for a bank of the kind.
    static QString BankFileFor(TPaintBankKind kind, int bank);

    // The editor's events.
    void PaintBankFastLoad(ShortString &fileName, std::shared_ptr<const TRaster> &bitmap);
    void PaintBankLoad(const ShortString &fileName);
    void PaintBankSave(const ShortString &fileName, const TPaper &paper);

    TPaintEventTable EventTable() const { return table_; }
    int32_t RangeStart() const { return rangeStart_; }
    int32_t RangeEnd() const { return rangeEnd_; }

private:
    TPaintEventTable table_ = TPaintEventTable::None;
    int32_t rangeStart_ = -1;
    int32_t rangeEnd_ = -1;
};

} // namespace tamrie
