/*
 * Checks variable files, which keep the variables of a numbered stack on disk, and the stack
 * statement that works on them. The first tests cover the layout: a header, a table of kinds, a
 * record count and the records, with filler bytes between blocks. Next come listing variables into
 * records and storing records back into a variable block. The later tests load a small program,
 * execute one stack statement or stack value, and compare the bytes of the file and the live
 * variables. Damaged files must raise the stack error, and a stopped run must leave the file
 * unchanged.
 */
#include "core/command_codes.h"
#include "runtime/variable_files.h"

#include <QFile>
#include <chrono>
#include <gtest/gtest.h>

#include "core/document.h"
#include "core/run_flags.h"
#include "interpreter/run_errors.h"
#include "platform/codepage.h"
#include "runtime/assignment.h"
#include "runtime/variables.h"
#include "support/arguments_number_fixture.h"
#include "support/fake_run_host.h"
#include "support/temp_dir.h"
#include "support/test_run.h"
#include "runtime/stack_statement.h"

namespace tamrie {
namespace {

using test::Bytes;
using test::TempDir;

// The header and kind table every variable file begins with.
Bytes FileStart(int count)
{
    Bytes b;
    // A length of 20, that many characters, a zero byte, and then the number of entries in the
    // kind table.
    b.i32(20).str("Tamrie's varfile 1.0").u8(0).i32(8);
    // Each entry is a kind and the size of its payload. Kind 2, an integer array element, has ten
    // sizes of four bytes and a value of four, which makes 44. Kind 12, a pair of reals, has 16.
    for (auto [k, s] : {std::pair{0, 4}, {2, 44}, {4, 8}, {6, 48}, {8, 8}, {12, 16}, {24, 16}, {28, 32}})
        b.i32(k).i32(s);
    b.i32(count);
    return b;
}

// Fixture that gives each test a temporary folder as the program's folder, so that its stack files
// start out missing and meet no others.
class VariableFiles : public test::NumberArgumentsTest {
protected:
    void SetUp() override
    {
        NumberArgumentsTest::SetUp();
        Document().ProgramFolder = ToShortString(dir.path() + "/");
        Document().ProgramName = "hra";
    }
    QByteArray read(const char *name) const
    {
        // A missing file gives a marker instead of empty bytes, so a comparison cannot take it for
        // an empty file.
        QFile f(dir.path() + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void write(const char *name, const QByteArray &bytes)
    {
        QFile f(dir.path() + "/" + name);
        // A failed assertion leaves just this helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Slots count from 1 like the codes, so slot 3 is variable 203003. The address comes untyped
    // and is an integer cell only because bank 203 is asked for.
    TIntCell &intVar(int slot) { return *static_cast<TIntCell *>(VariableSlotAddress(*GlobalVariables(), 203, slot)); }

    TempDir dir;
    test::TTestRun run;
};

TEST_F(VariableFiles, FileName_TwoDigitsOfTheStackNumber)
{
    EXPECT_EQ(VariableFileName(5).str(), dir.pathStd() + "/hra.V05");
    // Only the last two digits are used and the sign is dropped, so 105, 5 and -5 all name one
    // file.
    EXPECT_EQ(VariableFileName(105), VariableFileName(5));
    EXPECT_EQ(VariableFileName(-5), VariableFileName(5));
    EXPECT_EQ(VariableFileName(42).str(), dir.pathStd() + "/hra.V42");
    // An unnamed program falls back to "prog", so its stacks still get a file name.
    Document().ProgramName = "";
    EXPECT_EQ(VariableFileName(5).str(), dir.pathStd() + "/prog.V05");
}

TEST_F(VariableFiles, Records_AreWrittenByteForByte)
{
    std::vector<TVarFileRecord> records(5);
    // The fields are code, index, kind, array sizes, values and text. A record uses the ones its
    // kind needs and leaves the others empty.
    records[0] = {203007, 0, 0, {}, {-3}, {}};
    records[1] = {206002, 0, 4, {}, {2.5}, {}};
    records[2] = {206148, 9, 12, {}, {1.5, -2}, {}};
    records[3] = {209001, 0, 32, {}, {}, "ab"};
    records[4] = {203121, 1, 2, {2, 3, -1, -1, -1, -1, -1, -1, -1, -1}, {77}, {}};
    const double v25 = 2.5, v15 = 1.5, vm2 = -2;
    // Reals are stored as the eight bytes they have in memory.
    auto real = [](double v) { return QByteArray(reinterpret_cast<const char *>(&v), 8); };
    Bytes want = FileStart(5);
    want.i32(203007).i32(0).i32(0).i32(-3);
    want.i32(206002).i32(0).i32(4).raw(real(v25));
    want.i32(206148).i32(9).i32(12).raw(real(v15)).raw(real(vm2));
    // A text has no fixed size and kind 32 is not in the kind table, so its length is written in
    // front of the characters.
    want.i32(209001).i32(0).i32(32).i32(2).str("ab");
    want.i32(203121).i32(1).i32(2).i32(2).i32(3);
    // An array element always writes ten sizes. Two are in use here and the other eight are -1.
    for (int i = 0; i < 8; ++i)
        want.i32(-1);
    want.i32(77);
    EXPECT_EQ(QByteArray::fromStdString(EncodeVariableRecords(records)), want.data());

    WriteVariableFile(3, records);
    EXPECT_EQ(read("hra.V03"), want.data()) << "a stream shorter than a block has no filler";
    // Reading back checks the decoder apart from the byte comparison, with one value from each
    // sort of payload.
    std::vector<TVarFileRecord> back = ReadVariableFile(3);
    ASSERT_EQ(back.size(), 5u);
    EXPECT_EQ(back[2].values[1], -2);
    EXPECT_EQ(back[3].text, "ab");
    EXPECT_EQ(back[4].sizes[1], 3);
    EXPECT_EQ(back[4].values[0], 77);
}

TEST_F(VariableFiles, Blocking_FillerAfterEvery4095StreamBytes)
{
    // One filler byte goes in after each 4095 bytes, but only if more data follows. So 4095 bytes
    // stay 4095, 4096 become 4097, and 8191 need two fillers and become 8193.
    struct Case {
        size_t stream, file;
    } cases[] = {{4095, 4095}, {4096, 4097}, {8190, 8191}, {8191, 8193}};
    for (const Case &c : cases) {
        const std::string stream(c.stream, 'x');
        const std::string blocked = BlockVariableStream(stream);
        EXPECT_EQ(blocked.size(), c.file) << c.stream;
    }
    std::string stream;
    // The pattern repeats every 251 bytes, so data shifted by one byte would not compare equal.
    for (int i = 0; i < 4097; ++i)
        stream += static_cast<char>(i % 251);
    const std::string blocked = BlockVariableStream(stream);
    EXPECT_EQ(blocked.substr(0, 4095), stream.substr(0, 4095));
    // File position 4095 is the filler, and the data goes on from 4096.
    EXPECT_EQ(blocked.substr(4096), stream.substr(4095));
}

TEST_F(VariableFiles, LongText_ReadsBackWholeAndTheNextRecordStays)
{
    std::vector<TVarFileRecord> records(2);
    // The text is longer than two blocks, so fillers fall inside it. If the reader did not drop
    // them, the text would be wrong and the next record would start at the wrong byte.
    records[0] = {209004, 0, 32, {}, {}, std::string(9000, 'q')};
    records[1] = {203001, 0, 0, {}, {12}, {}};
    WriteVariableFile(1, records);
    const std::vector<TVarFileRecord> back = ReadVariableFile(1);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].text.size(), 9000u);
    EXPECT_EQ(back[1].values[0], 12);
}

TEST_F(VariableFiles, KindsMissingFromTheKindTable_AreWrittenSoThatTheyReadBack)
{
    // A point element (kind 10) and a real point element (14) come from another writer's file,
    // whose records carry their own sizes; written again, each keeps its place and values.
    std::vector<TVarFileRecord> records(3);
    records[0] = {203148, 1, 10, {3, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {5, 6}, {}};
    records[1] = {206148, 2, 14, {3, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {1.5, -2.5}, {}};
    records[2] = {203001, 0, 0, {}, {12}, {}};
    // These kinds have no entry in the table, so the payload size has to be stored with the
    // record. Without it a reader could not find where the next record begins.
    WriteVariableFile(1, records);
    const std::vector<TVarFileRecord> back = ReadVariableFile(1);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].kind, 10);
    EXPECT_EQ(back[0].values[1], 6);
    EXPECT_EQ(back[1].values[0], 1.5);
    EXPECT_EQ(back[1].values[1], -2.5);
    EXPECT_EQ(back[1].sizes[0], 3);
    // The plain integer after the two unusual records shows that reading did not lose its place.
    EXPECT_EQ(back[2].values[0], 12);
}

TEST_F(VariableFiles, DamagedOrForeignFiles)
{
    // This header is also 20 characters long, so it is the text and not the length that tells the
    // files apart.
    write("hra.V07", Bytes().i32(20).str("Another file format!").u8(0).i32(1).data());
    EXPECT_TRUE(ReadVariableFile(7).empty()) << "another header loads nothing and raises nothing";

    // Each case has a length or a count that the bytes do not bear out. They must end in the stack
    // error before the value is used to reserve memory or to step past the end.
    struct Case {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"cut inside the header", Bytes().i32(20).str("Tamrie").data()},
        {"count larger than the records", FileStart(2000000000).i32(203001).i32(0).i32(0).i32(5).data()},
        {"negative count", FileStart(-1).data()},
        {"payload size of an unknown kind past the end", FileStart(1).i32(203001).i32(0).i32(99).i32(100000000).data()},
        {"negative text size", FileStart(1).i32(209001).i32(0).i32(32).i32(-5).data()},
        {"huge kind table", Bytes().i32(20).str("Tamrie's varfile 1.0").u8(0).i32(100000000).data()},
    };
    for (const Case &c : cases) {
        write("hra.V08", c.bytes);
        EXPECT_THROW(ReadVariableFile(8), EStackFileError) << c.what;
    }
    EXPECT_THROW(ReadVariableFile(9), EStackFileError) << "a missing file";
}

TEST_F(VariableFiles, ArrayRecordDeclaresTheMissingArray)
{
    // The sizes 2 and 3 end at the first -1 and give six elements. The index 4 counts through the
    // whole array, so the fifth element gets the value.
    TVarFileRecord r{203122, 4, 2, {2, 3, -1, -1, -1, -1, -1, -1, -1, -1}, {9}, {}};
    StoreVariableRecord(r, GlobalVariables(), nullptr);
    const TArrayOf<TIntCell> &a = GlobalVariables()->intArrays[1];
    ASSERT_TRUE(a.declared());
    EXPECT_EQ(a.count, 6);
    EXPECT_EQ(a.elements[4].value, 9);
    // Three sizes of 100000 multiply to 10 to the 15th, far beyond a 32-bit count, so the sizes
    // must be refused before an array is made.
    TVarFileRecord huge{203123, 0, 2, {100000, 100000, 100000, -1, -1, -1, -1, -1, -1, -1}, {1}, {}};
    EXPECT_THROW(StoreVariableRecord(huge, GlobalVariables(), nullptr), ESyntaxError);
    TVarFileRecord local{204001, 0, 0, {}, {1}, {}};
    // The code is cleared so that the 2 checked below can only come from this call. Bank 204 is
    // local, and there is no local block to store into.
    EvaluationErrors().ProgramErrorCode = 0;
    EXPECT_THROW(StoreVariableRecord(local, GlobalVariables(), nullptr), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 2);
}

TEST_F(VariableFiles, ListAndStore_RoundTripThroughAFile)
{
    // A cell is a value and a defined flag. A variable must have the flag set to be listed.
    intVar(3) = {41, 1};
    GlobalVariables()->reals[5] = {-0.5, 1};
    StringValueFromView(GlobalVariables()->texts[2], "Ala");
    GlobalVariables()->texts[2].defined = 1;
    // An indexed point is made of two real cells that are reached through pointers, one for each
    // component.
    TIndexedElement p = FindOrAddIndexedElement(*GlobalVariables(), RealType, IndexedPointSlot, 7);
    static_cast<TRealCell *>(p.components[0])->value = 1.25;
    static_cast<TRealCell *>(p.components[1])->value = 2.75;
    std::vector<TVarFileRecord> records;
    ListVariables(GlobalVariables(), nullptr, records);
    WriteVariableFile(2, records);

    // With the block cleared, what is found afterwards can only have come from the file.
    ClearVariableBlock(*GlobalVariables());
    for (const TVarFileRecord &r : ReadVariableFile(2))
        StoreVariableRecord(r, GlobalVariables(), nullptr);
    EXPECT_EQ(intVar(3).value, 41);
    EXPECT_EQ(intVar(3).defined, 1);
    EXPECT_EQ(GlobalVariables()->reals[5].value, -0.5);
    EXPECT_EQ(GlobalVariables()->texts[2].chars, "Ala");
    // This looks the element up without adding it, so it is there only if storing the record has
    // made it again.
    TIndexedElement q = FindIndexedElement(*GlobalVariables(), RealType, IndexedPointSlot, 7);
    ASSERT_NE(q.components[1], nullptr);
    EXPECT_EQ(static_cast<TRealCell *>(q.components[0])->value, 1.25);
    EXPECT_EQ(static_cast<TRealCell *>(q.components[1])->value, 2.75);
}

TEST_F(VariableFiles, StackStatement_SavesLoadsRemovesAndDeletes)
{
    // The saved file lists every live variable, so anything left in the block would appear in the
    // byte comparison.
    ClearVariableBlock(*GlobalVariables());
    intVar(1) = {10, 1};
    intVar(2) = {20, 1};
    // stack 4 = : every live variable into hra.V04
    load(ProgramBuilder().number(4).add(AssignOp).add(CmdStep));
    // Set to true beforehand, so that the check below sees the command itself clear it.
    bool notHandled = true;
    EXPECT_TRUE(ExecuteStackCommand(notHandled));
    EXPECT_FALSE(notHandled);
    EXPECT_EQ(read("hra.V04"), FileStart(2).i32(203001).i32(0).i32(0).i32(10).i32(203002).i32(0).i32(0).i32(20).data());

    // stack 4 decrease 203002: the file keeps only A
    load(ProgramBuilder().number(4).add(DecreaseOp).add(203002).add(CmdStep));
    ExecuteStackCommand(notHandled);
    EXPECT_EQ(read("hra.V04"), FileStart(1).i32(203001).i32(0).i32(0).i32(10).data());

    // stack = stack 4: back into the live variables
    intVar(1) = {0, 0};
    load(ProgramBuilder().add(AssignOp).add(Heap).number(4).add(CmdStep));
    ExecuteStackCommand(notHandled);
    EXPECT_EQ(intVar(1).value, 10);
    EXPECT_EQ(intVar(1).defined, 1);

    // stack 4 A = 99: the value inside the file; B, not stored there, is dropped
    load(ProgramBuilder().number(4).add({203001, 203002, AssignOp}).number(99).add(CmdStep));
    // The live value differs from the 10 in the file and the 99 assigned, which tells the three
    // apart. The previous statement took 203002 out of the file, and the assignment does not put
    // it back.
    intVar(1) = {5, 1};
    ExecuteStackCommand(notHandled);
    EXPECT_EQ(read("hra.V04"), FileStart(1).i32(203001).i32(0).i32(0).i32(99).data());
    EXPECT_EQ(intVar(1).value, 5) << "the live variable stays";

    // stack -4 deletes the file
    load(ProgramBuilder().add(MinusOp).number(4).add(CmdStep));
    ExecuteStackCommand(notHandled);
    EXPECT_FALSE(VariableFileExists(4));
}

TEST_F(VariableFiles, StackStatement_ArrayOfHundredsOfThousands_IsMatchedRecordByKey)
{
    // Adding, removing and keeping shared variables matched every record against every other:
    // minutes for an array of this size, which the test's timeout catches.
    constexpr int32_t count = 300000;
    ClearVariableBlock(*GlobalVariables());
    // The array is filled in by hand, so its sizes, elements and count have to agree; sizes of -1
    // mark unused dimensions.
    TArrayOf<TIntCell> &array = GlobalVariables()->intArrays[0];
    array.sizes.fill(-1);
    array.sizes[0] = count;
    array.elements.assign(count, TIntCell{7, 1});
    array.count = count;
    // One plain variable beside the array makes the expected number of records count + 1.
    intVar(1) = {10, 1};
    bool notHandled = true;
    // The helper decodes the raw file and returns how many records it holds.
    auto records = [&](const char *name) {
        std::vector<TVarFileRecord> stored;
        const QByteArray bytes = read(name);
        EXPECT_TRUE(DecodeVariableFile(bytes.toStdString(), stored)) << name;
        return stored.size();
    };
    struct Case {
        ProgramBuilder statement;
        size_t records;
    };
    // The statements run in order on the same file: the second needs what the first one saved, and
    // the third takes away what both left.
    const std::vector<Case> cases = {
        // stack 4 = : every live variable
        {ProgramBuilder().number(4).add(AssignOp).add(CmdStep), count + 1},
        // stack 4 increase stack: the live variables again, each replacing its record
        {ProgramBuilder().number(4).add(IncreaseOp).add(CmdInfinity).add(CmdStep), count + 1},
        // stack 4 decrease stack 4 and stack: none left
        {ProgramBuilder().number(4).add(DecreaseOp).add(Heap).number(4).add(CmdAnd).add(CmdInfinity).add(CmdStep), 0},
    };
    for (const Case &c : cases) {
        load(c.statement);
        ExecuteStackCommand(notHandled);
        EXPECT_EQ(records("hra.V04"), c.records);
    }
}

TEST_F(VariableFiles, StackStatement_SavingMillionsOfRecords_StoppedRun_IsAbortedAndLeavesTheFileWhole)
{
    constexpr int32_t count = 2000000;
    ClearVariableBlock(*GlobalVariables());
    intVar(1) = {10, 1};
    bool notHandled = true;
    load(ProgramBuilder().number(4).add(AssignOp).add(CmdStep));
    ExecuteStackCommand(notHandled);
    // The file with a single record is what must survive the aborted save.
    const QByteArray before = read("hra.V04");

    TArrayOf<TIntCell> &array = GlobalVariables()->intArrays[0];
    array.sizes.fill(-1);
    array.sizes[0] = count;
    array.elements.assign(count, TIntCell{7, 1});
    array.count = count;
    // The run flags belong to this scope alone, so turning the run off does not reach other tests.
    TCurrent<TRunFlags>::Scoped flags;
    RunFlags().RunActive = true;
    test::TFakeRunHost host;
    host.recording = false;
    // The stop is posted to the host and takes effect when the statement lets the host work. A
    // save that did not do so would run to its end and throw nothing.
    host.post([] { RunFlags().RunActive = false; });
    load(ProgramBuilder().number(4).add(AssignOp).add(CmdStep));
    EXPECT_THROW(ExecuteStackCommand(notHandled), ERunAborted);
    // The old bytes are still there in full, so a save that is broken off must not have begun to
    // replace the file.
    EXPECT_EQ(read("hra.V04"), before);
}

TEST_F(VariableFiles, StackStatement_LoadingAMillionRecords_StoppedRun_EndsWithinASecond)
{
    // Stack 4 holds a million records of variable A; loading them back read and stored every
    // one, seconds without a look at the window, before a stop could end the statement.
    constexpr int32_t count = 1000000;
    std::string stream = FileStart(count).data().toStdString();
    // Each record takes four integers, 16 bytes, so the whole stream is about 16 million bytes and
    // is reserved at once.
    stream.reserve(stream.size() + size_t(count) * 16);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t record[4] = {203031, 0, 0, i}; // code, index, kind, value (little-endian)
        stream.append(reinterpret_cast<const char *>(record), sizeof record);
    }
    // The stream is built without fillers and must be blocked before it is written, or the reader
    // would take data bytes for fillers.
    write("hra.V04", QByteArray::fromStdString(BlockVariableStream(stream)));
    const QByteArray before = read("hra.V04");

