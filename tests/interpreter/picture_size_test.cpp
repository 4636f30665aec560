/*
 * Checks two readers that look up a file named in the program and return a measure of it: the size
 * of a picture and the length of a sound. Both accept the name as a literal or as a row of the
 * resource table, and both answer 0 when there is nothing to measure. The fixture writes one
 * picture and enters it in two rows. Each test also checks RunPos, which must end on the last word
 * read.
 */
#include "interpreter/picture_size.h"

#include <gtest/gtest.h>

#include "core/document.h"
#include "core/resource_table.h"
#include "platform/codepage.h"
#include "runtime/picture_files.h"
#include "support/arguments_number_fixture.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

class PictureSizeTest : public test::NumberArgumentsTest {
protected:
    void SetUp() override
    {
        NumberArgumentsTest::SetUp();
        Document().ProgramFolder = ToShortString(dir.path() + "/");
        Document().ProgramName = ShortString("PLAN");
        TRaster picture(7, 5);
        dir.write("pic.bmp", QByteArray::fromStdString(BuildRegionBmp(picture, 0, 0, 7, 5)));
        // Table rows count from 0 while programs count from 1, so this is row 2 and the next line
        // is row 3. Row 1 stays empty. The leading colon marks the picture as transparent, which
        // makes its height one less: 4 instead of 5.
        Document().ResourceTable.cell(ColumnPictures, 1) = ShortString(":pic.bmp");
        Document().ResourceTable.cell(ColumnPictures, 2) = ShortString("pic.bmp");
    }
    test::TempDir dir;
};

TEST_F(PictureSizeTest, ReadPictureSizeArgument_ByTextOrRow)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
        int32_t width, height;
        // The literal counts as one word, so it ends at 1. Without a number the reader stays on
        // CmdPicture at 0, and the three digits of 201 end at 3.
        int32_t endPos;
    };
    const std::vector<Case> cases = {
        {"a text", ProgramBuilder().add(CmdPicture).literal("\"pic.bmp").add(EndOfLine), 7, 5, 1},
        {"a transparent text", ProgramBuilder().add(CmdPicture).literal("\":pic.bmp").add(EndOfLine), 7, 4, 1},
        {"row 3", ProgramBuilder().add({CmdPicture, Digit(3), EndOfLine}), 7, 5, 1},
        {"transparent row 2", ProgramBuilder().add({CmdPicture, Digit(2), EndOfLine}), 7, 4, 1},
        {"row 1 by default, empty", ProgramBuilder().add({CmdPicture, EndOfLine}), 0, 0, 0},
        {"row outside the table", ProgramBuilder().add({CmdPicture}).number(201).add(EndOfLine), 0, 0, 3},
        {"a missing file", ProgramBuilder().add(CmdPicture).literal("\"none.bmp").add(EndOfLine), 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load(c.program);
        // Starting at -1 proves that the 0 of the failing cases was written by the reader.
        int32_t w = -1, h = -1;
        ReadPictureSizeArgument(w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(RunPos(), c.endPos);
    }
}

TEST_F(PictureSizeTest, ReadPictureSizeArgument_InScanModeOnlyPassesOver)
{
    load(ProgramBuilder().add(CmdPicture).literal("\"pic.bmp").add(EndOfLine));
    // The file exists, yet the size comes back as 0; the words are still consumed as in a normal
    // read.
    scanMode();
    int32_t w = -1, h = -1;
    ReadPictureSizeArgument(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(RunPos(), 1);
}

TEST_F(PictureSizeTest, MediaFileLength_InDays)
{
    test::Bytes wave;
    // One channel of 8000 samples a second at 2 bytes each is 16000 bytes a second, so the 16000
    // data bytes last exactly one second.
    wave.str("RIFF").i32(36 + 16000).str("WAVE").str("fmt ").i32(16).i16(1).i16(1).i32(8000).i32(16000).i16(2).i16(16);
    wave.str("data").i32(16000).fill(16000, 0);
    dir.write("a.wav", wave);
    Document().ResourceTable.cell(ColumnWave, 0) = ShortString("\"a.wav\" 0 100");

    load(ProgramBuilder().add(MediaWave).literal("\"a.wav").add(EndOfLine));
    // Lengths are fractions of a day: 1000 ms out of 86400000.
    EXPECT_DOUBLE_EQ(MediaFileLength(), 1000.0 / 86400000.0);
    EXPECT_EQ(RunPos(), 1);
    load(ProgramBuilder().add({MediaWave, Digit(1), EndOfLine}));
    EXPECT_DOUBLE_EQ(MediaFileLength(), 1000.0 / 86400000.0);
    // Row 2 of the wave column has no entry, so the length is 0 and nothing is raised.
    load(ProgramBuilder().add({MediaWave, Digit(2), EndOfLine}));
    EXPECT_EQ(MediaFileLength(), 0);
    load(ProgramBuilder().add(MediaMidi).literal("\"a.wav").add(EndOfLine));
    EXPECT_EQ(MediaFileLength(), 0); // not a MIDI file
}

} // namespace
} // namespace tamrie
