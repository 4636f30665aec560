/*
 * Works out the playing time in milliseconds of wave, MIDI and AVI files from their bytes alone.
 * MediaFileLengthMs reads the start of the file and passes it to the parser for the kind the
 * caller names. -1 means no length was found, whether the file did not open or its header did not
 * fit. The byte readers check no bounds, so a parser must test the size before it calls them.
 */
#include "core/media_headers.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <QByteArray>
#include <QFile>

#include "platform/codepage.h"
#include "platform/file_system.h"

namespace tamrie {

namespace {

// The casts through uint8_t keep bytes from 0x80 up from being sign-extended. Bytes 10 B1 02 00
// give 0x0002B110, which is 176400.
uint32_t Le32(std::string_view b, size_t at)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint32_t Be32(std::string_view b, size_t at)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
}
uint16_t Be16(std::string_view b, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) << 8 | static_cast<uint8_t>(b[at + 1]));
}

bool IsRiff(std::string_view b, std::string_view form)
{
    return b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == form;
}

// A variable-length quantity of a MIDI track; false when it runs past the end.
bool ReadVlq(std::string_view b, size_t &at, size_t end, uint32_t &value)
{
    value = 0;
    // Each byte carries 7 bits, and its high bit says that another follows: 81 48 gives 1 * 128 +
    // 72 = 200. A fourth byte that still asks for more is a failure.
    for (int i = 0; i < 4; ++i) {
        if (at >= end)
            return false;
        const uint8_t c = static_cast<uint8_t>(b[at++]);
        value = (value << 7) | (c & 0x7F);
        if ((c & 0x80) == 0)
            return true;
    }
    return false;
}

} // namespace

int64_t WaveLengthMs(std::string_view b, int64_t fileSize)
{
    // b may hold only the first part of the file, so the data chunk is measured against fileSize;
    // a negative one falls back to the bytes given.
    const uint64_t total = fileSize >= 0 ? static_cast<uint64_t>(fileSize) : b.size();
    if (!IsRiff(b, "WAVE"))
        return -1;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const uint32_t size = Le32(b, at + 4);
        if (id == "fmt " && at + 8 + 12 <= b.size())
            byteRate = Le32(b, at + 8 + 8);
        if (id == "data") {
            // The rate must come from a fmt chunk before the data; this test also prevents a
            // division by zero.
            if (byteRate == 0)
                return -1;
            // A data chunk cut short by the end of the file plays what is there.
            const uint64_t have = std::min<uint64_t>(size, total > at + 8 ? total - (at + 8) : 0);
            // 441000 bytes at 176400 a second give 2500 ms.
            return static_cast<int64_t>(have * 1000 / byteRate);
        }
        // RIFF chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + static_cast<size_t>(size) + (size & 1);
    }
    return -1;
}

int64_t AviLengthMs(std::string_view b)
{
    if (!IsRiff(b, "AVI "))
        return -1;
    // Searches for the header's tag instead of walking the nested lists. The 20 bytes required
    // after its 8-byte chunk head reach to the end of the frame count at offset 16.
    const size_t found = b.find("avih", 12);
    if (found == std::string_view::npos || found + 8 + 20 > b.size())
        return -1;
    const uint64_t microPerFrame = Le32(b, found + 8);
    const uint64_t frames = Le32(b, found + 8 + 16);
    // 250 frames of 40000 microseconds give 10000 ms.
    return static_cast<int64_t>(microPerFrame * frames / 1000);
}

