// libFuzzer's entry for the data files a running program reads.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tamrie::fuzz::DataFile(data, size);
    return 0;
}
