// The readers of outside bytes, each as one function over a byte buffer. libFuzzer calls them
// through the entry files of this folder; a test replays the seed corpus in fuzz/corpus/
// through the same functions, so every case a fuzzer once found stays mended.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tamrie::fuzz {

// The bytes as a program file, loaded into a fresh document.
void ProgramFile(const uint8_t *data, size_t size);

// The bytes as a variable (stack) file: decoded, and what was decoded encoded and decoded again,
// which must give the same records.
void VariableFile(const uint8_t *data, size_t size);

} // namespace tamrie::fuzz
