/*
 * Builds a RIFF/WAVE file in memory: it works out how many whole sample frames fit, writes the
 * header with sizes taken from that number, then appends the samples.
 */
#include "runtime/media_wave.h"

#include <algorithm>
#include <utility>

#include "platform/byte_stream.h"

namespace tamrie {

std::string BuildWaveFile(const TWaveFormat &format, std::string_view samples)
{
    const uint32_t frameBytes = static_cast<uint32_t>(std::max<int32_t>(1, format.Channels)) *
                                static_cast<uint32_t>(std::max<int32_t>(1, format.BitsPerSample / 8));
    // The RIFF size counts 36 header bytes besides the samples and must fit 32 bits.
    const uint64_t limit = 0xFFFFFFFFull - 36;
    // Two channels of 16 bits make 4-byte frames, so 1003 bytes of samples are cut to 1000 and the
    // RIFF size becomes 1036.
    uint64_t dataBytes = std::min<uint64_t>(samples.size(), limit);
    dataBytes -= dataBytes % frameBytes;

    ByteWriter w;
    w.bytes("RIFF", 4);
    w.u32(static_cast<uint32_t>(36 + dataBytes));
    w.bytes("WAVE", 4);
    w.bytes("fmt ", 4);
    // 16 is the length of the fmt fields that follow, up to the data chunk.
    w.u32(16);
    w.u16(1); // PCM
    w.u16(static_cast<uint16_t>(format.Channels));
    w.u32(static_cast<uint32_t>(format.SamplesPerSecond));
    w.u32(static_cast<uint32_t>(format.SamplesPerSecond) * frameBytes);
    w.u16(static_cast<uint16_t>(frameBytes));
    w.u16(static_cast<uint16_t>(format.BitsPerSample));
    w.bytes("data", 4);
    w.u32(static_cast<uint32_t>(dataBytes));
    std::string out = std::move(w.data());
    out.append(samples.data(), static_cast<std::size_t>(dataBytes));
    return out;
}

} // namespace tamrie
