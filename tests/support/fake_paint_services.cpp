/*
 * Logs each opening, then runs whileOpen to its end before returning, so the test's edits are
 * already made when the caller goes on.
 */
#include "support/fake_paint_services.h"

namespace tamrie::test {

void TFakePaintServices::OpenPictureEditorOnBank(TPaintBankKind kind, int32_t bank, int32_t item, bool applyOn)
{
    record("OpenPictureEditorOnBank", kind, bank, item, applyOn);
    if (whileOpen)
        whileOpen();
}

void TFakePaintServices::OpenPictureEditorOnFile(const ShortString &fileName, bool applyOn)
{
    record("OpenPictureEditorOnFile", fileName, applyOn);
    if (whileOpen)
        whileOpen();
}

} // namespace tamrie::test
