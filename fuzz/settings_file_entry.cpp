// libFuzzer's entry for the settings file reader.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tamrie::fuzz::SettingsFile(data, size);
    return 0;
}
