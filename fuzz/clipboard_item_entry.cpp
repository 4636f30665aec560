// libFuzzer's entry for the clipboard item reader.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tamrie::fuzz::ClipboardItem(data, size);
    return 0;
}
