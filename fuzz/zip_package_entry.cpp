// libFuzzer's entry for the zip package reader.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tamrie::fuzz::ZipPackage(data, size);
    return 0;
}