int64_t MidiLengthMs(std::string_view b)
{
    if (b.size() < 14 || b.substr(0, 4) != "MThd" || Be32(b, 4) < 6)
        return -1;
    const uint16_t tracks = Be16(b, 10);
    const uint16_t division = Be16(b, 12);
    if (division == 0)
        return -1;
    // Tempo changes of all tracks share this map, sorted by tick; for the same tick the one read
    // last wins.
    std::map<uint64_t, uint32_t> tempos; // tick -> microseconds a quarter
    uint64_t endTick = 0;
    // Uses the stated header length, so a header longer than 6 bytes is skipped whole.
    size_t at = 8 + Be32(b, 4);
    for (int t = 0; t < tracks; ++t) {
        if (at + 8 > b.size() || b.substr(at, 4) != "MTrk")
            return -1;
        const size_t end = std::min<size_t>(b.size(), at + 8 + Be32(b, at + 4));
        size_t p = at + 8;
        uint64_t tick = 0;
        uint8_t status = 0;
        while (p < end) {
            uint32_t delta = 0;
            if (!ReadVlq(b, p, end, delta))
                break;
            tick += delta;
            if (p >= end)
                break;
            uint8_t c = static_cast<uint8_t>(b[p]);
            // With the high bit clear, the byte is already data and the previous status still
            // applies (running status).
            if (c & 0x80) {
                status = c;
                ++p;
            }
            if (status == 0xFF) {
                if (p >= end)
                    break;
                const uint8_t type = static_cast<uint8_t>(b[p++]);
                uint32_t len = 0;
                if (!ReadVlq(b, p, end, len) || p + len > end)
                    break;
                if (type == 0x51 && len == 3)
                    tempos[tick] = static_cast<uint32_t>(static_cast<uint8_t>(b[p])) << 16 |
                                   static_cast<uint32_t>(static_cast<uint8_t>(b[p + 1])) << 8 |
                                   static_cast<uint8_t>(b[p + 2]);
                p += len;
                status = 0; // a meta event ends the running status
                // The end-of-track event's delta is already in tick, so closing silence counts.
                if (type == 0x2F)
                    break;
            } else if (status == 0xF0 || status == 0xF7) {
                uint32_t len = 0;
                if (!ReadVlq(b, p, end, len) || p + len > end)
                    break;
                p += len;
                status = 0;
            } else if (status >= 0x80) {
                const uint8_t kind = status & 0xF0;
                // Program change and channel pressure have one data byte. p may pass end here,
                // which ends the loop.
                p += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            } else {
                break; // data without a status: a damaged track ends here
            }
        }
        // The tracks are taken to play together, so the longest one decides.
        endTick = std::max(endTick, tick);
        // Steps by the stated length, not from p, so a track left early does not misplace the
        // next.
        at = at + 8 + Be32(b, at + 4);
    }
    // Time-code division: 0xE728 means 25 frames of 40 ticks, so 5000 ticks last 5000 ms and
    // tempos play no part.
    if (division & 0x8000) {
        const int fps = -static_cast<int8_t>(division >> 8);
        const int perFrame = division & 0xFF;
        if (fps <= 0 || perFrame == 0)
            return -1;
        return static_cast<int64_t>(endTick * 1000 / (static_cast<uint64_t>(fps) * perFrame));
    }
    // Quarter notes: each stretch of ticks at the tempo in force (120 a minute until one is set).
    double micro = 0;
    uint64_t last = 0;
    uint32_t tempo = 500000;
    for (const auto &[tick, value] : tempos) {
        if (tick >= endTick)
            break;
        // With a division of 480, 960 ticks at 500000 add 1000000 microseconds.
        micro += static_cast<double>(tick - last) * tempo / division;
        last = tick;
        tempo = value;
    }
    // The stretch after the last tempo change used, or the whole piece when there was none.
    micro += static_cast<double>(endTick - last) * tempo / division;
    return static_cast<int64_t>(micro / 1000);
}

int64_t MediaFileLengthMs(const ShortString &path, TMediaHeaderKind kind)
{
    if (path.empty())
        return -1;
    QFile file(ResolvePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The headers lie at the start; a MIDI file is read whole (its tracks give the time).
    const qint64 limit = kind == TMediaHeaderKind::Midi ? (qint64(64) << 20) : (qint64(1) << 20);
    const QByteArray data = file.read(limit);
    const std::string_view bytes(data.constData(), static_cast<size_t>(data.size()));
    switch (kind) {
    case TMediaHeaderKind::Wave:
        return WaveLengthMs(bytes, file.size());
    case TMediaHeaderKind::Midi:
        return MidiLengthMs(bytes);
    case TMediaHeaderKind::Avi:
        return AviLengthMs(bytes);
    }
    return -1;
}

} // namespace tamrie
