/*
 * Checks how records in data files are located, read, counted and rewritten, one layer below the
 * file statements. A slot keeps the format and byte position of one file: SeekFileRecord moves the
 * position, and the read and rewrite functions then work from there, so a seek usually comes
 * first. Slots, records and fields count from 0 here. Letters of fixed size let a position be
 * computed, while S and T fields end at a zero byte or a line break and have to be walked.
 * Rewriting goes through a temporary file, so a failed or aborted rewrite leaves the old bytes in
 * place.
 */
#include "runtime/data_files.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/document.h"
#include "core/run_flags.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "language/evaluation_errors.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "runtime/data_file_services.h"
#include "runtime/variables.h"
#include "support/arguments_fixture.h"
#include "support/fake_run_host.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::Bytes;
using test::TempDir;

class DataFiles : public test::ArgumentsTest {
protected:
    void SetUp() override
    {
        ArgumentsTest::SetUp();
        // Long walks, counts and copies raise ERunAborted once this is false; the tests for
        // stopped runs clear it again.
        RunFlags().RunActive = true;
        Document().ProgramFolder = ToShortString(dir.path() + "/");
    }
    // Row n of the file column holds entry; the slot is reset to it.
    void entry(int n, const char *text)
    {
        Document().ResourceTable.cell(ColumnFiles, n) = text;
        ResetFileSlot(n);
    }
    void write(const char *name, const QByteArray &bytes)
    {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const char *name) const
    {
        QFile f(dir.path() + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The typed reads leave their text in this first value buffer, and the record formatting
    // functions use it as both input and output.
    std::string data() const { return RunValueBuffer().texts[0].chars; }

    TempDir dir;
    TCurrent<TDataFileState>::Scoped files;
    TCurrent<TRecordPosCacheState>::Scoped cache;
    TCurrent<TRunState>::Scoped runState;
    TCurrent<TVariablesState>::Scoped variables;
    TCurrent<TRunFlags>::Scoped flags;
};

// Characters that are not field letters, such as digits, x and the hyphen, are skipped when
// counting and stepping; upper and lower case count alike.
TEST(FormatLetters, CountNextAndSize)
{
    EXPECT_EQ(CountFormatLetters("bi5Lr"), 4);
    EXPECT_EQ(CountFormatLetters("x-y"), 0);
    EXPECT_EQ(CountFormatLetters("cStTwW"), 6);
    // start and want are 1-based places in the format. From i at 2, one step passes the 5 and
    // reaches L at 4. From r at 5 it wraps to 1, and four steps from b come back to b. Zero steps
    // stay put even on the 5, and a format without letters gives 1.
    struct Case {
        const char *format;
        int start, n, want;
    } cases[] = {
        {"bi5Lr", 2, 1, 4}, {"bi5Lr", 5, 1, 1}, {"bi5Lr", 3, 0, 3}, {"bi5Lr", 0, 1, 1},
        {"bi5Lr", 1, 4, 1}, {"x5", 1, 2, 1},    {"LL", 2, 3, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NextFormatLetter(c.format, c.start, c.n), c.want) << c.format << " " << c.start << " " << c.n;
    EXPECT_EQ(FormatLetterSize('i'), 2);
    EXPECT_EQ(FormatLetterSize('W'), 2);
    EXPECT_EQ(FormatLetterSize('l'), 4);
    EXPECT_EQ(FormatLetterSize('R'), 8);
    // A text field has no fixed size; 1 is what its terminating zero needs at least. The 5 also
    // gives 1, so the size does not tell whether a character is a field letter.
    EXPECT_EQ(FormatLetterSize('s'), 1);
    EXPECT_EQ(FormatLetterSize('5'), 1);
}

// A hit returns the byte position and sets rec to the record that starts there, so a walk can
// begin at that point. A miss returns 0 and sets rec to 0, which means the start of the file.
TEST(RecordPosCache, KeepsOneEntryPerNameAndAnswersOnlyForLaterRecords)
{
    TCurrent<TRecordPosCacheState>::Scoped cache;
    int32_t rec = -1;
    EXPECT_EQ(FindRecordPosCache("a", 5, rec), 0);
    EXPECT_EQ(rec, 0);
    StoreRecordPosCache("a", 3, 30);
    StoreRecordPosCache("b", 1, 7);
    // This replaces record 3 at 30, so a later request for record 3 finds nothing although it was
    // stored once.
    StoreRecordPosCache("a", 4, 40);
    EXPECT_EQ(FindRecordPosCache("a", 5, rec), 40);
    EXPECT_EQ(rec, 4);
    EXPECT_EQ(FindRecordPosCache("a", 3, rec), 0) << "a cached record after the one asked for is no help";
    EXPECT_EQ(rec, 0);
    EXPECT_EQ(FindRecordPosCache("A", 9, rec), 0) << "names compare with their letter case";
    DropRecordPosCache("a");
    EXPECT_EQ(FindRecordPosCache("a", 9, rec), 0);
    EXPECT_EQ(FindRecordPosCache("b", 9, rec), 7);
    FreeRecordPosCache();
    EXPECT_EQ(RecordPosCacheState().RecordPosCache, nullptr);
}

// The entry splits at the space behind the name. Quotes let the name itself contain spaces, extra
// spaces before the format are dropped, a backslash becomes a slash, and a missing format means t.
TEST_F(DataFiles, FileEntry_NameAndFormatParts)
{
    const std::string folder = dir.pathStd() + "/";
    struct Case {
        const char *entry;
        std::string name;
        const char *format;
    } cases[] = {
        {"data.txt L", folder + "data.txt", "L"},
        {"data.txt", folder + "data.txt", "t"},
        {"\"my data.bin\"   bIs", folder + "my data.bin", "bIs"},
        {"sub\\x.dat R", folder + "sub/x.dat", "R"},
    };
    for (const Case &c : cases) {
        entry(3, c.entry);
        EXPECT_EQ(FileNameOfNumber(3).str(), c.name) << c.entry;
        EXPECT_EQ(FileFormatOfNumber(3).str(), c.format) << c.entry;
        EXPECT_EQ(RawFileEntryOfNumber(3).str(), c.entry);
        EXPECT_EQ(FileSlot(3).Format.str(), c.format);
    }
    // Row 7 was not filled here: its name is empty rather than the bare program folder, but it
    // still has the default format.
    EXPECT_TRUE(FileNameOfNumber(7).empty());
    EXPECT_EQ(FileFormatOfNumber(7).str(), "t");
}

TEST_F(DataFiles, FileNumberOutsideTable_IsCodedError10)
{
    for (int32_t n : {-1, 201}) {
        // Cleared on each pass, otherwise the 10 left by -1 would satisfy the check for 201.
        EvaluationErrors().ProgramErrorCode = 0;
        EXPECT_THROW(FileSizeOfNumber(n), ESyntaxError);
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 10);
    }
}

TEST_F(DataFiles, ReadsRecordsOfEachFieldKind)
{
    write("r.bin", Bytes().i32(7).i32(-70000).i32(9).data());
    entry(0, "r.bin L");
    // False means that the record was already there and nothing had to be added.
    ASSERT_FALSE(SeekFileRecord(0, 1, 0, 0));
    int32_t length = 0;
    EXPECT_EQ(ReadFileRecordNumber(0, length), -70000);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(FileSlot(0).Position, 8);

    Bytes mixed;
    mixed.u8(200).i16(-2).i16(65535).raw(QByteArray("abc", 4)).raw("line\r\n");
    double real = 2.5;
    mixed.raw(QByteArray(reinterpret_cast<const char *>(&real), 8));
    write("m.bin", mixed.data());
    entry(1, "m.bin BIWSTR");
    const char *letters = "BIWSTR";
    const char *shown[] = {"200", "-2", "65535", "abc", "line", "2,5"};
    // Each read moves the position past its field, terminator included, so the letters must be
    // asked for in the order of the format.
    for (int i = 0; i < 6; ++i) {
        ReadTypedFileValueText(1, static_cast<uint8_t>(letters[i]));
        EXPECT_EQ(data(), shown[i]) << letters[i];
    }
    EXPECT_TRUE(IsFileAtEnd(1));
}

// A zero read at the end looks the same as a stored zero, so a caller that has to know the
// difference needs IsFileAtEnd.
TEST_F(DataFiles, ReadingAtEnd_GivesZeroAndKeepsPosition)
{
    write("e.bin", QByteArray("\x05", 1));
    entry(0, "e.bin b");
    EXPECT_EQ(ReadFileByte(0), 5);
    EXPECT_EQ(ReadFileByte(0), 0);
    EXPECT_EQ(FileSlot(0).Position, 1);
    int32_t length = 0;
    EXPECT_EQ(ReadFileRecordNumber(0, length), 0);
    EXPECT_EQ(FileSlot(0).Position, 1);
}

TEST_F(DataFiles, PositioningPastTheEnd_ExtendsWithZerosOrLines)
{
    write("l.bin", Bytes().i32(1).i32(2).data());
    entry(0, "l.bin L");
    // Record 4 starts at byte 16, so two zero records are added to the 8 bytes. The file grows up
    // to the start of the record, not over it.
    EXPECT_TRUE(SeekFileRecord(0, 4, 0, 0));
    EXPECT_EQ(FileSlot(0).Position, 16);
    EXPECT_EQ(read("l.bin"), Bytes().i32(1).i32(2).i32(0).i32(0).data());
    const int32_t v = 0x01020304;
    // The position is now the end of the file, so replacing the record there appends its 4 bytes.
    RewriteFileViaTemp(0, reinterpret_cast<const uint8_t *>(&v), 4, true, RewriteReplace);
    EXPECT_EQ(read("l.bin"), Bytes().i32(1).i32(2).i32(0).i32(0).i32(v).data());

    write("t.txt", "a\r\n");
    entry(1, "t.txt");
    EXPECT_TRUE(SeekFileRecord(1, 3, 0, 0));
    EXPECT_EQ(read("t.txt"), QByteArray("a\r\n\r\n\r\n"));

    write("ro.bin", "");
    entry(2, "ro.bin L");
    // With this flag a seek past the end still returns true but leaves the file as it is.
    FileSlot(2).ReadOnlyPositioning = 1;
    EXPECT_TRUE(SeekFileRecord(2, 3, 0, 0));
    EXPECT_EQ(read("ro.bin"), QByteArray());
}

TEST_F(DataFiles, FarRecordOfFixedFormat_ExtendsAsRecordByRecordDoes)
{
    // One seek of record 300 grows the file as 300 seeks of one record each.
    write("far.bin", Bytes().i32(7).raw(QByteArray("\x01", 1)).data());
    write("near.bin", Bytes().i32(7).raw(QByteArray("\x01", 1)).data());
    entry(0, "far.bin LB");
    entry(1, "near.bin LB");
    EXPECT_TRUE(SeekFileRecord(0, 300, 0, 0));
    bool extended = false;
    // The seek must stay on the left of the ||; on the right it would be skipped as soon as
    // extended is true, and the file would stop growing. An LB record has 5 bytes, so record 300
    // starts at 1500.
    for (int32_t r = 1; r <= 300; ++r)
        extended = SeekFileRecord(1, r, 0, 0) || extended;
    EXPECT_TRUE(extended);
    EXPECT_EQ(FileSlot(0).Position, 1500);
    EXPECT_EQ(FileSlot(1).Position, 1500);
    EXPECT_EQ(read("far.bin"), read("near.bin"));
    EXPECT_EQ(read("far.bin").size(), 1500);
}

TEST_F(DataFiles, FarRecordOfTextFormat_GrowsTheFileByEveryEmptyRecordAtOnce)
{
    struct Case {
        const char *entry;
        QByteArray bytes;
        int32_t record;
        QByteArray grown;
    };
    const std::vector<Case> cases = {
        // Record r stands behind r records. Past the end each S field is one zero byte, each T field an empty line, the others
        // their zero bytes; letters that are no field add nothing.
        {"s.bin SL", QByteArray("ab\0\7\0\0\0", 7), 4, QByteArray("\0\0\0\0\0", 5).repeated(3)},
        {"t.txt T", QByteArray("a\r\n"), 5, QByteArray("\r\n").repeated(4)},
        {"m.txt Tx-B", QByteArray("a\r\n\5"), 3, QByteArray("\r\n\0", 3).repeated(2)},
        // A last record cut short is completed first.
        {"c.bin ST", QByteArray("ab\0c", 4), 3, QByteArray("\0\r\n", 3).repeated(2)},
        {"g.bin SW", QByteArray("ab\0\1", 4), 3, QByteArray("\0", 1) + QByteArray("\0\0\0", 3).repeated(2)},
    };
    // For s.bin the 7 bytes are record 0, so reaching record 4 adds three records of 1 + 4 zero
    // bytes and the position ends at 22. For g.bin one zero byte completes the W, then two records
    // of 3 bytes follow, which makes 11.
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.entry).section(' ', 0, 0);
        write(name.toLatin1().constData(), c.bytes);
        entry(0, c.entry);
        EXPECT_TRUE(SeekFileRecord(0, c.record, 0, 0)) << c.entry;
        const QByteArray expected = c.bytes + c.grown;
        EXPECT_EQ(read(name.toLatin1().constData()), expected) << c.entry;
        EXPECT_EQ(FileSlot(0).Position, expected.size()) << c.entry;
    }
}

