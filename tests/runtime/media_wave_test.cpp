/*
 * Checks the bytes BuildWaveFile writes, for stereo samples with an incomplete last frame and for
 * no samples.
 */
#include "runtime/media_wave.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tamrie {
namespace {

TEST(BuildWaveFile, StereoSixteenBits_HeaderCountsWholeFramesOnly)
{
    // Two whole frames of 4 bytes and a broken third one.
    const std::string samples("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9);
    // Two channels of 16 bits make 4 bytes a frame and 22050 * 4 = 88200 bytes a second. Of the 9
    // sample bytes 8 are kept, so the RIFF size is 44.
    const QByteArray expected = test::Bytes()
                                    .str("RIFF").i32(36 + 8).str("WAVE")
                                    .str("fmt ").i32(16).i16(1).i16(2).i32(22050).i32(88200).i16(4).i16(16)
                                    .str("data").i32(8)
                                    .raw(QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    const std::string file = BuildWaveFile(TWaveFormat{22050, 2, 16}, samples);
    EXPECT_EQ(QByteArray(file.data(), static_cast<qsizetype>(file.size())), expected);
}

TEST(BuildWaveFile, NoSamples_IsAValidEmptyFile)
{
    const std::string file = BuildWaveFile(RecordingFormat, std::string_view());
    ASSERT_EQ(file.size(), 44u);
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    // Hex 24 is 36, the 44 header bytes less the first 8.
    EXPECT_EQ(file.substr(4, 4), std::string("\x24\0\0\0", 4));
    EXPECT_EQ(file.substr(40, 4), std::string(4, '\0'));
}

} // namespace
} // namespace tamrie
