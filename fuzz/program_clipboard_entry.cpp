// libFuzzer's entry for the program editor's clipboard block reader.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tamrie::fuzz::ProgramClipboard(data, size);
    return 0;
}