    struct Case {
        const char *what;
        ProgramBuilder statement;
    };
    const std::vector<Case> cases = {
        // stack = stack 4: into the live variables
        {"into the live variables", ProgramBuilder().add({AssignOp, Heap}).number(4).add(CmdStep)},
        // stack 4 infinity = 1: every variable of the file changed
        {"assigned in the file", ProgramBuilder().number(4).add({CmdInfinity, AssignOp, Digit(1), CmdStep})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs fresh flags and a host with a stop of its own, since the first case has
        // already used one up.
        TCurrent<TRunFlags>::Scoped flags;
        RunFlags().RunActive = true;
        test::TFakeRunHost host;
        host.recording = false;
        host.post([] { RunFlags().RunActive = false; });
        load(c.statement);
        bool notHandled = true;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(ExecuteStackCommand(notHandled), ERunAborted);
        // The limit covers reading as well as storing, so both have to give the host a chance to
        // stop them.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        // The second statement rewrites the file when it finishes; broken off, it must leave it as
        // it was.
        EXPECT_EQ(read("hra.V04"), before);
    }
}

TEST_F(VariableFiles, ClassifyStackCommand_TellsTheFormsApartWithoutMoving)
{
    // Form 1 has the operator straight after the optional stack number, and form 2 has variables
    // or infinity in between. Form 4 is everything else, among it a list with no operator, a list
    // followed by *= and a negative number.
    struct Case {
        const char *what;
        std::vector<TIconCode> words;
        int form;
    } cases[] = {
        {"stack 4 =", {Digit(4), AssignOp}, 1},
        {"stack *=", {TimesOp, AssignOp}, 1},
        {"stack 4 A =", {Digit(4), 203001, AssignOp}, 2},
        {"stack 4 A B -=", {Digit(4), 203001, 203002, DecreaseOp}, 2},
        {"stack 4 infinity =", {Digit(4), CmdInfinity, AssignOp}, 2},
        {"stack 4 A *= is not its own", {Digit(4), 203001, TimesOp, AssignOp}, 4},
        {"stack 4 A alone is a value", {Digit(4), 203001}, 4},
        {"stack -4", {MinusOp, Digit(4)}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProgramBuilder p;
        for (TIconCode w : c.words)
            p.add(w);
        load(p.add(CmdStep));
        const int32_t pos = RunPos();
        EXPECT_EQ(ClassifyStackCommand(), c.form);
        // Telling the form only looks ahead. Whoever handles the statement must still find the
        // position at its first word.
        EXPECT_EQ(RunPos(), pos);
    }
    // A value the statement is not: declined, for the caller to take.
    load(ProgramBuilder().add({Digit(4), 203001, CmdStep}));
    bool notHandled = true;
    EXPECT_FALSE(ExecuteStackCommand(notHandled));
    // The flag is cleared even when the command declines, so the return value is what tells the
    // caller to take over.
    EXPECT_FALSE(notHandled);
}

TEST_F(VariableFiles, StackStatement_InfinityAssignsEveryVariableOfTheFile)
{
    ClearVariableBlock(*GlobalVariables());
    intVar(1) = {10, 1};
    intVar(2) = {20, 1};
    load(ProgramBuilder().number(4).add(AssignOp).add(CmdStep));
    bool notHandled = false;
    ExecuteStackCommand(notHandled);
    // stack 4 infinity = 7
    load(ProgramBuilder().number(4).add({CmdInfinity, AssignOp, Digit(7), CmdStep}));
    EXPECT_TRUE(ExecuteStackCommand(notHandled));
    EXPECT_EQ(read("hra.V04"), FileStart(2).i32(203001).i32(0).i32(0).i32(7).i32(203002).i32(0).i32(0).i32(7).data());
    EXPECT_EQ(intVar(1).value, 10) << "the live variables stay";
    // stack infinity += 1: the live ones
    load(ProgramBuilder().add({CmdInfinity, IncreaseOp, Digit(1), CmdStep}));
    EXPECT_TRUE(ExecuteStackCommand(notHandled));
    EXPECT_EQ(intVar(1).value, 11);
    EXPECT_EQ(intVar(2).value, 21);
}

TEST_F(VariableFiles, StackStatement_PointsAndAreasGoWithAListAndComeBack)
{
    ClearVariableBlock(*GlobalVariables());
    // The point of slot 145 is made of slots 138 and 139, the area of 149 of 140 to 143.
    intVar(138) = {3, 1};
    intVar(139) = {4, 1};
    // The four parts of the area get 10 to 13, so a wrong order would show in the file.
    for (int k = 0; k < 4; ++k)
        intVar(140 + k) = {10 + k, 1};
    // stack 4 = P Q
    load(ProgramBuilder().number(4).add({AssignOp, 203145, 203149, CmdStep}));
    bool notHandled = false;
    ExecuteStackCommand(notHandled);
    EXPECT_EQ(read("hra.V04"), FileStart(2).i32(203145).i32(0).i32(8).i32(3).i32(4)
                                   .i32(203149).i32(0).i32(24).i32(10).i32(11).i32(12).i32(13).data());
    ClearVariableBlock(*GlobalVariables());
    // stack = stack 4
    load(ProgramBuilder().add({AssignOp, Heap}).number(4).add(CmdStep));
    ExecuteStackCommand(notHandled);
    // Loading takes the records apart again and sets value and flag in each of the underlying
    // slots.
    EXPECT_EQ(intVar(138).value, 3);
    EXPECT_EQ(intVar(139).value, 4);
    EXPECT_EQ(intVar(139).defined, 1);
    EXPECT_EQ(intVar(143).value, 13);
    // stack 4 P = 5 6: inside the file, the area kept
    load(ProgramBuilder().number(4).add({203145, AssignOp, Digit(5), CommaSeparator, Digit(6), CmdStep}));
    ExecuteStackCommand(notHandled);
    EXPECT_EQ(read("hra.V04"), FileStart(2).i32(203145).i32(0).i32(8).i32(5).i32(6)
                                   .i32(203149).i32(0).i32(24).i32(10).i32(11).i32(12).i32(13).data());
}

TEST_F(VariableFiles, StackStatement_DecreaseOfTheLiveVariablesMakesThemUndefined)
{
    ClearVariableBlock(*GlobalVariables());
    intVar(1) = {10, 1};
    intVar(2) = {20, 1};
    // The reference reads the cell itself, so it shows the flag after the statement has run.
    TRealCell &real = *static_cast<TRealCell *>(VariableSlotAddress(*GlobalVariables(), 206, 1));
    real = {2.5, 1};
    // stack decrease A, real A
    load(ProgramBuilder().add({DecreaseOp, 203001, 206001, CmdStep}));
    bool notHandled = false;
    EXPECT_TRUE(ExecuteStackCommand(notHandled));
    // Removing a live variable clears its defined flag; the variables not named keep both value
    // and flag.
    EXPECT_EQ(intVar(1).defined, 0);
    EXPECT_EQ(real.defined, 0);
    EXPECT_EQ(intVar(2).defined, 1);
    EXPECT_EQ(intVar(2).value, 20);
}

TEST_F(VariableFiles, StackStatement_AssignFormRefreshesTheVariablesPanel)
{
    ClearVariableBlock(*GlobalVariables());
    intVar(1) = {10, 1};
    load(ProgramBuilder().number(4).add(AssignOp).add(CmdStep));
    bool notHandled = false;
    ExecuteStackCommand(notHandled);
    // A run window whose variables panel is shown: each refresh presents the panel once.
    test::TFakeRunHost window;
    window.watchPanelShown = true;
    // stack 4 A = 99
    load(ProgramBuilder().number(4).add({203001, AssignOp}).number(99).add(CmdStep));
    ExecuteStackCommand(notHandled);
    EXPECT_EQ(read("hra.V04"), FileStart(1).i32(203001).i32(0).i32(0).i32(99).data());
    EXPECT_EQ(window.count("PresentWatchPanel"), 1);
}

// A stack that holds one variable of every kind that a value can read back.
QByteArray StackOfEveryKind()
{
    const double twoAndHalf = 2.5;
    // The record count must match the records that follow, or the file would be read as damaged.
    Bytes b = FileStart(6);
    b.i32(203001).i32(0).i32(0).i32(7);
    b.i32(206002).i32(0).i32(4).raw(QByteArray(reinterpret_cast<const char *>(&twoAndHalf), 8));
    b.i32(209003).i32(0).i32(32).i32(3).str("Ola");
    // An indexed element has the same kind 0 as a plain variable; the 4 in the second field is its
    // index.
    b.i32(203120).i32(4).i32(0).i32(44);
    // Element with index 1 of an array of three. Indexes in the file count from 0, so a program
    // reads it with the subscript 2.
    b.i32(203121).i32(1).i32(2).i32(3);
    for (int i = 0; i < 9; ++i)
        b.i32(-1);
    b.i32(11);
    // A local variable can stand in the same file and is told apart by its bank, 204.
    b.i32(204001).i32(0).i32(0).i32(9);
    return b.data();
}

TEST_F(VariableFiles, EvalStackVariable_ReadsEachKindFromTheFile)
{
    write("hra.V06", StackOfEveryKind());
    // The end position is the last cell that belongs to the variable. A plain one ends at 0, an
    // index after it moves the end to 1, and a subscript with its two brackets to 3.
    struct Case {
        const char *what;
        std::vector<TIconCode> program;
        TValueKind kind;
        double value;
        std::string text;
        int32_t endPos;
    } cases[] = {
        {"integer", {203001, CmdStep}, KindInteger, 7, "", 0},
        {"real", {206002, CmdStep}, KindReal, 2.5, "", 0},
        {"text", {209003, CmdStep}, KindText, 0, "Ola", 0},
        {"indexed element", {203120, Digit(4), CmdStep}, KindInteger, 44, "", 1},
        {"indexed element 0, not stored", {203120, CmdStep}, KindInteger, 0, "", 0},
        {"array element", {203121, IndexOpen, Digit(2), IndexClose, CmdStep}, KindInteger, 11, "", 3},
        {"local variable of the file", {204001, CmdStep}, KindInteger, 9, "", 0},
        {"variable the file lacks", {203005, CmdStep}, KindInteger, 0, "", 0},
        {"no variable", {CmdStep}, KindBad, 0, "", 0},
    };
    for (const Case &c : cases) {
        ProgramBuilder p;
        for (TIconCode code : c.program)
            p.add(code);
        load(p);
        TStringValue text;
        // Starting from -1 shows that a variable not in the file, or no variable at all, really
        // sets the value to 0.
        double value = -1;
        EXPECT_EQ(EvalStackVariable(text, 6, value), c.kind) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
        EXPECT_EQ(text.chars, c.text) << c.what;
        EXPECT_EQ(RunPos(), c.endPos) << c.what;
    }
    EXPECT_EQ(intVar(1).defined, 0) << "the live variables are not touched";
}

TEST_F(VariableFiles, EvalStackVariable_ZeroOrMinusOneReadsTheLiveVariables)
{
    write("hra.V06", StackOfEveryKind());
    // The live 3 differs from the 7 in the file, so the result tells which of them was read.
    intVar(1) = {3, 1};
    for (int32_t n : {0, -1}) {
        load(ProgramBuilder().add({203001, CmdStep}));
        TStringValue text;
        double value = 0;
        EXPECT_EQ(EvalStackVariable(text, n, value), KindInteger);
        EXPECT_EQ(value, 3) << n;
    }
    // Stack 106 is the file of stack 6.
    load(ProgramBuilder().add({203001, CmdStep}));
    TStringValue text;
    double value = 0;
    // Only the last two digits of 106 count, as with the file names, so this reads the 7 of stack
    // 6.
    EvalStackVariable(text, 106, value);
    EXPECT_EQ(value, 7);
    // A local variable of the live ones outside any helper.
    load(ProgramBuilder().add({204001, CmdStep}));
    // Cleared first, so that the 2 below is set by this call. Local variables exist only while a
    // helper runs.
    EvaluationErrors().ProgramErrorCode = 0;
    EXPECT_THROW(EvalStackVariable(text, -1, value), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 2);
}

TEST_F(VariableFiles, EvalStackVariable_MissingOrDamagedFileIsTheStackError)
{
    load(ProgramBuilder().add({203001, CmdStep}));
    TStringValue text;
    double value = 0;
    // No file was written for stack 12 yet, so the missing one raises the same error as the
    // damaged one below.
    EXPECT_THROW(EvalStackVariable(text, 12, value), EStackFileError);
    // The file promises three records and ends after the code of the first.
    write("hra.V12", FileStart(3).i32(203001).data());
    EXPECT_THROW(EvalStackVariable(text, 12, value), EStackFileError);
}

TEST_F(VariableFiles, EvalStackVariable_ScanModePassesOverWithoutTheFile)
{
    // In scan mode the words are passed over without being evaluated. Stack 12 has no file, so
    // trying to open it would throw.
    scanMode();
    load(ProgramBuilder().add({203120, Digit(4), CmdStep}));
    TStringValue text;
    double value = 0;
    EXPECT_NO_THROW(EvalStackVariable(text, 12, value));
    // The index digit must be passed over as in a real read, or the scan would go on from the
    // wrong cell.
    EXPECT_EQ(RunPos(), 1);
    EXPECT_FALSE(VariableFileExists(12));
}

TEST_F(VariableFiles, LoadStackBlocks_PutsGlobalAndLocalBanksApart)
{
    write("hra.V06", StackOfEveryKind());
    // The file is read once into two blocks, one for the global banks and one for the local ones,
    // and the live variables are not the target.
    const TStackBlocks blocks = LoadStackBlocks(6);
    // Both blocks have to exist before they are dereferenced below.
    ASSERT_TRUE(blocks.globals && blocks.locals);
    EXPECT_EQ(static_cast<TIntCell *>(VariableSlotAddress(*blocks.globals, 203, 1))->value, 7);
    // The same slot number is used in both blocks, and the values 7 and 9 show that the local
    // record did not overwrite the global one.
    EXPECT_EQ(static_cast<TIntCell *>(VariableSlotAddress(*blocks.locals, 204, 1))->value, 9);
    EXPECT_THROW(LoadStackBlocks(13), EStackFileError);
}

} // namespace
} // namespace tamrie