TEST_F(DataFiles, ReadingTheLastRecordNumber_StopsAtTheEndOfTheFile)
{
    struct Case {
        const char *entry;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"l.bin L", Bytes().i32(7).i32(7).i32(7).data()},
        {"s.bin SL", Bytes().raw(QByteArray("ab", 3)).i32(7).data()},
        {"t.txt", QByteArray("a\r\nb\r\n")},
    };
    for (const Case &c : cases) {
        ResetFileSlot(0);
        const QString name = QString::fromLatin1(c.entry).section(' ', 0, 0);
        write(name.toLatin1().constData(), c.bytes);
        entry(0, c.entry);
        // Without the flag this seek would try to add more than two billion records to the file.
        FileSlot(0).ReadOnlyPositioning = 1;
        EXPECT_TRUE(SeekFileRecord(0, INT32_MAX, 0, 0)) << c.entry;
        EXPECT_EQ(FileSlot(0).Position, c.bytes.size()) << c.entry;
        EXPECT_EQ(read(name.toLatin1().constData()), c.bytes) << c.entry;
    }
}

// A text record has to be reached line by line, and the stop is noticed during that walk, not just
// between statements.
TEST_F(DataFiles, LongRecordWalk_StoppedRun_IsAborted)
{
    write("t.txt", QByteArray("a\r\n").repeated(1000));
    entry(0, "t.txt");
    RunFlags().RunActive = false;
    EXPECT_THROW(SeekFileRecord(0, 900, 0, 0), ERunAborted);
}

