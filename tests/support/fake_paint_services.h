// A picture editor host for tests: records every opening and runs the test's stand-in for the
// person's editing, if any, before it "closes". Constructing one installs it; the previous
// paint services come back when it is destroyed.
#pragma once

#include <functional>

#include "core/interfaces/paint_services.h"
#include "support/fake_call_log.h"

namespace tamrie::test {

class TFakePaintServices : public TNoPictureEditor, public TFakeCallLog {
public:
    TFakePaintServices() : install_(*this) {}

    void OpenPictureEditorOnBank(TPaintBankKind kind, int32_t bank, int32_t item, bool applyOn) override;
    void OpenPictureEditorOnFile(const ShortString &fileName, bool applyOn) override;

    // Runs while the editor is "open".
    std::function<void()> whileOpen;

private:
    PaintServicesSlot::Scoped install_;
};

} // namespace tamrie::test
