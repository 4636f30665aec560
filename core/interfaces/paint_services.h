// What the run and the editors need of the picture editor, which the main window opens: a bank
// or a bank file to edit, modally. The main window derives from TPaintServices and installs
// itself with PaintServicesSlot::install; without it nothing opens and the calls return at once.
#pragma once

#include <cstdint>

#include "platform/service_slot.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

// Which bank table the picture editor works on.
enum class TPaintBankKind : int32_t { Program = 0, Scene = 1 };

class TPaintServices {
public:
    virtual ~TPaintServices() = default;

    // Opens the picture editor modally on a bank (0..199; negative: the bank opened last of
    // that kind) with the item shown enlarged (1..150; 0 none) and returns when it is closed.
    // applyOn lets the editor hand its result back to the program.
    virtual void OpenPictureEditorOnBank(TPaintBankKind kind, int32_t bank, int32_t item, bool applyOn) = 0;
    // Opens the picture editor modally on a bank file.
    virtual void OpenPictureEditorOnFile(const ShortString &fileName, bool applyOn) = 0;
};

// While no main window is installed no picture editor can open: every call returns at once.
class TNoPictureEditor : public TPaintServices {
public:
    void OpenPictureEditorOnBank(TPaintBankKind kind, int32_t bank, int32_t item, bool applyOn) override
    {
        (void)kind;
        (void)bank;
        (void)item;
        (void)applyOn;
    }
    void OpenPictureEditorOnFile(const ShortString &fileName, bool applyOn) override
    {
        (void)fileName;
        (void)applyOn;
    }
};

using PaintServicesSlot = TServiceSlot<TPaintServices, TNoPictureEditor>;

inline TPaintServices &PaintServices() { return PaintServicesSlot::get(); }

// The program bank and the scene bank opened last in the picture editor; loading and closing a
// program set both to 0.
struct TPaintBankNumbers {
    int32_t ProgramBank = 0;
    int32_t SceneBank = 0;
};

inline TPaintBankNumbers &PaintBankNumbers() { return Current<TPaintBankNumbers>(); }

} // namespace tamrie