TEST_F(DataFiles, LongRewrite_StoppedRun_IsAbortedAndLeavesTheFileWhole)
{
    // Inserting into a file of several megabytes copies it; Esc during the copy ends it.
    const QByteArray whole = QByteArray("0123456789abcdef").repeated(256 * 1024);
    write("big.bin", whole);
    entry(0, "big.bin B");
    test::TFakeRunHost host;
    // SetUp left RunActive true, so the rewrite starts as usual; the flag falls when the posted
    // function runs.
    host.post([] { RunFlags().RunActive = false; });
    const uint8_t byte = 7;
    EXPECT_THROW(RewriteFileViaTemp(0, &byte, 1, false, RewriteInsert), ERunAborted);
    EXPECT_EQ(read("big.bin"), whole);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"big.bin"});
}

TEST_F(DataFiles, FieldsAndOffsetsInsideRecords)
{
    // Records of a 2-byte, a text and a 4-byte field.
    write("f.bin", Bytes().i16(1).raw(QByteArray("ab", 3)).i32(10).i16(2).raw(QByteArray("xyz", 4)).i32(20).data());
    entry(0, "f.bin IsL");
    // Record 1 starts at 9 = 2 + 3 + 4. Field 2 lies behind the 2-byte number and the 4 bytes of
    // "xyz" with its zero, at 15.
    SeekFileRecord(0, 1, 2, 0);
    EXPECT_EQ(FileSlot(0).Position, 9 + 2 + 4);
    // The last argument is a byte offset inside the field: the text starts at 11, so offset 2 is
    // the z at 13.
    SeekFileRecord(0, 1, 1, 2);
    EXPECT_EQ(FileSlot(0).Position, 9 + 2 + 2);
    EXPECT_EQ(FileSlot(0).Format.str(), "IsL");
    // A one-letter format: the second number is a byte offset in the record.
    write("g.bin", Bytes().i32(1).i32(2).data());
    entry(1, "g.bin L");
    // Record 1 starts at 4, and byte 3 within it gives 7.
    SeekFileRecord(1, 1, 3, 0);
    EXPECT_EQ(FileSlot(1).Position, 7);
}

