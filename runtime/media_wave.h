// WAVE files as recordings are written: a RIFF file of one "fmt " chunk (plain PCM) and one
// "data" chunk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamrie {

struct TWaveFormat {
    int32_t SamplesPerSecond = 44100;
    int16_t Channels = 1;
    int16_t BitsPerSample = 8;
};

// The format recordings are made in: 44100 samples a second, one channel, 8 bits.
inline constexpr TWaveFormat RecordingFormat{};

// The whole file: the 44-byte header and the samples. Samples beyond what the 32-bit sizes can
// count are left out; a trailing part of a sample frame too.
std::string BuildWaveFile(const TWaveFormat &format, std::string_view samples);

} // namespace tamrie
