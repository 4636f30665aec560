// libFuzzer's entry for the online service's form descriptions.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tamrie::fuzz::ServerForm(data, size);
    return 0;
}