TEST_F(DataFiles, InsertAndDeleteRecords_KeepTheOthers)
{
    write("t.txt", "a\r\nbb\r\nc\r\n");
    entry(0, "t.txt");
    SeekFileRecord(0, 1, 0, 0);
    RewriteFileViaTemp(0, reinterpret_cast<const uint8_t *>("x\r\n"), 3, true, RewriteInsert);
    EXPECT_EQ(read("t.txt"), QByteArray("a\r\nx\r\nbb\r\nc\r\n"));
    SeekFileRecord(0, 2, 0, 0);
    EXPECT_EQ(FileSlot(0).Position, 6) << "the rewrite made the slot read the file again";
    // Deleting needs no data, hence the null pointer with length 0. With true the whole line goes,
    // including its line break.
    RewriteFileViaTemp(0, nullptr, 0, true, RewriteDelete);
    EXPECT_EQ(read("t.txt"), QByteArray("a\r\nx\r\nc\r\n"));
    SeekFileRecord(0, 0, 0, 0);
    // With false the text a is removed but its line break stays, so the record becomes an empty
    // line instead of disappearing.
    RewriteFileViaTemp(0, nullptr, 0, false, RewriteDelete);
    EXPECT_EQ(read("t.txt"), QByteArray("\r\nx\r\nc\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"t.txt"}) << "no temporary file is left";
}

TEST_F(DataFiles, FailedRewrite_LeavesTheOldFileWhole)
{
    write("keep.txt", "a\r\nb\r\n");
    entry(0, "keep.txt");
    // The attribute is what makes the rewrite fail. It has to come after write, which could not
    // open a read-only file.
    ASSERT_TRUE(SetFileAttributes(ToQString(FileNameOfNumber(0)), faReadOnly));
    EXPECT_THROW(RewriteFileViaTemp(0, reinterpret_cast<const uint8_t *>("z\r\n"), 3, true, RewriteReplace),
                 EFileCreateError);
    EXPECT_EQ(read("keep.txt"), QByteArray("a\r\nb\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"});
}

// The first flag chooses records or bytes, the second the whole file or the part before the
// position. The c without a line break counts as a record, and the bytes are 3 + 4 + 1 = 8.
TEST_F(DataFiles, CountRecords_InBytesAndRecords)
{
    write("t.txt", "a\r\nbb\r\nc");
    entry(0, "t.txt");
    EXPECT_EQ(CountFileRecords(0, true, true), 3);
    EXPECT_EQ(CountFileRecords(0, false, true), 8);
    SeekFileRecord(0, 2, 0, 0);
    // Record 2 starts at byte 7, so two records and 7 bytes lie before it, and counting must leave
    // the position there.
    EXPECT_EQ(CountFileRecords(0, true, false), 2);
    EXPECT_EQ(CountFileRecords(0, false, false), 7);
    EXPECT_EQ(FileSlot(0).Position, 7);

    // A cut last record is counted and the file is not grown by counting.
    write("l.bin", Bytes().i32(1).i16(2).data());
    entry(1, "l.bin L");
    EXPECT_EQ(CountFileRecords(1, true, true), 2);
    EXPECT_EQ(read("l.bin").size(), 6);

    // A format without field letters ends the count instead of running for ever.
    write("x.bin", "abc");
    entry(2, "x.bin -");
    EXPECT_EQ(CountFileRecords(2, true, true), 1);
    // Row 3 has no entry, which counts as no records instead of raising an error.
    EXPECT_EQ(CountFileRecords(3, true, true), 0);
}

TEST_F(DataFiles, CountRecords_OfAMillionRecords_AsTheRecordsAre)
{
    // Counting walks every record of a text format; a path lookup per record made this take
    // most of a minute, which the test's timeout catches. Fixed formats are counted by size.
    struct Case {
        const char *entry;
        QByteArray bytes;
        int32_t records;
    };
    // The last two files end in a cut record that still counts: the lone y makes 500001, and
    // 6000001 bytes at 6 per LW record make 1000001.
    const std::vector<Case> cases = {
        {"t.txt", QByteArray("a\r\n").repeated(1000000), 1000000},
        {"s.bin SB", QByteArray("x\0\7", 3).repeated(500000) + "y", 500001},
        {"l.bin LW", QByteArray(6 * 1000000 + 1, '\1'), 1000001},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.entry).section(' ', 0, 0);
        write(name.toLatin1().constData(), c.bytes);
        entry(0, c.entry);
        EXPECT_EQ(CountFileRecords(0, true, true), c.records) << c.entry;
        EXPECT_EQ(FileSlot(0).Position, 0) << c.entry;
        EXPECT_EQ(read(name.toLatin1().constData()).size(), c.bytes.size()) << c.entry;
    }
}

// Two lines are enough to notice the stop, so counting does not wait for a long file. The position
// must be back at 0 after the exception too.
TEST_F(DataFiles, CountRecords_StoppedRun_IsAborted)
{
    write("t.txt", "a\r\nb\r\n");
    entry(0, "t.txt");
    RunFlags().RunActive = false;
    EXPECT_THROW(CountFileRecords(0, true, true), ERunAborted);
    EXPECT_EQ(FileSlot(0).Position, 0);
}

TEST_F(DataFiles, FreeTempName_TakesTheFirstFreeNumber)
{
    const ShortString folder = ToShortString(dir.path());
    EXPECT_EQ(FindFreeTempName(folder).str(), dir.pathStd() + "\\temp0");
    // Each QFile is a temporary that creates an empty file and closes it at the end of the
    // statement, so no handles pile up.
    for (int i = 0; i < 10000; ++i)
        QFile(dir.path() + "/temp" + QString::number(i)).open(QIODevice::WriteOnly);
    EXPECT_EQ(FindFreeTempName(folder).str(), dir.pathStd() + "\\temp10000");
    // The search begins at 0 on every call: a gap at 17 is taken although the previous answer was
    // 10000.
    QFile::remove(dir.path() + "/temp17");
    EXPECT_EQ(FindFreeTempName(folder).str(), dir.pathStd() + "\\temp17");
}

// FormatBinaryRecord replaces the raw bytes in the buffer by their text, without the column widths
// of FormatFileRecordText. The hyphen in the format is copied as it stands, and the leftover byte
// x does not appear.
TEST_F(DataFiles, RecordBuffer_FormatsAndLineBreaks)
{
    double real = -1.25;
    RunValueBuffer().texts[0].chars =
        Bytes().u8(255).i16(-3).i16(65000).i32(123456).raw(QByteArray(reinterpret_cast<const char *>(&real), 8))
            .raw(QByteArray("hi", 3)).u8('x').data().toStdString();
    FormatBinaryRecord("BIWLRS-");
    EXPECT_EQ(data(), "255-365000123456-1.25hi-");

    RunValueBuffer().texts[0].chars = "a\rb\r";
    ExpandRecordLineBreaks();
    EXPECT_EQ(data(), "a\r\nb\r\n");
    // The explicit length keeps the trailing zero in the string; AppendCrLf puts the line break in
    // its place, not behind it.
    RunValueBuffer().texts[0].chars = std::string("ab\0", 3);
    AppendCrLf();
    EXPECT_EQ(data(), "ab\r\n");
}

// The file was not read or positioned before, so the name in row 4 is enough to delete it.
TEST_F(DataFiles, DeleteFileOfNumber_RemovesTheFile)
{
    write("gone.txt", "x");
    entry(4, "gone.txt");
    DeleteFileOfNumber(4);
    EXPECT_FALSE(QFile::exists(dir.path() + "/gone.txt"));
}

} // namespace
} // namespace tamrie
