#include "core/media_headers.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::Bytes;

std::string Str(const QByteArray &b) { return std::string(b.constData(), static_cast<size_t>(b.size())); }

// A mono 16-bit 8000 Hz wave whose data chunk claims `claimed` bytes and holds `held`.
QByteArray Wave(int claimed, int held)
{
    Bytes b;
    b.str("RIFF").i32(36 + held).str("WAVE");
    b.str("fmt ").i32(16).i16(1).i16(1).i32(8000).i32(16000).i16(2).i16(16);
    b.str("LIST").i32(3).str("abc").u8(0); // an odd chunk with its pad byte
    b.str("data").i32(claimed).fill(held, 0);
    return b;
}

TEST(MediaHeaders, Wave_LengthIsDataOverByteRate)
{
    EXPECT_EQ(WaveLengthMs(Str(Wave(32000, 32000))), 2000);
    // A data chunk cut short plays what is there.
    EXPECT_EQ(WaveLengthMs(Str(Wave(32000, 8000))), 500);
    EXPECT_EQ(WaveLengthMs("RIFF\x04\0\0\0AVI "), -1);
    EXPECT_EQ(WaveLengthMs(""), -1);
}

TEST(MediaHeaders, Midi_FollowsTheTempoChanges)
{
    Bytes track;
    track.u8(0).u8(0xFF).u8(0x51).u8(3).u8(0x07).u8(0xA1).u8(0x20); // 500000 us a quarter
    track.u8(0x81).u8(0x40).u8(0x90).u8(0x3C).u8(0x40);             // tick 192: note on
    track.u8(0x60).u8(0xFF).u8(0x51).u8(3).u8(0x0F).u8(0x42).u8(0x40); // tick 288: 1000000 us
    track.u8(0x60).u8(0x80).u8(0x3C).u8(0x00);                       // tick 384: note off
    track.u8(0).u8(0xFF).u8(0x2F).u8(0);
    Bytes midi;
    midi.str("MThd").i32(0x06000000).i16(0).i16(0x0100).i16(0x6000); // big-endian: 6, 0, 1, 96
    midi.str("MTrk").i32(__builtin_bswap32(static_cast<uint32_t>(track.size()))).raw(track);
    // 288 ticks at 120 a minute (1500 ms) and 96 at 60 a minute (1000 ms).
    EXPECT_EQ(MidiLengthMs(Str(midi)), 2500);

    Bytes smpte;
    Bytes short_track;
    short_track.u8(0x83).u8(0x74).u8(0x90).u8(0x3C).u8(0x40).u8(0).u8(0xFF).u8(0x2F).u8(0); // tick 500
    smpte.str("MThd").i32(0x06000000).i16(0).i16(0x0100).u8(0xE7).u8(40); // 25 frames of 40 ticks
    smpte.str("MTrk").i32(__builtin_bswap32(static_cast<uint32_t>(short_track.size()))).raw(short_track);
    EXPECT_EQ(MidiLengthMs(Str(smpte)), 500);

    // A track that ends early, or a file that is no MIDI file.
    QByteArray cut = midi;
    cut.chop(10);
    EXPECT_GE(MidiLengthMs(Str(cut)), 0);
    EXPECT_EQ(MidiLengthMs("MThd"), -1);
    EXPECT_EQ(MidiLengthMs("RIFF0000WAVE"), -1);
}

TEST(MediaHeaders, Avi_FramesTimesFrameTime)
{
    Bytes b;
    b.str("RIFF").i32(200).str("AVI ").str("LIST").i32(100).str("hdrl").str("avih").i32(56);
    b.i32(40000).i32(0).i32(0).i32(0).i32(250).fill(36, 0);
    EXPECT_EQ(AviLengthMs(Str(b)), 10000);
    EXPECT_EQ(AviLengthMs(Str(Wave(10, 10))), -1);
}

TEST(MediaHeaders, MediaFileLengthMs_ReadsTheFileByItsKind)
{
    test::TempDir dir;
    dir.write("a.wav", Wave(16000, 16000));
    const ShortString path = ToShortString(dir.file("a.wav"));
    EXPECT_EQ(MediaFileLengthMs(path, TMediaHeaderKind::Wave), 1000);
    EXPECT_EQ(MediaFileLengthMs(path, TMediaHeaderKind::Avi), -1);
    EXPECT_EQ(MediaFileLengthMs(ToShortString(dir.file("none.wav")), TMediaHeaderKind::Wave), -1);
}

} // namespace
} // namespace tamrie
