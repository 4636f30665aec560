// A run carries out the statements it has read once from their kept forms (interpreter/
// kept_forms.h). Every program here runs twice, with the kept forms off and on, on a fake clock, at
// speeds 0, 5 and 10, with error trapping off and on, and with a pause and an Esc at fixed slices;
// after every slice, and once more when the run's state is freed, both runs must stand in the same
// state: the steps, the reader's place and word, the number's start, the loop, call and switch
// stacks, every variable of every block, the random numbers drawn, the scene, the resource table,
// the data files' slots, every file in the program's folder byte for byte (each run starts in an
// empty folder of its own), and the error with its code, trapped number and place. The programs
// are the named cases below, small forms of the speed workloads, the damaged programs of
// tests/data/reliability and random programs; every kind of kept form must have carried out
// rounds among them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "core/resource_table.h"
#include "core/icon_codes.h"
#include "core/program_file.h"
#include "core/token_state.h"
#include "interpreter/blocks.h"
#include "interpreter/conditions.h"
#include "interpreter/file_arguments.h"
#include "interpreter/kept_forms.h"
#include "interpreter/numbers.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "interpreter/waits.h"
#include "language/evaluation_errors.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "runtime/data_files.h"
#include "runtime/event_queue.h"
#include "runtime/variables.h"
#include "support/program_builder.h"
#include "support/random_program_maker.h"
#include "support/run_harness.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::TRunHarness;

// A variable's code is its family's base plus its number: Global(1) is 203001 and Local(1) is
// 204001. Number 121 is used below as an array in either family; a program declares it with an
// equals sign and a size before it indexes it.
constexpr TIconCode Global(int n) { return 203000 + n; }
constexpr TIconCode Local(int n) { return 204000 + n; }
constexpr TIconCode I = Global(1), J = Global(2), S = Global(3), K = Global(4);
// Real globals have a base of their own, 206000, so the first real variable and the real array
// stand 120 apart just as the whole-number ones do. 209001 is a text variable.
constexpr TIconCode R = 206001, R2 = 206002, Arr = Global(121), RealArr = 206121;
constexpr TIconCode T = 209001;

// The standard generator, seeded the same for every run, counting what it hands out: two runs
// that drew as many numbers stand before the same next number.
class TCountingRandom : public TRandomGenerator {
public:
    // Seeding comes before the generator is installed, so the first number a program draws is
    // already from the fixed sequence. The object must live as long as the run, because the slot
    // is handed its address.
    TCountingRandom()
    {
        real_.Seed(20261217);
        RandomSlot::install(this);
    }
    // The slot is emptied before the object goes, so that it never points at a destroyed generator
    // once a run is over.
    ~TCountingRandom() override { RandomSlot::install(nullptr); }
    int32_t Random(int32_t n) override
    {
        ++draws;
        return real_.Random(n);
    }
    double RandomReal() override
    {
        ++draws;
        return real_.RandomReal();
    }
    // A program's own reseeding is counted as a draw but does not touch the inner generator. A
    // reseed from the clock would give the two runs different numbers and make them differ for a
    // reason that has nothing to do with the kept forms.
    void Randomize() override { ++draws; }
    void Seed(uint64_t seed) override { real_.Seed(seed); }
    uint64_t draws = 0;

private:
    TStandardRandom real_;
};

// Every variable of a block, folded into one number: whole numbers, reals bit for bit, texts and
// every array's shape and elements.
uint64_t BlockDigest(const TVariableBlock &b)
{
    // Each value is xored in and the result multiplied, so the order of the values matters as well
    // as their set: two variables that swapped their values change the digest.
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    // The length goes in before the characters, so texts cannot run into each other: "ab" followed
    // by "c" and "a" followed by "bc" hold the same characters but give different digests.
    const auto text = [&](const TStringValue &t) {
        mix(static_cast<uint64_t>(t.length()));
        for (char c : t.view())
            mix(static_cast<unsigned char>(c));
    };
    for (const TIntCell &c : b.ints)
        mix(static_cast<uint64_t>(c.value));
    // The bits are taken rather than the value, so a zero and a negative zero count as different,
    // and a result that differs in its last bit is seen.
    for (const TRealCell &c : b.reals)
        mix(std::bit_cast<uint64_t>(c.value));
    for (const TStringValue &t : b.texts)
        text(t);
    // Sizes and count go in ahead of the elements. An array of 9 and one of 3 by 3 can hold the
    // same nine elements, and only the shape tells them apart.
    const auto shape = [&](const TArrayDescriptor &a) {
        for (int32_t s : a.sizes)
            mix(static_cast<uint64_t>(s));
        mix(static_cast<uint64_t>(a.count));
    };
    for (const auto &a : b.intArrays) {
        shape(a);
        for (const TIntCell &c : a.elements)
            mix(static_cast<uint64_t>(c.value));
    }
    for (const auto &a : b.realArrays) {
        shape(a);
        for (const TRealCell &c : a.elements)
            mix(std::bit_cast<uint64_t>(c.value));
    }
    for (const auto &a : b.textArrays) {
        shape(a);
        for (const TStringValue &t : a.elements)
            text(t);
    }
    return h;
}

// A file below the program's folder, by its name there, with its size and a digest of its bytes
// (a folder's name ends in '/').
struct TFileBytes {
    std::string name;
    int64_t size = 0;
    uint64_t digest = 0;
    // Compares name, size and digest. A folder keeps size and digest 0, so it is compared by its
    // name alone, whose trailing slash keeps it apart from a file of the same name.
    bool operator==(const TFileBytes &) const = default;
};

// Every byte of the file, or of a file of more than a few megabytes its first and last megabyte
// only (a program may write hundreds of megabytes; the run's end reads them whole, mapped rather
// than copied).
uint64_t ContentDigest(const std::string &path, bool whole)
{
    // A chunk is one mebibyte. Files of up to four chunks are read in full at any time, larger
    // ones only when the caller asks for the whole.
    constexpr int64_t Chunk = int64_t{1} << 20;
    uint64_t h = 1469598103934665603ull;
    // The standard hash promises equal results for equal bytes within one execution of the
    // program, which is enough here: both runs are compared in the same process and no digest is
    // stored. Each piece is hashed by itself, so a file has to be cut the same way in both runs,
    // which its size and the whole flag decide.
    const auto mix = [&h](std::string_view bytes) {
        h ^= std::hash<std::string_view>{}(bytes);
        h *= 1099511628211ull;
    };
    const int fd = ::open(path.c_str(), O_RDONLY);
    // A file that cannot be opened gets a fixed digest instead of ending the test, so the two runs
    // still compare equal if neither can open it.
    if (fd < 0)
        return 1;
    struct stat info {};
    ::fstat(fd, &info);
    const int64_t size = info.st_size;
    if (size <= 4 * Chunk || !whole) {
        std::string bytes;
        // Reads count bytes at from into the shared buffer and mixes them. The buffer is cut to
        // what was really read, and to nothing on a failed read, so leftovers of the part before
        // never enter the digest.
        const auto part = [&](int64_t from, int64_t count) {
            bytes.resize(static_cast<size_t>(count));
            const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), from);
            bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
            mix(bytes);
        };
        if (size <= 4 * Chunk) {
            part(0, size);
        } else {
            part(0, Chunk);
            // Only files above four chunks get here, so the start is positive and the last chunk
            // cannot overlap the first. Of a file of 10 mebibytes the first and the tenth are
            // read; a change between them shows when the run's end reads the whole.
            part(size - Chunk, Chunk);
        }
    } else {
        // The length is above four chunks here, so it is never zero, a length that mmap refuses.
        void *map = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (map == MAP_FAILED) {
            h = 2;
        } else {
            // The last piece is shortened to what is left: with 4 mebibytes and 10 bytes the fifth
            // piece is 10 bytes long, and nothing past the mapping is touched.
            for (int64_t at = 0; at < size; at += Chunk)
                mix(std::string_view(static_cast<const char *>(map) + at, static_cast<size_t>(std::min(Chunk, size - at))));
            ::munmap(map, static_cast<size_t>(size));
        }
    }
    ::close(fd);
    // The size takes part as well, so a large file that grew between its two sampled ends is
    // normally noticed even from the partial reading.
    return h ^ static_cast<uint64_t>(size);
}

// Lists the folder with the error-code forms of the file system calls, so trouble in the listing
// ends the walk instead of throwing out of a test. A folder that does not exist gives an empty
// list.
std::vector<TFileBytes> FilesUnder(const QString &folder, bool whole)
{
    namespace fs = std::filesystem;
    std::vector<TFileBytes> files;
    const fs::path root = folder.toStdString();
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        // The name is taken relative to the program's folder, so the place of the temporary folder
        // stays out of the comparison and of the messages.
        TFileBytes f{it->path().lexically_relative(root).string()};
        if (it->is_directory(error)) {
            f.name += '/';
        } else {
            f.size = static_cast<int64_t>(it->file_size(error));
            f.digest = ContentDigest(it->path().string(), whole);
        }
        files.push_back(std::move(f));
    }
    // A directory is walked in no promised order. Without the sort two folders with the same files
    // could give lists that compare unequal.
    std::sort(files.begin(), files.end(), [](const TFileBytes &a, const TFileBytes &b) { return a.name < b.name; });
    return files;
}

// Carries a digest on over one more text, starting from the value passed in, so a caller can chain
// the cells of a table. The size is mixed in after the characters, which marks where a cell ends:
// the cells "ab" and "" do not give the digest of "a" and "b".
uint64_t TextDigest(uint64_t h, std::string_view text)
{
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    h ^= text.size();
    h *= 1099511628211ull;
    return h;
}

// The data files' slots a program uses here: the table's first rows and the file it names.
constexpr int32_t WatchedFileSlots[] = {0, 1, 2, 3, 4, NamedFileSlot};

// What a run shows after a slice.
struct TSnapshot {
    // Steps are counted from the run's start, since the step loop's own counter is not relied on
    // to begin at zero. Together with the draws they show a run that reaches the same values with
    // a step too many or one random number fewer.
    uint64_t steps = 0, draws = 0;
    int32_t pos = 0, left = 0, numberStart = 0;
    TIconCode token = 0, command = 0;
    int tokenClass = 0;
    int32_t repeatState = 0;
    // Two numbers for each open repeat, its count and then its kind, from the outermost level
    // inwards.
    std::vector<int32_t> repeats;
    // Four numbers for each call: where it returns to, the items left there, the repeat depth and
    // the kind of call.
    std::vector<int32_t> calls;
    std::vector<int32_t> switches;
    bool inSwitch = false, caseMatched = false, breakPending = false, exitPending = false;
    uint8_t forStartPending = 0;
    // One digest for the global block, when there is one, and then one for each call frame that
    // has locals, from the outermost call inwards. A number in a failure message can be matched to
    // its block by that order.
    std::vector<uint64_t> blocks;
    std::vector<int32_t> scene;
    uint64_t table = 0;
    std::vector<int32_t> fileSlots;
    // The formats of the watched slots are joined with a bar behind each, so an empty format still
    // keeps its place in the text.
    std::string fileFormats, namedFile;
    std::vector<TFileBytes> files;
    bool running = false, closed = false;
    std::string errorClass, errorText;
    int32_t errorPos = 0, errorCode = 0, trapped = 0;
    int panelPaints = 0;
    // Memberwise comparison takes in a new field without further work. Describe does not: a field
    // added here needs its own words there to show up in a failure message.
    bool operator==(const TSnapshot &) const = default;
};

std::string Join(const std::vector<int32_t> &v)
{
    std::string s;
    for (int32_t x : v)
        s += std::to_string(x) + " ";
    return s;
}

// Puts a snapshot on one line for a failure message. Variable blocks, the table and the files
// appear as digests, which tell where two runs differ but not by what value.
std::string Describe(const TSnapshot &s)
{
    std::string blocks;
    for (uint64_t b : s.blocks)
        blocks += std::to_string(b) + " ";
    std::string files;
    for (const TFileBytes &f : s.files)
        files += f.name + " (" + std::to_string(f.size) + " bytes, " + std::to_string(f.digest) + ") ";
    return "steps " + std::to_string(s.steps) + ", draws " + std::to_string(s.draws) + ", pos " +
           std::to_string(s.pos) + ", left " + std::to_string(s.left) + ", number start " +
           std::to_string(s.numberStart) + ", token " + std::to_string(s.token) + "/" + std::to_string(s.tokenClass) +
           ", command " + std::to_string(s.command) + ", repeat state " + std::to_string(s.repeatState) +
           ", repeats [" + Join(s.repeats) + "], calls [" + Join(s.calls) + "], switches [" + Join(s.switches) +
           "] " + std::to_string(s.inSwitch) + std::to_string(s.caseMatched) + ", break/exit " +
           std::to_string(s.breakPending) + std::to_string(s.exitPending) + ", for start " +
           std::to_string(s.forStartPending) + ", blocks [" + blocks + "], table " + std::to_string(s.table) +
           ", file slots [" + Join(s.fileSlots) + "] '" + s.fileFormats + "' named '" + s.namedFile + "', files [" +
           files + "], running " + std::to_string(s.running) +
           ", closed " + std::to_string(s.closed) + ", error " + s.errorClass + " '" + s.errorText + "' at " +
           std::to_string(s.errorPos) + " code " + std::to_string(s.errorCode) + " trapped " +
           std::to_string(s.trapped) + ", panel painted " + std::to_string(s.panelPaints);
}

// Reads the state of the current run out of the interpreter's shared records without changing
// them. It is used between slices and again after the run has been finished, so the global block
// and the named file may be absent and both are tested before they are read.
TSnapshot Take(const TRunHarness &h, uint64_t stepsBefore, const TCountingRandom &random, const QString &folder,
               bool wholeFiles = false)
{
    TSnapshot s;
    const TStepLoopState &loop = StepLoopState();
    const TBlockState &b = BlockState();
    // The difference makes the two runs comparable although they follow each other in one process.
    s.steps = loop.StepsDone - stepsBefore;
    // The host only records when the way shows the variables panel, so this count matters in that
    // way alone.
    s.panelPaints = h.host.count("PresentWatchPanel");
    s.draws = random.draws;
    s.pos = RunPos();
    s.left = RunItemsLeft();
    s.numberStart = NumberState().NumberStartPos;
    s.token = TokenState().TokenCode;
    s.tokenClass = static_cast<int>(TokenState().TokenClass);
    s.command = loop.CurrentCommand;
    s.repeatState = loop.StatementRepeatState;
    // Only levels below the current depth are taken. Entries above it may still hold what an
    // earlier, deeper level left there, and that is no part of the run's state.
    for (int32_t i = 0; i < b.RepeatDepth; ++i) {
        s.repeats.push_back(b.RepeatCount[static_cast<size_t>(i)]);
        s.repeats.push_back(b.RepeatKind[static_cast<size_t>(i)]);
    }
    if (GlobalVariables())
        s.blocks.push_back(BlockDigest(*GlobalVariables()));
    // Recursion gives a frame for each level, so the list grows with the depth and a frame missing
    // or left over in one of the runs changes its length. A frame without locals adds its four
    // numbers but no digest.
    for (int32_t i = 0; i < b.CallDepth; ++i) {
        const TCallFrame &f = b.CallStack[static_cast<size_t>(i)];
        s.calls.insert(s.calls.end(), {f.ReturnPos, f.ItemsLeft, f.RepeatDepth, f.CallKind});
        if (f.Locals)
            s.blocks.push_back(BlockDigest(*f.Locals));
    }
    for (int32_t i = 0; i < loop.SwitchDepth; ++i)
        s.switches.push_back(loop.SwitchStack[static_cast<size_t>(i)]);
    s.inSwitch = loop.InSwitch != 0;
    s.caseMatched = loop.CaseMatched != 0;
    s.breakPending = WaitState().BreakPending != 0;
    s.exitPending = WaitState().ExitPending != 0;
    s.forStartPending = ForLoopState().ForStartPending;
    const TSceneRecord &scene = RunSceneRecord();
    // The scene's cells are taken column by column, 15 columns of 10 rows, which makes 150
    // numbers; the column, row and direction behind them bring the list to 153.
    for (int c = 0; c < 15; ++c)
        for (int r = 0; r < 10; ++r)
            s.scene.push_back(scene.cell(c, r));
    s.scene.insert(s.scene.end(), {scene.column, scene.row, scene.direction});
    // The table's cells are chained into one number in their stored order, so a text written into
    // the wrong cell counts as a difference even if the texts are the same.
    s.table = 1469598103934665603ull;
    for (const ShortString &cell : Document().ResourceTable.cells)
        s.table = TextDigest(s.table, cell.view());
    for (int32_t n : WatchedFileSlots) {
        const TFileSlot &slot = DataFileState().Slots[static_cast<size_t>(n)];
        s.fileSlots.push_back(slot.Position);
        s.fileFormats += slot.Format.str() + "|";
    }
    s.fileSlots.push_back(FileArgumentState().CurrentFileNumber);
    s.fileSlots.push_back(DataFileState().LastFileRead);
    // An absent entry is written as a word of its own, so that it is not taken for an entry whose
    // name is empty.
    s.namedFile = RunState().NamedFileEntry ? RunState().NamedFileEntry->str() : "<none>";
    s.files = FilesUnder(folder, wholeFiles);
    s.running = h.running();
    s.closed = h.closed();
    s.errorClass = h.errorClass();
    s.errorText = h.errorText();
    s.errorPos = h.errorPos();
    // The program's error code and the trapped number are separate from the error shown by the
    // harness: with trapping on a run may meet an error and still go on, and only these numbers
    // then tell of it.
    s.errorCode = EvaluationErrors().ProgramErrorCode;
    s.trapped = EvaluationErrors().TrappedErrorNumber;
    return s;
}

// How a program is run: its speed, error trapping, and the slices at which the pause button is
// held (for two slices) and Esc is pressed (-1: never).
struct TRunWay {
    // Ways are written below as plain lists in the order of these fields, such as {10, false, 3,
    // -1, 300, -1, true}. A field put in between would shift the values behind it without an error
    // from the compiler, so new ones belong at the end.
    int32_t speed = 10;
    bool trapping = false;
    // With 3 the button is down in slices 3 and 4, counted from 0, and up again from slice 5 on.
    int pauseAt = 3;
    int escAt = -1;
    // An upper bound for programs that do not end by themselves. A run that reaches it is finished
    // from outside and compared like one that ended.
    int slices = 300;
    // A kind left off in the run with the kept forms on (-1: none), so that the others are seen
    // working without it.
    int offKind = -1;
    // The variables panel shown: every store paints it, as many times either way.
    bool panel = false;
};

// Kept rounds of each kind over every run with the kept forms on.
std::array<uint64_t, KeptKindCount> &KeptRounds()
{
    // The counts last as long as the process and grow over all tests. A test that asks whether a
    // kind ran must set them to zero first, or rounds from an earlier test would answer for it.
    static std::array<uint64_t, KeptKindCount> rounds{};
    return rounds;
}

// The program the install function puts into the document, run slice by slice with the kept
// forms on or off in folder, made empty first: the program's folder, where its files land.
template <class Install>
std::vector<TSnapshot> RunSlices(bool kept, const TRunWay &way, const QString &folder, Install &install)
{
    // The folder is emptied before install is called and not after, because some install functions
    // put data files into it. It also takes away what the run before has written, which the
    // program could otherwise read back.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // The folder's name ends in a slash, as file names are appended to it directly.
    Document().ProgramFolder = ShortString((folder + "/").toStdString());
    install();
    // The generator is made before the harness and so destroyed after it: a run still held by the
    // harness never finds the slot emptied under it.
    TCountingRandom random;
    TRunHarness h;
    // Recording is limited to the way that needs its count, since it would otherwise keep a note
    // of the host's calls for hundreds of slices.
    h.host.recording = way.panel;
    h.host.watchPanelShown = way.panel;
    if (way.trapping) {
        // Error trapping is switched on by the program's first line.
        TProgramBuffer &program = Document().Program;
        // Three words are needed in front. A program that fills the buffer gives up its last ones
        // for them: n is at most the capacity less 3, so the shifted words still fit and the new
        // count never exceeds the capacity.
        const int n = std::min<int>(program.count, MaxProgramWords - 3);
        // The words move towards higher places and the two ranges overlap, so the copy has to run
        // from the back. With 20 words, 0 to 19 go to 3 to 22 and the count becomes 23; a forward
        // copy would overwrite word 3 before moving it.
        std::copy_backward(program.words.begin(), program.words.begin() + n, program.words.begin() + n + 3);
        program.words[0] = SystemError;
        program.words[1] = DigitIcon(0);
        program.words[2] = EndOfLine;
        program.count = static_cast<int16_t>(n + 3);
    }
    // A number left by the run before is no part of this one.
    EvaluationErrors().ProgramErrorCode = 0;
    EvaluationErrors().TrappedErrorNumber = 0;
    // The switches below are set after the start, because the table of kept forms belongs to the
    // state of the run that has just begun. They have to be in place before the first slice, or
    // that slice would run with the settings the table starts with.
    h.startLoaded(way.speed);
    KeptForms().on.fill(kept);
    // The general run has every kind off already, so a single kind is switched off in the kept run
    // only.
    if (kept && way.offKind >= 0)
        KeptForms().on[static_cast<size_t>(way.offKind)] = false;

    const uint64_t before = StepLoopState().StepsDone;
    std::vector<TSnapshot> slices;
    for (int i = 0; i < way.slices && h.running(); ++i) {
        // The button is set anew for each slice, so it is let go again without a second place that
        // has to remember it.
        h.host.pauseDown = i >= way.pauseAt && i < way.pauseAt + 2;
        // The stop comes between two slices: the key is queued, the run is given its reason to
        // stop, and the snapshot is taken without another slice. In both runs this happens after
        // the same number of slices, so they must stand at the same step.
        if (i == way.escAt) {
            EventQueuePost(EventPressed, 27);
            RunState().StopReason = 1;
            slices.push_back(Take(h, before, random, folder));
            break;
        }
        // At speed 0 every step waits for a key.
        if (InputWaitSet() != 0 && way.speed == 0)
            EventQueuePost(EventPressed, 0x70);
        // One slice may take many steps. Comparing after each slice, and not only at the end,
        // shows a difference near the place where it arises, even if later statements would cover
        // it up.
        h.slice();
        slices.push_back(Take(h, before, random, folder));
    }
    // The run's table of kept forms goes with its state. A kind switched off carries out no round
    // from its form.
    for (size_t k = 0; k < KeptKindCount; ++k) {
        // In the general run this holds for every kind, which proves that it really went the
        // general way; in the kept run it covers the one kind a way may leave off.
        if (!KeptForms().on[k]) {
            EXPECT_EQ(KeptForms().rounds[k], 0u) << "kind " << k << " is off";
        }
        // The rounds are read before the run is finished, as the table that counted them is gone
        // afterwards.
        if (kept)
            KeptRounds()[k] += KeptForms().rounds[k];
    }
    // Ended, stopped by Esc or out of slices: what is left once the run's state is freed.
    h.finish();
    // The last snapshot reads large files in full, once for each run, which would take too long
    // after every slice. It is added however the loop ended, so the list is never empty.
    slices.push_back(Take(h, before, random, folder, true));
    return slices;
}

// Runs the program the install function puts into the document both ways and compares them.
// Both runs have their program's folder at the same place (a text that names it reads the same),
// each emptied before its run.
template <class Install>
void Compare(const std::string &name, Install install, const std::vector<TRunWay> &ways)
{
    test::TempDir root(test::MemoryTempParent());
    const QString folder = root.path() + "/program";
    // Puts the document's folder back when Compare is left, also through a failed assertion, which
    // returns early. The name is copied when the object is made, and that has to be before the
    // first run replaces it.
    struct TFolderBack {
        ShortString folder = Document().ProgramFolder;
        ~TFolderBack() { Document().ProgramFolder = folder; }
    } folderBack;
    for (const TRunWay &way : ways) {
        SCOPED_TRACE(name + " at speed " + std::to_string(way.speed) + (way.trapping ? ", trapping" : "") +
                     (way.escAt >= 0 ? ", Esc at " + std::to_string(way.escAt) : "") +
                     (way.offKind >= 0 ? ", kind " + std::to_string(way.offKind) + " off" : "") +
                     (way.panel ? ", variables panel shown" : ""));
        // The general run comes first and the kept run second, one after the other in the same
        // process and folder. What one leaves behind must therefore be cleared at the start of the
        // next: the folder, the error numbers and, through install, the program and table.
        const std::vector<TSnapshot> general = RunSlices(false, way, folder, install);
        const std::vector<TSnapshot> kept = RunSlices(true, way, folder, install);
        ASSERT_FALSE(general.empty());
        // A differing number of slices is reported without leaving the function, so that the
        // common part is still compared and shows where the runs parted.
        EXPECT_EQ(general.size(), kept.size());
        for (size_t i = 0; i < std::min(general.size(), kept.size()); ++i) {
            // Only the first slice that differs is described. The ones after it usually differ as
            // a consequence and would bury the cause under long lines.
            if (!(general[i] == kept[i])) {
                ADD_FAILURE() << "slice " << i << "\n general: " << Describe(general[i])
                              << "\n kept:    " << Describe(kept[i]);
                break;
            }
        }
    }
}

std::vector<TRunWay> EveryWay()
{
    // Eight ways in all: three speeds with trapping off and on make six, then one stopped by Esc
    // before slice 7 and one with the variables panel shown. Each is run twice, so one program
    // costs sixteen runs. At speed 0, where each step waits for a key, 120 slices are the limit
    // instead of 300.
    std::vector<TRunWay> ways;
    for (int32_t speed : {0, 5, 10})
        for (bool trapping : {false, true})
            ways.push_back({speed, trapping, 3, -1, speed == 0 ? 120 : 300});
    ways.push_back({10, false, 3, 7, 300});
    ways.push_back({10, false, 3, -1, 300, -1, true});
    return ways;
}

// Each run starts from the same resource table: the table statement writes into it.
void CompareCodes(const std::string &name, const ProgramBuilder &program, const std::vector<TRunWay> &ways)
{
    // The function is called anew for each run, twice for each way. It must therefore set up the
    // whole starting state and leave nothing to what the run before has changed.
    Compare(name,
            [&] {
                Document().ResourceTable.clear();
                program.install();
            },
            ways);
}

ProgramBuilder Program(const std::vector<TIconCode> &codes)
{
    // Takes one code for each word. A number of several digits is written digit by digit, so 20 is
    // Digit(2), Digit(0); long numbers and texts go through the builder's own calls.
    ProgramBuilder p;
    for (TIconCode c : codes)
        p.add(c);
    return p;
}

void ExpectEveryKindRan()
{
    // The names stand in the order of the kinds' numbers, since the loop below uses one index for
    // both lists. A kind put in between needs its name at the same place.
    const char *names[] = {"while head", "for head", "assignment", "if", "pass over an if's statement",
                           "helper's local given a number", "pass over an else's statement", "helper call",
                           "array element given a value", "block end going back", "counted repeat's start",
                           "block begun in an if's round"};
    // A kind added without a name stops the build here, before the loop could read past the names.
    static_assert(std::size(names) == KeptKindCount);
    // Without this check the comparisons would also succeed if no form was ever kept, because both
    // runs would then go the general way.
    for (size_t k = 0; k < KeptKindCount; ++k)
        EXPECT_GT(KeptRounds()[k], 0u) << "no round of a kept " << names[k];
}

// The underscore leaves the name KeptForms to the function, which the tests call from inside this
// class.
class KeptForms_ : public ::testing::Test {
protected:
    test::TempDir dir;
    TCurrent<TDocument>::Scoped document;
    // Gives the test a folder of its own for runs started outside Compare. Compare replaces it for
    // its own runs and puts it back.
    void SetUp() override { Document().ProgramFolder = ShortString((dir.path() + "/").toStdString()); }
};

// The cases loop because a form is made when a statement is first read and serves from a later
// round on. For that reason the faults are placed in later rounds too: by then the statement comes
// from its form, and the form has to raise the same error at the same place as the reader would.
TEST_F(KeptForms_, NamedCasesGoAsTheGeneralPathGoes)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
    };
    // Short names for the digits used most. A 9 as a loop's end or count is large enough for a
    // value to go wrong in the middle and for rounds to follow when trapping lets the run go on.
    const TIconCode N3 = Digit(3), N5 = Digit(5), N9 = Digit(9);
    std::vector<Case> cases;
    // Of the rounds 1 to 20 six have a remainder of 0 and go through the if's block, so S ends at
    // 6 and J, from the else, at 14. K adds 6 to 20, which is 195.
    cases.push_back({"if and else in a loop",
                     Program({ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(2), Digit(0), BlockOpen, CmdIf, I,
                              ModuloOp, N3, CmdEqual, Digit(0), BlockOpen, S, IncreaseOp, BlockClose, CmdElse, BlockOpen,
                              J, IncreaseOp, BlockClose, EndOfLine, CmdIf, I, CmdGreater, N5, K, PlusOp, AssignOp, I,
                              BlockClose})});
    cases.push_back({"an if over one statement and an if over a block on its own line",
                     Program({WhileCycle, I, CmdLess, Digit(1), Digit(2), BlockOpen, I, IncreaseOp, EndOfLine, CmdIf,
                              ParenOpen, I, TimesOp, I, ParenClose, ModuloOp, N3, CmdEqual, Digit(0), S, IncreaseOp,
                              EndOfLine, CmdIf, I, CmdLess, N5, EndOfLine, BlockOpen, J, IncreaseOp, EndOfLine,
                              BlockClose, EndOfLine, BlockClose})});
    // The first loop takes 9, 7, 5, 3 and 1 and adds 25 to S, the second goes 20, 17 and so on
    // down to 2 and adds 7, which makes 32. The steps are written with the two different minus
    // signs a program can hold.
    cases.push_back({"a for loop with a negative step and a real variable",
                     Program({ForCycle, R, AssignOp, Digit(9), CommaSeparator, Digit(1), CommaSeparator, MinusOp,
                              Digit(2), BlockOpen, S, PlusOp, AssignOp, R, BlockClose, EndOfLine, ForCycle, I, AssignOp,
                              Digit(2), Digit(0), CommaSeparator, Digit(1), CommaSeparator, UnaryMinus, N3, S, IncreaseOp})});
    cases.push_back({"a for loop whose start, end and step are variables, the end lowered by the body",
                     Program({J, AssignOp, Digit(1), N5, EndOfLine, K, AssignOp, Digit(2), EndOfLine, ForCycle, I,
                              AssignOp, K, CommaSeparator, J, CommaSeparator, K, BlockOpen, J, DecreaseOp, EndOfLine, S,
                              PlusOp, AssignOp, I, BlockClose})});
    // The run ends between the block end and the head that steps past: the next run's first for
    // loop steps its variable instead of starting it, so the loop over K, which starts the same
    // either way, comes first.
    cases.push_back({"a whole-number for variable stepped past the largest whole number",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, Digit(1), J, IncreaseOp, EndOfLine,
                              ForCycle, I, AssignOp})
                         .number(2147483645)
                         .add({CommaSeparator})
                         .number(2147483647)
                         .add({BlockOpen, S, IncreaseOp, BlockClose, EndOfLine, J, IncreaseOp})});
    // R takes 0, 0.5, 1, 1.5 and 2, so R2 ends at 5. In the first loop a whole-number variable is
    // stepped by 1.5 and cannot hold 2.5; what it keeps instead has to be the same either way.
    cases.push_back({"whole-number and real for variables with steps that are no whole number",
                     Program({ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9, CommaSeparator, Digit(1),
                              DecimalPointIcon, N5, BlockOpen, S, PlusOp, AssignOp, I, BlockClose, EndOfLine, ForCycle,
                              R, AssignOp, Digit(0), CommaSeparator, Digit(2), CommaSeparator, Digit(0), DecimalPointIcon,
                              N5, BlockOpen, R2, PlusOp, AssignOp, R, BlockClose})});
    // Local 2 is linked to J, so the helper's loop steps the caller's J, and the body adds J and
    // not the local. The three calls add 1, then 1 and 2, then 1, 2 and 3, which makes 10. A form
    // that looked at a plain local would leave J where it was.
    cases.push_back({"a helper's for loop over a parameter linked to the caller's variable",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N3, BlockOpen, CmdCallHelper, Digit(3),
                              ParenOpen, Local(1), AssignOp, K, CommaSeparator, Local(2), J, ParenClose, BlockClose,
                              EndOfLine, I, AssignOp, Digit(1), EndOfLine, HelperHeader, Digit(3), EndOfLine, ForCycle,
                              Local(2), AssignOp, Digit(1), CommaSeparator, Local(1), BlockOpen, S, PlusOp, AssignOp, J,
                              BlockClose})});
    // The heads go on from the entry their block end leaves, the blocks the helper's own.
    cases.push_back({"while and for loops of a block in a helper over its locals",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N3, BlockOpen, CmdCallHelper, Digit(4),
                              ParenOpen, Local(1), AssignOp, K, ParenClose, BlockClose, EndOfLine, I, AssignOp,
                              Digit(1), EndOfLine, HelperHeader, Digit(4), EndOfLine, WhileCycle, Local(1), CmdLess, N9,
                              BlockOpen, Local(1), IncreaseOp, EndOfLine, ForCycle, Local(2), AssignOp, Digit(1),
                              CommaSeparator, N5, BlockOpen, S, PlusOp, AssignOp, Local(2), BlockClose, BlockClose})});
    // The loop is started afresh in each of the five repeats, so its head has to tell a start from
    // a step although its form is the same: S gains 45 each time and ends at 225.
    cases.push_back({"a one-statement for body inside a counted repeat",
                     Program({N5, BlockOpen, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9, S, PlusOp, AssignOp, I,
                              EndOfLine, BlockClose})});
    // The repeat's count has to be set again on each round of the outer loop. S gains three times
    // I, and 3 times 15 is 45.
    cases.push_back({"a counted repeat inside a for loop",
                     Program({ForCycle, I, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, N3, BlockOpen, S, PlusOp,
                              AssignOp, I, BlockClose, BlockClose})});
    // Each call doubles its parameter into a second local and adds that to a real, so the value
    // goes through two locals and over to another kind of variable. The calls 1 to 30 add up to
    // 930.
    cases.push_back({"a helper with a local parameter adding to a real global",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, Digit(3), Digit(0), CmdCallHelper,
                              Digit(1), ParenOpen, Local(1), AssignOp, K, ParenClose, EndOfLine, S, AssignOp, Digit(1),
                              EndOfLine, HelperHeader, Digit(1), EndOfLine, Local(2), AssignOp, Local(1), TimesOp, Digit(2),
                              EndOfLine, R, AssignOp, R, PlusOp, Local(2)})});
    // The same helper runs twice a round, once as a statement, its result unused, and once inside
    // an expression. S adds the squares 1 to 25 and ends at 55, while I, counted in the helper,
    // ends at 10.
    cases.push_back({"a helper with a result called as a statement and for a value",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, CmdCallHelper, Digit(1),
                              ParenOpen, Local(1), AssignOp, K, ParenClose, EndOfLine, S, PlusOp, AssignOp,
                              HelperResultInteger, Digit(1), ParenOpen, Local(1), AssignOp, K, ParenClose, BlockClose,
                              EndOfLine, J, AssignOp, Digit(1), EndOfLine, HelperHeader, Digit(1), EndOfLine,
                              HelperResultInteger, AssignOp, Local(1), TimesOp, Local(1), EndOfLine, I, IncreaseOp})});
    // The helper computes a factorial by calling itself, so its two ifs are in use at several
    // depths at once, each with its own local 1. The results 1, 2, 6, 24 and 120 add up to 153.
    cases.push_back({"recursion through a helper called for a value",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, S, PlusOp, AssignOp,
                              HelperResultInteger, Digit(2), ParenOpen, Local(1), AssignOp, K, ParenClose, BlockClose,
                              EndOfLine, J, AssignOp, Digit(1), EndOfLine, HelperHeader, Digit(2), EndOfLine, CmdIf,
                              Local(1), CmdLess, Digit(2), HelperResultInteger, AssignOp, Digit(1), EndOfLine, CmdIf,
                              Local(1), CmdGreater, Digit(1), HelperResultInteger, AssignOp, Local(1), TimesOp,
                              HelperResultInteger, Digit(2), ParenOpen, Local(1), AssignOp, Local(1), MinusOp, Digit(1),
                              ParenClose, EndOfLine})});
    cases.push_back({"a constant read after a trapped error and before the trapped number",
                     Program({SystemError, Digit(0), EndOfLine, ForCycle, I, AssignOp, Digit(0), CommaSeparator, N3,
                              BlockOpen, S, AssignOp, N9, DivideOp, I, EndOfLine, J, AssignOp, Digit(7), EndOfLine, K,
                              PlusOp, AssignOp, SystemError, EndOfLine, CmdIf, SystemError, CmdLess, Digit(0), R,
                              IncreaseOp, BlockClose})});
    // The number of draws is part of the snapshot. If one way left out the right side of an and or
    // an or because the left side had decided it, the count would differ at once, even where the
    // condition came out the same.
    cases.push_back({"random numbers on both sides of and and or",
                     Program({ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(2), Digit(0), BlockOpen, CmdIf,
                              RandomNumber, N3, CmdAnd, RandomNumber, N3, S, IncreaseOp, EndOfLine, CmdIf, RandomNumber,
                              Digit(2), CmdOr, RandomNumber, Digit(2), J, IncreaseOp, EndOfLine, K, AssignOp, RandomNumber,
                              N9, CmdAnd, I, BlockClose})});
    {
        // 2^53 + 1 times 3, then the remainder; and sums above 2^31 between whole numbers.
        ProgramBuilder p;
        // The first number is one more than 2^53, which a double cannot hold exactly; the second
        // is just below 2^31, so that adding it to itself gives 4294966000, beyond a 32-bit whole
        // number.
        p.add({R, AssignOp}).number(9007199254740993).add({EndOfLine, I, AssignOp}).number(2147483000);
        p.add({EndOfLine, ForCycle, J, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, R2, AssignOp, R, TimesOp, N3,
               ModuloOp, Digit(7), EndOfLine, S, AssignOp, I, PlusOp, I, MinusOp, I, EndOfLine, K, AssignOp, I, TimesOp,
               J, DivideOp, J, EndOfLine, CmdIf, I, PlusOp, I, CmdGreater, Digit(0), T, AssignOp, Num2Str, ParenOpen, J,
               ParenClose, BlockClose});
        cases.push_back({"a product above 2^53 with a remainder and sums above 2^31", p});
    }
    // The same cell is written and read in each round. A form for the assignment to the text must
    // go to the table again every time and not hold on to the text it found there in its first
    // round.
    cases.push_back({"a table cell rewritten in a loop and read in the next round",
                     ProgramBuilder()
                         .add({ForCycle, I, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, MultimediaTable, Files,
                               CommaSeparator, Digit(2), AssignOp})
                         .literal("\"a.txt")
                         .add({EndOfLine, T, AssignOp, MultimediaTable, Files, CommaSeparator, Digit(2), EndOfLine, S,
                               PlusOp, AssignOp, StrLen, ParenOpen, T, ParenClose, EndOfLine, CmdIf, S, CmdGreater, N3,
                               J, IncreaseOp, BlockClose})});
    // The array holds 1, 4, 9, 16 and 25, so S reaches 55 after five rounds. The sixth asks for an
    // element that does not exist, once in an assignment and, where trapping lets the run go on,
    // once more in the condition of an if.
    cases.push_back({"an array filled and summed, its element read past its end in a later round",
                     Program({Arr, CmdEqual, N5, EndOfLine, RealArr, CmdEqual, N5, EndOfLine, ForCycle, I, AssignOp,
                              Digit(1), CommaSeparator, N5, BlockOpen, Arr, IndexOpen, I, IndexClose, AssignOp, I, TimesOp,
                              I, EndOfLine, RealArr, IndexOpen, I, IndexClose, PlusOp, AssignOp, I, BlockClose, EndOfLine,
                              ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9, BlockOpen, S, PlusOp, AssignOp, Arr,
                              IndexOpen, I, IndexClose, EndOfLine, CmdIf, Arr, IndexOpen, I, IndexClose, CmdGreater, N3,
                              J, IncreaseOp, BlockClose})});
    // Array elements as targets: the array is looked up anew every round.
    cases.push_back({"an array declared anew with another size in a loop, written and read in the next round",
                     Program({ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(6), BlockOpen, CmdIf, I, ModuloOp,
                              Digit(2), CmdEqual, Digit(0), BlockOpen, Arr, CmdEqual, N9, BlockClose, CmdElse, BlockOpen,
                              Arr, CmdEqual, Digit(7), MinusOp, I, BlockClose, EndOfLine, Arr, IndexOpen, I, IndexClose,
                              AssignOp, I, TimesOp, I, EndOfLine, S, PlusOp, AssignOp, Arr, IndexOpen, Digit(1),
                              IndexClose, EndOfLine, Arr, IndexOpen, Digit(1), IndexClose, AssignOp, S, BlockClose})});
    // The value is added to the element, so the element is read as well as written at each index.
    // Rounds 1 to 5 fit; index 6 is the first one outside, and J shows how many rounds were
    // carried through before it.
    cases.push_back({"an element written past the array's end in a later round",
                     Program({Arr, CmdEqual, N5, EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9,
                              BlockOpen, Arr, IndexOpen, I, IndexClose, PlusOp, AssignOp, I, PlusOp, Digit(1), EndOfLine,
                              J, IncreaseOp, BlockClose})});
    // The index goes 3, 2, 1 and then 0, one below the first element. This is the lower edge,
    // which a check against the array's size alone would let through.
    cases.push_back({"an element whose index falls below the array in a later round",
                     Program({RealArr, CmdEqual, N5, EndOfLine, ForCycle, I, AssignOp, N3, CommaSeparator, Digit(0),
                              CommaSeparator, MinusOp, Digit(1), BlockOpen, RealArr, IndexOpen, I, IndexClose, AssignOp,
                              I, DivideOp, Digit(2), EndOfLine, J, IncreaseOp, BlockClose})});
    // In round 3 the array of 5 becomes one of 3 by 3, with 9 elements. From round 4 on the
    // assignment still gives a single index for an array that now has two, so a form that kept the
    // old shape or the old elements would go its own way.
    cases.push_back({"an array made two-dimensional in a later round",
                     Program({Arr, CmdEqual, N5, EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N5,
                              BlockOpen, Arr, IndexOpen, Digit(2), IndexClose, AssignOp, I, EndOfLine, CmdIf, I, CmdEqual,
                              N3, Arr, CmdEqual, N3, CommaSeparator, N3, EndOfLine, J, IncreaseOp, BlockClose})});
    // R starts at 1.5 and doubles each round, so as an index it is 3, then 6, and in round 3
    // already 12, past the array's nine elements. The index (I+1)/2 is 1, 1.5, 2 and so on, which
    // brings in fractions, and values pass between real and whole elements in both directions.
    cases.push_back({"real and whole-number arrays given reals, wholes and each other's elements",
                     Program({Arr, CmdEqual, N9, EndOfLine, RealArr, CmdEqual, N9, EndOfLine, R, AssignOp, Digit(1),
                              DecimalPointIcon, Digit(5), EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9,
                              BlockOpen, R, PlusOp, AssignOp, R, EndOfLine, Arr, IndexOpen, I, IndexClose, AssignOp, R,
                              TimesOp, I, EndOfLine, RealArr, IndexOpen, I, IndexClose, AssignOp, Arr, IndexOpen, I,
                              IndexClose, DivideOp, N3, EndOfLine, RealArr, IndexOpen, ParenOpen, I, PlusOp, Digit(1),
                              ParenClose, DivideOp, Digit(2), IndexClose, MinusOp, AssignOp, R, EndOfLine, Arr, IndexOpen,
                              R, IndexClose, AssignOp, Arr, IndexOpen, I, IndexClose, PlusOp, Digit(1), EndOfLine, Arr,
                              IndexOpen, I, IndexClose, AssignOp, Arr, IndexOpen, I, IndexClose, ModuloOp, Digit(7),
                              EndOfLine, S, PlusOp, AssignOp, RealArr, IndexOpen, I, IndexClose, EndOfLine, K, AssignOp,
                              Arr, IndexOpen, I, IndexClose, EndOfLine, J, AssignOp, N9, MinusOp, Arr, IndexOpen, I,
                              IndexClose, EndOfLine, R2, AssignOp, R, DivideOp, RealArr, IndexOpen, I, IndexClose,
                              BlockClose})});
    // Values computed flat: an operand joined to a term that binds tighter, elements as operands.
    cases.push_back({"operands joined to terms that bind tighter, in assignments, an element's value and an if",
                     Program({Arr, CmdEqual, N9, EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9,
                              BlockOpen, S, AssignOp, S, PlusOp, I, ModuloOp, Digit(7), EndOfLine, K, AssignOp, K, MinusOp,
                              I, TimesOp, J, TimesOp, N3, PlusOp, Digit(1), EndOfLine, R, PlusOp, AssignOp, I, TimesOp,
                              I, PlusOp, S, DivideOp, Digit(4), EndOfLine, Arr, IndexOpen, I, IndexClose, AssignOp, S,
                              PlusOp, I, TimesOp, K, EndOfLine, J, AssignOp, R, DivideOp, ParenOpen, I, PlusOp, Digit(1),
                              ParenClose, EndOfLine, CmdIf, S, CmdLess, I, TimesOp, N5, R2, IncreaseOp, BlockClose})});
    // The squares and quarters of 1 to 9 fill the arrays. In round 2 S is 5 and the if compares 4
    // with 5 - 2, which is true; from round 3 on, with 9 against 14 - 3, it is false, so J ends at
    // 2. The helper multiplies an element of its own array by one of the global array: for I 2
    // that is 2 + 6 * 4, or 26.
    cases.push_back({"elements as operands of sums, products and comparisons, whole and real, global and local",
                     Program({Arr, CmdEqual, N9, EndOfLine, RealArr, CmdEqual, N9, EndOfLine, ForCycle, I, AssignOp,
                              Digit(1), CommaSeparator, N9, BlockOpen, Arr, IndexOpen, I, IndexClose, AssignOp, I, TimesOp,
                              I, EndOfLine, RealArr, IndexOpen, I, IndexClose, AssignOp, I, DivideOp, Digit(4), BlockClose,
                              EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9, BlockOpen, S, AssignOp, S,
                              PlusOp, Arr, IndexOpen, I, IndexClose, EndOfLine, R, AssignOp, Arr, IndexOpen, N3,
                              IndexClose, TimesOp, RealArr, IndexOpen, I, IndexClose, PlusOp, R, EndOfLine, K, PlusOp,
                              AssignOp, S, MinusOp, Arr, IndexOpen, I, IndexClose, TimesOp, RealArr, IndexOpen, N3,
                              IndexClose, EndOfLine, CmdIf, Arr, IndexOpen, I, IndexClose, CmdGreater, S, MinusOp, I, J,
                              IncreaseOp, EndOfLine, CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, I,
                              ParenClose, BlockClose, EndOfLine, J, AssignOp, Digit(1), EndOfLine, HelperHeader, Digit(1),
                              EndOfLine, Local(121), CmdEqual, N3, EndOfLine, Local(121), IndexOpen, Digit(2),
                              IndexClose, AssignOp, Local(1), TimesOp, N3, EndOfLine, R2, PlusOp, AssignOp, Local(1),
                              PlusOp, Local(121), IndexOpen, Digit(2), IndexClose, TimesOp, Arr, IndexOpen, Local(1),
                              IndexClose})});
    // A while loop: a run that ends inside a for loop leaves the next run's first for head to step.
    cases.push_back({"a term that divides by zero and an element read past the end, each in a later round",
                     Program({Arr, CmdEqual, N5, EndOfLine, WhileCycle, I, CmdLess, N9, BlockOpen, I, IncreaseOp,
                              EndOfLine, S, AssignOp, S, PlusOp, N9, DivideOp, ParenOpen, N5, MinusOp, I, ParenClose,
                              EndOfLine, J, AssignOp, J, PlusOp, I, TimesOp, Arr, IndexOpen, I, IndexClose, BlockClose})});
    // K outgrows a whole number at I 3, with 3000000001. The product given to J is
    // 18000000000000000 at I 2, past 2^53, but the remainder by 7 makes it small again before it
    // is stored, so only the way it is computed can show a difference there.
    cases.push_back({"a term above 2^31 and above 2^53 stored into whole numbers",
                     ProgramBuilder()
                         .add({ForCycle, I, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, K, AssignOp, Digit(1),
                               PlusOp, I, TimesOp})
                         .number(1000000000)
                         .add({EndOfLine, J, AssignOp, Digit(0), MinusOp, I, TimesOp})
                         .number(3000000000000000)
                         .add({TimesOp, N3, ModuloOp, Digit(7), EndOfLine, S, PlusOp, AssignOp, Digit(1), PlusOp, K,
                               ModuloOp, N9, BlockClose})});
    // The first product, 1500000000, fits a whole number; the second, 3000000000, does not. The
    // target is an element here, which has a store of its own apart from that of a plain variable.
    cases.push_back({"a product above 2^31 stored into a whole-number element",
                     ProgramBuilder()
                         .add({Arr, CmdEqual, N3, EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N3,
                               BlockOpen, Arr, IndexOpen, I, IndexClose, AssignOp, I, TimesOp})
                         .number(1500000000)
                         .add({EndOfLine, S, AssignOp, Arr, IndexOpen, I, IndexClose, BlockClose})});
    // Before the fault the values are 2.25, 3, 4.5 and 9, so whole-number elements are also given
    // fractions. At I 5 the divisor is 0, after the element has been named as the target but
    // before there is a value for it.
    cases.push_back({"an element given a value that divides by zero in a later round",
                     Program({Arr, CmdEqual, N9, EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9,
                              BlockOpen, Arr, IndexOpen, I, IndexClose, AssignOp, N9, DivideOp, ParenOpen, N5, MinusOp, I,
                              ParenClose, EndOfLine, S, PlusOp, AssignOp, Arr, IndexOpen, I, IndexClose, BlockClose})});
    // The array is declared anew at each call, with 2 to 6 elements, and goes with the call's
    // locals. A form must not carry an address from one call to the next. The calls add 3, 12, 30,
    // 60 and 105 to S, together 210.
    cases.push_back({"a local array of a helper filled and summed at every call",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N5, CmdCallHelper, Digit(1), ParenOpen,
                              Local(1), AssignOp, K, ParenClose, EndOfLine, J, AssignOp, Digit(1), EndOfLine,
                              HelperHeader, Digit(1), EndOfLine, Local(121), CmdEqual, Local(1), PlusOp, Digit(1),
                              EndOfLine, ForCycle, Local(2), AssignOp, Digit(1), CommaSeparator, Local(1), PlusOp,
                              Digit(1), BlockOpen, Local(121), IndexOpen, Local(2), IndexClose, AssignOp, Local(2),
                              TimesOp, K, EndOfLine, S, PlusOp, AssignOp, Local(121), IndexOpen, Local(2), IndexClose,
                              BlockClose})});
    // Values of one operand and of two joined by a sum, a difference, a product or a remainder by
    // a digit, each kind of operand on either side, stored into whole numbers, reals and elements.
    cases.push_back({"values of one and two operands of every kind, into whole numbers, reals and elements",
                     Program({Arr, CmdEqual, N9, EndOfLine, RealArr, CmdEqual, N9, EndOfLine, R, AssignOp, Digit(1),
                              DecimalPointIcon, N5, EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9,
                              BlockOpen, Arr, IndexOpen, I, IndexClose, AssignOp, I, TimesOp, N3, EndOfLine, RealArr,
                              IndexOpen, I, IndexClose, AssignOp, R, TimesOp, I, EndOfLine, J, AssignOp, Digit(7),
                              MinusOp, I, EndOfLine, K, AssignOp, Digit(2), TimesOp, R, EndOfLine, S, AssignOp, J,
                              TimesOp, K, EndOfLine, R2, AssignOp, R, MinusOp, J, EndOfLine, R, AssignOp, R, PlusOp, R2,
                              EndOfLine, S, AssignOp, S, PlusOp, Arr, IndexOpen, I, IndexClose, EndOfLine, R2, AssignOp,
                              Arr, IndexOpen, I, IndexClose, MinusOp, R, EndOfLine, K, AssignOp, Arr, IndexOpen, I,
                              IndexClose, TimesOp, RealArr, IndexOpen, I, IndexClose, EndOfLine, J, AssignOp, Arr,
                              IndexOpen, I, IndexClose, ModuloOp, Digit(4), EndOfLine, S, AssignOp, N9, PlusOp, RealArr,
                              IndexOpen, I, IndexClose, EndOfLine, R2, AssignOp, RealArr, IndexOpen, I, IndexClose,
                              EndOfLine, J, AssignOp, R, EndOfLine, K, MinusOp, AssignOp, I, ModuloOp, N3, EndOfLine, S,
                              AssignOp, Arr, IndexOpen, I, IndexClose, EndOfLine, R, PlusOp, AssignOp, Digit(1),
                              EndOfLine, RealArr, IndexOpen, Arr, IndexOpen, Digit(1), IndexClose, IndexClose, PlusOp,
                              AssignOp, I, MinusOp, R, EndOfLine, K, AssignOp, R, ModuloOp, N3, BlockClose})});
    // R falls from 4.5 by halves and is 1 at I 8 and 0.5 at I 9. How a fraction is turned into an
    // index, and which one counts as below the array, must be the same for whole and real
    // elements.
    cases.push_back({"elements read at a real index that falls below 1 in a later round",
                     Program({Arr, CmdEqual, N5, EndOfLine, RealArr, CmdEqual, N5, EndOfLine, ForCycle, I, AssignOp,
                              Digit(1), CommaSeparator, N9, BlockOpen, R, AssignOp, N5, MinusOp, I, DivideOp, Digit(2),
                              EndOfLine, S, AssignOp, S, PlusOp, Arr, IndexOpen, R, IndexClose, EndOfLine, R2, AssignOp,
                              RealArr, IndexOpen, R, IndexClose, BlockClose})});
    // The index is 1 in the first round and 2147483648 in the second, one more than the largest
    // 32-bit whole number. A conversion that cut it to 32 bits before testing the bounds could end
    // up at some other element.
    cases.push_back({"an element read at an index of 2^31 in a later round",
                     ProgramBuilder()
                         .add({Arr, CmdEqual, N5, EndOfLine, R, AssignOp, Digit(1), EndOfLine, ForCycle, I, AssignOp,
                               Digit(1), CommaSeparator, N9, BlockOpen, S, AssignOp, S, PlusOp, Arr, IndexOpen, R,
                               IndexClose, EndOfLine, R, AssignOp, R, TimesOp})
                         .number(2147483648)
                         .add({BlockClose})});
    // J goes 2, 1, 0: the third round reads below the array through a whole-number variable. The
    // element is one factor of a product, so the fault comes in the middle of a value.
    cases.push_back({"an element read at a whole-number index that falls below 1 in a later round",
                     Program({Arr, CmdEqual, N5, EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9,
                              BlockOpen, J, AssignOp, N3, MinusOp, I, EndOfLine, S, AssignOp, Arr, IndexOpen, J,
                              IndexClose, TimesOp, Digit(2), EndOfLine, K, IncreaseOp, BlockClose})});
    // J goes from 1 to -2147483646 and then to -2147483648, the lowest 32-bit number. Taking 1 off
    // such an index in 32 bits, as one does to count from 0, would overflow, so the second round
    // needs wider arithmetic or a test that comes first.
    cases.push_back({"an element read at the lowest whole number as its index in a later round",
                     ProgramBuilder()
                         .add({Arr, CmdEqual, N5, EndOfLine, J, AssignOp, Digit(1), EndOfLine, ForCycle, I, AssignOp,
                               Digit(1), CommaSeparator, N9, BlockOpen, S, AssignOp, Arr, IndexOpen, J, IndexClose,
                               PlusOp, Digit(1), EndOfLine, J, AssignOp, J, MinusOp})
                         .number(2147483647)
                         .add({EndOfLine, J, AssignOp, J, MinusOp, Digit(2), BlockClose})});
    // R goes 1.5, 2, 2.5 and so on, reaching 5 at I 8 and 5.5 at I 9. It serves as the index and
    // as a factor of the value, and it changes just before the element is written.
    cases.push_back({"an element given a value at a real index and past the array's end in a later round",
                     Program({RealArr, CmdEqual, N5, EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9,
                              BlockOpen, R, AssignOp, I, DivideOp, Digit(2), PlusOp, Digit(1), EndOfLine, RealArr,
                              IndexOpen, R, IndexClose, AssignOp, R, TimesOp, I, EndOfLine, J, IncreaseOp, BlockClose})});
    // In the first round S is already offered 3000000000000000, far above a whole number's range.
    // R2 multiplies that by itself in round 2 and reaches 9 times 10^30, which only a real can
    // hold, and K passes 2^31 at I 3.
    cases.push_back({"products of two operands past 2^53 into a real and past 2^31 into a whole number",
                     ProgramBuilder()
                         .add({R, AssignOp, Digit(1), EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9,
                               BlockOpen, R2, AssignOp, R, TimesOp})
                         .number(3000000000000000)
                         .add({EndOfLine, R, AssignOp, I, TimesOp})
                         .number(3000000000000000)
                         .add({EndOfLine, S, AssignOp, S, PlusOp, R, EndOfLine, J, AssignOp, R, MinusOp, R, EndOfLine,
                               K, AssignOp, I, TimesOp})
                         .number(1000000000)
                         .add({BlockClose})});
    // J starts 7 below the largest whole number and grows by I: 2147483641, ...643 and ...646
    // still fit, while round 4 would make it 2147483650. R takes J twice, 4294967280, which is
    // fine for a real although both operands are whole.
    cases.push_back({"sums of two whole numbers past 2^31 into a real and into a whole number",
                     ProgramBuilder()
                         .add({J, AssignOp})
                         .number(2147483640)
                         .add({EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9, BlockOpen, R, AssignOp,
                               J, PlusOp, J, EndOfLine, R2, AssignOp, J, MinusOp, R, EndOfLine, J, AssignOp, J, PlusOp,
                               I, BlockClose})});
    // Local 2 and J are the same variable, so the value local 2 minus J is always 0 and the
    // elements stay 0; a form that read a copy of either would store something else. Local 2 is
    // then 2 times K less 1, added to R three times a call: 3 + 9 + 15 is 27.
    cases.push_back({"values of one and two operands given to a helper's parameter linked to the caller's variable",
                     Program({Arr, CmdEqual, N5, EndOfLine, ForCycle, K, AssignOp, Digit(1), CommaSeparator, N3, BlockOpen,
                              CmdCallHelper, Digit(3), ParenOpen, Local(1), AssignOp, K, CommaSeparator, Local(2), J,
                              ParenClose, BlockClose, EndOfLine, I, AssignOp, Digit(1), EndOfLine, HelperHeader, Digit(3),
                              EndOfLine, N3, BlockOpen, Local(2), AssignOp, Local(1), TimesOp, Digit(2), EndOfLine,
                              Local(2), PlusOp, AssignOp, Arr, IndexOpen, Local(1), IndexClose, EndOfLine, Arr, IndexOpen,
                              Local(1), IndexClose, AssignOp, Local(2), MinusOp, J, EndOfLine, Local(2), MinusOp,
                              AssignOp, Digit(1), EndOfLine, R, AssignOp, R, PlusOp, Local(2), BlockClose})});
    // Counted repeats: a one-statement body's end is a step of its own, break and exit leave one
    // level a step.
    cases.push_back({"counted repeats of one statement and of a block, nested",
                     Program({N3, BlockOpen, N5, CmdStep, EndOfLine, Digit(4), BlockOpen, J, IncreaseOp, EndOfLine,
                              Digit(2), ForCycle, K, AssignOp, Digit(1), CommaSeparator, Digit(2), S, PlusOp, AssignOp,
                              J, BlockClose, EndOfLine, Digit(2), BlockOpen, Digit(1), Digit(2), BlockOpen, I,
                              IncreaseOp, BlockClose, BlockClose, EndOfLine, Digit(0), BlockOpen, R, IncreaseOp,
                              BlockClose, BlockClose})});
    // A loop over one assignment with lines of assignments behind it: the lines are not the loop's.
    cases.push_back({"for loops of one assignment and of a block, lines of assignments behind them, in a loop",
                     Program({N3, BlockOpen, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N5, S, AssignOp, S, PlusOp,
                              I, EndOfLine, J, AssignOp, J, PlusOp, S, EndOfLine, K, AssignOp, K, PlusOp, J, EndOfLine,
                              ForCycle, I, AssignOp, Digit(1), CommaSeparator, N3, BlockOpen, S, AssignOp, S, PlusOp, N3,
                              EndOfLine, J, AssignOp, J, MinusOp, I, BlockClose, EndOfLine, K, AssignOp, K, TimesOp,
                              Digit(2), BlockClose})});
    // Block ends taken with the steps behind a kept assignment: a counted block whose body begins
    // on a new line and assigns to an array element, loops of a block as the one statement of an
    // outer loop, and a while loop's block.
    cases.push_back({"block ends behind kept assignments, loops of a block as the one statement of a loop",
                     Program({Arr, CmdEqual, N9, EndOfLine, N5, BlockOpen, EndOfLine, I, IncreaseOp, EndOfLine, Arr,
                              IndexOpen, I, IndexClose, AssignOp, I, TimesOp, I, EndOfLine, S, PlusOp, AssignOp, Arr,
                              IndexOpen, I, IndexClose, BlockClose, EndOfLine, ForCycle, K, AssignOp, Digit(1),
                              CommaSeparator, N3, ForCycle, J, AssignOp, Digit(1), CommaSeparator, Digit(4), BlockOpen,
                              S, PlusOp, AssignOp, J, EndOfLine, R, AssignOp, R, PlusOp, K, BlockClose, EndOfLine,
                              WhileCycle, R, CmdLess, Digit(4), Digit(0), ForCycle, J, AssignOp, Digit(1),
                              CommaSeparator, N3, BlockOpen, R, PlusOp, AssignOp, J, BlockClose, EndOfLine, WhileCycle,
                              I, CmdGreater, Digit(0), BlockOpen, I, MinusOp, AssignOp, Digit(1), EndOfLine, K, PlusOp,
                              AssignOp, I, BlockClose})});
    // J passes 3 in the first round after K has been counted to 3, and from then on each inner
    // repeat breaks at its first pass. Rounds 1 to 4 add 12 each to S. At I 5 the exit is reached
    // inside three open repeats, so the leaving takes several steps, which the snapshots may catch
    // halfway.
    cases.push_back({"break and exit out of counted repeats",
                     Program({N9, BlockOpen, I, IncreaseOp, EndOfLine, N5, BlockOpen, J, IncreaseOp, EndOfLine, CmdIf, J,
                              CmdGreater, N3, CmdBreak, EndOfLine, K, IncreaseOp, BlockClose, EndOfLine, CmdIf, I,
                              CmdEqual, Digit(7), CmdExit, EndOfLine, Digit(4), BlockOpen, N3, BlockOpen, CmdIf, I,
                              CmdEqual, N5, CmdExit, EndOfLine, S, IncreaseOp, BlockClose, BlockClose, BlockClose,
                              EndOfLine, R, IncreaseOp})});
    // The repeat's count is the helper's parameter. S is 1, 5, 14 and 30 after the first four
    // calls; the fifth adds 5 until 45 passes the limit of 40 in its third round of five, and the
    // exit leaves the repeat and the helper while the count is not yet used up.
    cases.push_back({"a counted repeat inside a helper called in a loop",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N5, CmdCallHelper, Digit(1), ParenOpen,
                              Local(1), AssignOp, K, ParenClose, EndOfLine, J, AssignOp, Digit(1), EndOfLine,
                              HelperHeader, Digit(1), EndOfLine, Local(1), BlockOpen, S, PlusOp, AssignOp, Local(1),
                              EndOfLine, CmdIf, S, CmdGreater, Digit(4), Digit(0), CmdExit, BlockClose})});
    // A real variable of a helper, from the family at 207000. It stands beside the whole-number
    // locals, so that both kinds take part in the same statements.
    const TIconCode LocalReal = 207001;
    // One shape of statement, a variable given itself plus a remainder, with whole and real
    // targets, outside and inside a helper. J adds 1 to 6, 0, 1 and 2, which is 24, and R adds 1,
    // 2 and 0 three times, which is 9. The helper's sums start from new locals at each call.
    cases.push_back({"sums of a plain variable and a remainder by a digit, whole and real, global and local",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N9, BlockOpen, J, AssignOp, J, PlusOp, K,
                              ModuloOp, Digit(7), EndOfLine, R, AssignOp, R, PlusOp, K, ModuloOp, N3, EndOfLine,
                              CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, K, ParenClose, BlockClose, EndOfLine,
                              I, AssignOp, Digit(0), EndOfLine, HelperHeader, Digit(1), EndOfLine, N3, BlockOpen,
                              Local(2), AssignOp, Local(2), PlusOp, Local(1), ModuloOp, N5, EndOfLine, LocalReal,
                              AssignOp, LocalReal, PlusOp, Local(1), ModuloOp, Digit(2), EndOfLine, S, AssignOp, S,
                              PlusOp, Local(2), ModuloOp, N3, BlockClose})});
    // The count is worked out when the repeat starts: 2.25, 3, 4.5 and 9 in the first four rounds
    // and a division by zero in the fifth. The counts with a fraction also show that both ways
    // make the same number of repeats from them.
    cases.push_back({"a repeat count that divides by zero in a later round",
                     Program({ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9, BlockOpen, ParenOpen, N9, DivideOp,
                              ParenOpen, N5, MinusOp, I, ParenClose, ParenClose, BlockOpen, S, IncreaseOp, BlockClose,
                              BlockClose})});
    // A fault in a later round of each kind.
    cases.push_back({"an if whose condition divides by zero in a later round",
                     Program({ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9, BlockOpen, CmdIf, N9, DivideOp,
                              ParenOpen, N5, MinusOp, I, ParenClose, CmdGreater, Digit(1), S, IncreaseOp, EndOfLine,
                              BlockClose})});
    // The value has no second operand behind the quotient, and the target is a plain variable. At
    // I 5 the run must still have in S what round 4 has put there, with the error at the same
    // place in the program.
    cases.push_back({"an assignment that divides by zero in a later round",
                     Program({ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9, BlockOpen, S, AssignOp, N9, DivideOp,
                              ParenOpen, N5, MinusOp, I, ParenClose, BlockClose})});
    cases.push_back({"a while condition that divides by zero in a later round",
                     Program({WhileCycle, N9, DivideOp, ParenOpen, N5, MinusOp, I, ParenClose, CmdGreater, Digit(0),
                              BlockOpen, I, IncreaseOp, BlockClose})});
    cases.push_back({"a for end that divides by zero in a later round",
                     Program({ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9, DivideOp, ParenOpen, N5, MinusOp, I,
                              ParenClose, BlockOpen, S, IncreaseOp, BlockClose})});
    // The two long factors are 999999999 each and multiply to just under 10^18. Times 9 that is
    // still below 2^63, about 9.22 times 10^18; times 10 it is above, so the tenth round is the
    // first that cannot be counted in 64 bits.
    cases.push_back({"an if whose product passes 2^63 in a later round",
                     Program({ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(2), Digit(0), BlockOpen, CmdIf, I,
                              TimesOp, N9, N9, N9, N9, N9, N9, N9, N9, N9, TimesOp, N9, N9, N9, N9, N9, N9, N9, N9, N9,
                              CmdGreater, Digit(0), S, IncreaseOp, EndOfLine, BlockClose})});
    cases.push_back({"conditions comparing in their last link and before it, of whole numbers and reals",
                     Program({ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9, BlockOpen, R, AssignOp, I, DivideOp,
                              Digit(2), EndOfLine, CmdIf, I, CmdLess, N5, CmdEqual, Digit(1), S, IncreaseOp, EndOfLine,
                              CmdIf, I, CmdGreater, N3, CmdLess, Digit(1), J, IncreaseOp, EndOfLine, CmdIf, R, CmdGreater,
                              N3, K, IncreaseOp, EndOfLine, CmdIf, I, CmdEqual, R, TimesOp, Digit(2), S, PlusOp, AssignOp,
                              Digit(2), EndOfLine, CmdIf, R, MinusOp, Digit(2), J, PlusOp, AssignOp, Digit(3), EndOfLine,
                              CmdIf, I, ModuloOp, N3, MinusOp, Digit(1), K, PlusOp, AssignOp, Digit(4), EndOfLine,
                              BlockClose})});
    // The else of the second if holds an if with its own else, so each else has to be matched to
    // the right if. S ends at 12 and passes 10 at I 18; the last pair of ifs then holds at 18 and
    // 20, which brings K from 10 to 12. R gains 4 and loses 12.
    cases.push_back({"ifs and elses over blocks reading numbers, an if inside an else",
                     Program({ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(2), Digit(0), BlockOpen, CmdIf, I,
                              ModuloOp, N3, CmdEqual, Digit(0), BlockOpen, S, PlusOp, AssignOp, Digit(2), BlockClose,
                              CmdElse, BlockOpen, J, PlusOp, AssignOp, I, TimesOp, Digit(2), BlockClose, EndOfLine, CmdIf,
                              I, CmdGreater, Digit(1), Digit(0), K, PlusOp, AssignOp, Digit(1), CmdElse, BlockOpen, CmdIf,
                              I, CmdLess, N5, R, PlusOp, AssignOp, Digit(1), CmdElse, R, MinusOp, AssignOp, Digit(2),
                              BlockClose, EndOfLine, CmdIf, S, CmdGreater, Digit(1), Digit(0), CmdIf, I, ModuloOp, Digit(2),
                              CmdEqual, Digit(0), K, IncreaseOp, EndOfLine, BlockClose})});
    // Two ifs in a row open a switch, and the lines that begin with an equals sign are its cases.
    // Remainder 0 counts S at 6 and 9, remainder 1 gives J two and K one, and remainder 2 adds 9
    // to S at I 5, so S ends at 11. A false if here must not lose the switch's own state.
    cases.push_back({"an if directly inside the case lines of a switch",
                     Program({ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9, BlockOpen, CmdIf, CmdIf, I, ModuloOp,
                              N3, EndOfLine, CmdEqual, Digit(0), CmdIf, I, CmdGreater, N5, S, IncreaseOp, EndOfLine,
                              CmdEqual, Digit(1), CmdIf, I, CmdLess, N5, J, IncreaseOp, CmdElse, K, IncreaseOp, EndOfLine,
                              CmdEqual, Digit(2), CmdIf, I, CmdEqual, N5, BlockOpen, S, PlusOp, AssignOp, N9, BlockClose,
                              EndOfLine, BlockClose})});
    // The step carries out a block's bracket behind an if, the end of the block an if runs once,
    // an else and a block end behind a false if without the dispatch.
    cases.push_back({"an if last in a counted block, nested if blocks and an else read each time",
                     Program({N9, BlockOpen, I, IncreaseOp, EndOfLine, CmdIf, I, ModuloOp, N3, CmdEqual, Digit(0),
                              BlockOpen, CmdIf, I, CmdGreater, N5, BlockOpen, S, IncreaseOp, BlockClose, BlockClose,
                              CmdElse, BlockOpen, T, AssignOp, Num2Str, ParenOpen, I, ParenClose, EndOfLine, J,
                              IncreaseOp, BlockClose, EndOfLine, CmdIf, I, ModuloOp, Digit(2), CmdEqual, Digit(0), K,
                              PlusOp, AssignOp, I, EndOfLine, BlockClose})});
    // The block an if's round begins from its kept form, on either side of the condition, its first
    // word a line end, a text, another if or a block end.
    cases.push_back({"blocks behind true and false ifs beginning with a line end, a text, an if and their end",
                     ProgramBuilder()
                         .add({ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9, BlockOpen, CmdIf, I, ModuloOp,
                               Digit(2), CmdEqual, Digit(0), BlockOpen, EndOfLine, S, IncreaseOp, EndOfLine, BlockClose,
                               CmdElse, BlockOpen, T, AssignOp})
                         .literal("\"x")
                         .add({EndOfLine, BlockClose, EndOfLine, CmdIf, I, CmdGreater, N3, BlockOpen, CmdIf, I, CmdLess,
                               Digit(8), BlockOpen, J, IncreaseOp, BlockClose, BlockClose, EndOfLine, CmdIf, I, CmdLess,
                               N5, BlockOpen, BlockClose, EndOfLine, BlockClose})});
    // The while loop runs three rounds for K 1 and nine for K 3, so the condition's right side
    // changes from one use of the loop to the next. Its block, the else's block and the outer
    // loop's block end one behind the other.
    cases.push_back({"a while loop whose body begins with a text, inside an else",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N3, BlockOpen, CmdIf, K, CmdEqual,
                              Digit(2), S, IncreaseOp, CmdElse, BlockOpen, I, AssignOp, Digit(0), EndOfLine, WhileCycle, I,
                              CmdLess, K, TimesOp, N3, BlockOpen, T, AssignOp, Num2Str, ParenOpen, I, ParenClose, EndOfLine,
                              I, IncreaseOp, BlockClose, BlockClose, EndOfLine, BlockClose})});
    // The statement a true if governs goes straight to its kept assignment.
    cases.push_back({"an element, a real and a faulting value behind true ifs",
                     Program({Arr, CmdEqual, N9, EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9,
                              BlockOpen, CmdIf, I, ModuloOp, Digit(2), CmdEqual, Digit(0), Arr, IndexOpen, I, IndexClose,
                              AssignOp, I, TimesOp, I, EndOfLine, CmdIf, I, CmdGreater, N3, R, PlusOp, AssignOp, I,
                              EndOfLine, CmdIf, I, CmdGreater, Digit(1), S, AssignOp, N9, DivideOp, ParenOpen, N5, MinusOp,
                              I, ParenClose, EndOfLine, J, PlusOp, AssignOp, Arr, IndexOpen, I, IndexClose, BlockClose})});
    // J is the linked variable: 1, 1, 5, 9 and 15 after the five calls, and S adds these up to 31.
    // In calls 3 and 5 both ifs hold, so the second adds to what the first has just stored in the
    // caller's variable.
    cases.push_back({"a helper's linked parameter added to behind an if",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, CmdCallHelper, Digit(3),
                              ParenOpen, Local(1), AssignOp, K, CommaSeparator, Local(2), J, ParenClose, BlockClose,
                              EndOfLine, I, AssignOp, Digit(1), EndOfLine, HelperHeader, Digit(3), EndOfLine, CmdIf,
                              Local(1), ModuloOp, Digit(2), CmdEqual, Digit(1), Local(2), PlusOp, AssignOp, Digit(1),
                              EndOfLine, CmdIf, Local(1), CmdGreater, Digit(2), Local(2), PlusOp, AssignOp, Local(1),
                              EndOfLine, S, PlusOp, AssignOp, Local(2)})});
    cases.push_back({"assignments behind ifs on a switch's case lines and behind a repeated if",
                     Program({Arr, CmdEqual, N3, EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9,
                              BlockOpen, CmdIf, CmdIf, I, ModuloOp, N3, EndOfLine, CmdEqual, Digit(0), CmdIf, I, CmdGreater,
                              Digit(2), S, PlusOp, AssignOp, I, EndOfLine, CmdEqual, Digit(1), CmdIf, I, CmdLess, Digit(8),
                              Arr, IndexOpen, Digit(2), IndexClose, AssignOp, I, EndOfLine, CmdEqual, Digit(2), J, AssignOp,
                              J, PlusOp, Digit(1), EndOfLine, EndOfLine, N3, CmdIf, I, CmdGreater, Digit(4), K, PlusOp,
                              AssignOp, I, EndOfLine, BlockClose})});
    // The line with the break follows the last case line without a blank line between them. Its
    // condition can first hold at I 8, and whether the switch still governs the line is for the
    // reader to decide; the kept run has to come to the same answer.
    cases.push_back({"a switch and a break inside a loop",
                     Program({ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9, BlockOpen, CmdIf, CmdIf, I, EndOfLine,
                              CmdEqual, Digit(1), S, IncreaseOp, EndOfLine, CmdEqual, N3, J, IncreaseOp, EndOfLine,
                              CmdIf, I, CmdGreater, Digit(7), CmdBreak, EndOfLine, BlockClose})});
    // Files written in a loop: a data file of whole numbers, one of reals and a text file, each
    // named by the table statement; the program's folder is empty at the start.
    const auto fileTable = [](ProgramBuilder &p) -> ProgramBuilder & {
        // Each row of the table names one file, and the letter behind the name of a data file sets
        // the kind of its records: L for the whole numbers, R for the reals. The text file has
        // none.
        p.add({MultimediaTable, Files, CommaSeparator, Digit(1), AssignOp}).literal("\"n.bin L");
        p.add({EndOfLine, MultimediaTable, Files, CommaSeparator, Digit(2), AssignOp}).literal("\"t.txt");
        p.add({EndOfLine, MultimediaTable, Files, CommaSeparator, Digit(3), AssignOp}).literal("\"r.bin R");
        // The builder is handed back so that a case can go on adding to it. The last line end
        // closes the third table statement before the program proper.
        return p.add(EndOfLine);
    };
    {
        ProgramBuilder p;
        // The first record of each round's files comes from a value just stored by a kept
        // assignment. Record 3 of the first file is 1 + 4 + 9, or 14, and record 3 of the reals is
        // 1.5; the text file gets the same sums as text.
        fileTable(p).add({ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9, BlockOpen, S, AssignOp, S, PlusOp, I,
                          TimesOp, I, EndOfLine, Files, Digit(1), CommaSeparator, I, AssignOp, S, EndOfLine, R, PlusOp,
                          AssignOp, I, DivideOp, Digit(4), EndOfLine, Files, Digit(3), CommaSeparator, I, AssignOp, R,
                          EndOfLine, Files, Digit(2), CommaSeparator, I, AssignOp, Num2Str, ParenOpen, S, ParenClose,
                          BlockClose});
        cases.push_back({"a kept assignment's value written to data files and a text file at every round", p});
    }
    {
        ProgramBuilder p;
        // Each round reads the record that the round before has written. J is 0, 1, 4 and 11, so
        // the records are 1, 3, 7 and 15, and the test above 9 first holds in round 4. The if on K
        // keeps round 1 from asking for record 0.
        fileTable(p).add({ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(8), BlockOpen, K, AssignOp, I, MinusOp,
                          Digit(1), EndOfLine, CmdIf, K, CmdGreater, Digit(0), BlockOpen, J, AssignOp, J, PlusOp, Files,
                          Digit(1), CommaSeparator, K, EndOfLine, T, AssignOp, Files, Digit(2), CommaSeparator, K,
                          EndOfLine, BlockClose, EndOfLine, Files, Digit(1), CommaSeparator, I, AssignOp, J, PlusOp, I,
                          EndOfLine, Files, Digit(2), CommaSeparator, I, AssignOp, Num2Str, ParenOpen, J, ParenClose,
                          EndOfLine, CmdIf, ParenOpen, Files, Digit(1), CommaSeparator, I, ParenClose, CmdGreater, N9, S,
                          IncreaseOp, EndOfLine, R2, AssignOp, FileLength, Digit(1), BlockClose});
        cases.push_back({"a file written in one round and read back in the next", p});
    }
    {
        ProgramBuilder p;
        // The record number goes 2, 1 and then 0, so the third round writes in front of the first
        // record; where trapping lets the run go on, the numbers become negative.
        fileTable(p).add({ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(6), BlockOpen, K, AssignOp, N3, MinusOp,
                          I, EndOfLine, Files, Digit(1), CommaSeparator, K, AssignOp, I, BlockClose});
        cases.push_back({"a record number that reaches 0 in a later round", p});
    }
    {
        ProgramBuilder p;
        // The digits 1, 9 and 8 make 198, so the file number goes from 199 in round 1 up to 204 in
        // round 6. It is worked out in a variable, which means that the statement itself is the
        // same when its number no longer names a file.
        fileTable(p).add({ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(6), BlockOpen, J, AssignOp, Digit(1),
                          N9, Digit(8), PlusOp, I, EndOfLine, Files, J, CommaSeparator, Digit(1), AssignOp, I, EndOfLine,
                          S, PlusOp, AssignOp, Files, J, BlockClose});
        cases.push_back({"a file number past the last in a later round", p});
    }
    // S is 3, 9, 18, 30, 45 and 63, kept at each round's end and brought back at the start of the
    // next by a load, not by an assignment. No statement here saves under number 2, so the block
    // at I 5 and 6 loads what the program has not kept.
    cases.push_back({"variables kept in a variable file at every round and loaded back in the next",
                     Program({Heap, Digit(1), AssignOp, S, EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator,
                              Digit(6), BlockOpen, Heap, Digit(0), AssignOp, Heap, Digit(1), EndOfLine, S, AssignOp, S,
                              PlusOp, I, TimesOp, N3, EndOfLine, Heap, Digit(1), AssignOp, S, EndOfLine, J, AssignOp, Heap,
                              Digit(1), S, EndOfLine, CmdIf, I, CmdGreater, Digit(4), BlockOpen, Heap, Digit(0), AssignOp,
                              Heap, Digit(2), BlockClose, EndOfLine, BlockClose})});
    // The counts begin anew, so that the check at the end speaks for the programs of this test
    // alone.
    KeptRounds() = {};
    for (const Case &c : cases)
        CompareCodes(c.name, c.program, EveryWay());
    ExpectEveryKindRan();
}

// Ifs, their blocks and elses among the steps a kept assignment or a kept if takes at once, also
// with each kind those steps take off, so that the step loop carries out what they leave to it.
TEST_F(KeptForms_, IfsAmongTheStepsTakenAtOnceGoAsTheGeneralPathGoes)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
    };
    // The same short digits as in the test above; each test has its own list of cases and shares
    // nothing with the others but the round counts.
    const TIconCode N3 = Digit(3), N5 = Digit(5), N9 = Digit(9);
    std::vector<Case> cases;
    // Ifs taken with the steps behind a kept assignment: true and false ones behind line ends, with
    // an assignment, an element, a text and the block's end behind the condition, the last round's
    // end behind a false one.
    cases.push_back({"ifs with true and false conditions behind kept assignments in a counted block",
                     Program({Arr, CmdEqual, N9, EndOfLine, N9, BlockOpen, I, AssignOp, I, PlusOp, Digit(1), EndOfLine,
                              CmdIf, I, ModuloOp, N3, CmdEqual, Digit(0), S, AssignOp, S, PlusOp, I, EndOfLine, CmdIf, I,
                              ModuloOp, Digit(2), CmdEqual, Digit(1), Arr, IndexOpen, I, IndexClose, AssignOp, I, TimesOp,
                              N3, EndOfLine, CmdIf, I, CmdGreater, Digit(6), T, AssignOp, Num2Str, ParenOpen, I,
                              ParenClose, EndOfLine, J, PlusOp, AssignOp, Digit(1), EndOfLine, CmdIf, I, ModuloOp, N5,
                              CmdEqual, Digit(0), K, IncreaseOp, BlockClose, EndOfLine, R, AssignOp, J, EndOfLine, N5,
                              BlockOpen, R, PlusOp, AssignOp, Digit(1), EndOfLine, CmdIf, R, CmdGreater, Digit(1),
                              Digit(2), R, MinusOp, AssignOp, Digit(1), EndOfLine, BlockClose})});
    // The block of an if and that of its else, each run once, inside each kind of loop, the else's
    // pass ending on a line end, on the loop's end and on another if; an if inside an if's block
    // whose pass ends on that block's end.
    cases.push_back({"if blocks with an else inside counted, for and while loops",
                     Program({N5, BlockOpen, I, IncreaseOp, EndOfLine, CmdIf, I, ModuloOp, Digit(2), CmdEqual, Digit(0),
                              BlockOpen, S, IncreaseOp, BlockClose, CmdElse, BlockOpen, J, PlusOp, AssignOp, I,
                              BlockClose, EndOfLine, K, IncreaseOp, BlockClose, EndOfLine, ForCycle, K, AssignOp,
                              Digit(1), CommaSeparator, Digit(6), BlockOpen, CmdIf, K, CmdGreater, N3, BlockOpen, S,
                              PlusOp, AssignOp, K, EndOfLine, CmdIf, K, CmdLess, N5, J, IncreaseOp, BlockClose, CmdElse,
                              BlockOpen, J, MinusOp, AssignOp, Digit(1), BlockClose, BlockClose, EndOfLine, WhileCycle,
                              R, CmdLess, Digit(7), BlockOpen, R, IncreaseOp, EndOfLine, CmdIf, R, CmdGreater, N3,
                              BlockOpen, S, IncreaseOp, BlockClose, CmdElse, BlockOpen, I, IncreaseOp, BlockClose,
                              CmdIf, R, CmdEqual, N5, J, IncreaseOp, EndOfLine, BlockClose})});
    // An if as the one statement of a loop: over an assignment, over a block, and a false one whose
    // pass goes on past the loop's statement to the statement behind it.
    cases.push_back({"an if as the one statement of counted, for and while loops",
                     Program({N5, CmdIf, I, CmdLess, N3, I, IncreaseOp, EndOfLine, ForCycle, K, AssignOp, Digit(1),
                              CommaSeparator, Digit(6), CmdIf, K, ModuloOp, Digit(2), CmdEqual, Digit(0), S, PlusOp,
                              AssignOp, K, EndOfLine, ForCycle, K, AssignOp, Digit(1), CommaSeparator, Digit(6), CmdIf, K,
                              ModuloOp, N3, CmdEqual, Digit(0), BlockOpen, S, PlusOp, AssignOp, K, EndOfLine, J,
                              IncreaseOp, BlockClose, EndOfLine, WhileCycle, I, CmdLess, N9, CmdIf, I, CmdGreater,
                              Digit(0), I, AssignOp, I, PlusOp, Digit(2), EndOfLine, ForCycle, K, AssignOp, Digit(1),
                              CommaSeparator, Digit(4), CmdIf, K, CmdGreater, Digit(2), S, IncreaseOp, EndOfLine, J,
                              IncreaseOp, EndOfLine, R, AssignOp, K})});
    // Rounds of eight and nine steps, so that slices begin on each of them in turn: on the
    // element, the line ends, the assignment, the if, the else's pass and the block's end.
    cases.push_back({"slices that begin on each step of a for loop's block with an element, an if and an else",
                     Program({Arr, CmdEqual, Digit(6), Digit(0), EndOfLine, ForCycle, I, AssignOp, Digit(1),
                              CommaSeparator, Digit(6), Digit(0), BlockOpen, Arr, IndexOpen, I, IndexClose, AssignOp, I,
                              TimesOp, Digit(2), EndOfLine, K, AssignOp, K, PlusOp, I, EndOfLine, CmdIf, I, ModuloOp, N3,
                              CmdEqual, Digit(0), S, IncreaseOp, CmdElse, J, IncreaseOp, EndOfLine, BlockClose})});
    // The first loop faults at I 7, after six true conditions; without trapping the run ends
    // there, so the second loop is for the ways that trap. In it J is 1, 3, 6 and 10, and 10 times
    // the square of 999999999 is the first product above 2^63.
    cases.push_back({"ifs behind kept assignments whose conditions divide by zero and pass 2^63 in a later round",
                     Program({N9, BlockOpen, I, IncreaseOp, EndOfLine, CmdIf, N9, DivideOp, ParenOpen, Digit(7), MinusOp,
                              I, ParenClose, CmdGreater, Digit(1), S, IncreaseOp, EndOfLine, BlockClose, EndOfLine,
                              ForCycle, K, AssignOp, Digit(1), CommaSeparator, N9, BlockOpen, J, AssignOp, J, PlusOp, K,
                              EndOfLine, CmdIf, J, TimesOp, N9, N9, N9, N9, N9, N9, N9, N9, N9, TimesOp, N9, N9, N9, N9,
                              N9, N9, N9, N9, N9, CmdGreater, Digit(0), S, IncreaseOp, EndOfLine, BlockClose})});
    // The eight usual ways and one more for each of six kinds switched off, then one at speed 5
    // with trapping: fifteen ways, or thirty runs for each case.
    std::vector<TRunWay> ways = EveryWay();
    // Steps taken at once depend on several kinds together. With one of them missing, the chain
    // has to stop in front of that step and hand the rest to the step loop in a state it can go on
    // from.
    for (TKeptKind kind : {TKeptKind::If, TKeptKind::IfPass, TKeptKind::IfBlock, TKeptKind::ElsePass,
                           TKeptKind::BlockEnd, TKeptKind::Assignment})
        ways.push_back({10, false, 3, -1, 300, static_cast<int>(kind)});
    ways.push_back({5, true, 3, -1, 300, static_cast<int>(TKeptKind::IfBlock)});
    KeptRounds() = {};
    for (const Case &c : cases)
        CompareCodes(c.name, c.program, ways);
    // Assignments are left out of this list, though they too have a way that switches them off.
    // The kinds named here are the ones whose steps this test is about, and each must have run at
    // least once among the cases.
    for (TKeptKind kind : {TKeptKind::If, TKeptKind::IfPass, TKeptKind::IfBlock, TKeptKind::ElsePass,
                           TKeptKind::BlockEnd})
        EXPECT_GT(KeptRounds()[static_cast<size_t>(kind)], 0u) << "kind " << static_cast<int>(kind);
}

// A straight body is a loop's block of nothing but assignments. Its steps can be taken one behind
// the other, so the cases aim at the places where that chain must break off: a slice's end, a
// fault, an overflow, and an index out of range.
TEST_F(KeptForms_, StraightBlockBodiesGoAsTheGeneralPathGoes)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
    };
    const TIconCode N3 = Digit(3), N5 = Digit(5), N9 = Digit(9);
    std::vector<Case> cases;
    // Rounds of seven steps in slices of thirty: the slices end on each step of the bodies in turn.
    cases.push_back({"slices that end on each step of straight bodies of counted, while and for loops",
                     Program({Arr, CmdEqual, N9, N9, EndOfLine, N9, N9, BlockOpen, I, AssignOp, I, PlusOp, Digit(1),
                              EndOfLine, Arr, IndexOpen, I, IndexClose, AssignOp, I, TimesOp, N3, EndOfLine, S, AssignOp,
                              S, PlusOp, Arr, IndexOpen, I, IndexClose, EndOfLine, BlockClose, EndOfLine, WhileCycle, J,
                              CmdLess, Digit(6), Digit(0), BlockOpen, J, IncreaseOp, EndOfLine, K, AssignOp, K, PlusOp, J,
                              EndOfLine, R, AssignOp, R, PlusOp, K, TimesOp, Digit(2), BlockClose, EndOfLine, ForCycle, I,
                              AssignOp, Digit(1), CommaSeparator, Digit(6), Digit(0), BlockOpen, S, AssignOp, S, PlusOp,
                              I, EndOfLine, J, AssignOp, J, MinusOp, I, EndOfLine, K, PlusOp, AssignOp, Digit(1),
                              BlockClose})});
    cases.push_back({"a value that divides by zero in a later round, behind two steps of a straight body",
                     Program({N9, BlockOpen, I, AssignOp, I, PlusOp, Digit(1), EndOfLine, J, AssignOp, J, PlusOp,
                              Digit(1), EndOfLine, K, AssignOp, N9, DivideOp, ParenOpen, N5, MinusOp, I, ParenClose,
                              EndOfLine, S, AssignOp, S, PlusOp, K, BlockClose})});
    cases.push_back({"a sum that outgrows its whole number in a later round, inside a straight body",
                     ProgramBuilder()
                         .add({N9, BlockOpen, I, AssignOp, I, PlusOp, Digit(1), EndOfLine, J, AssignOp, J, PlusOp})
                         .number(1000000000)
                         .add({EndOfLine, S, AssignOp, S, PlusOp, I, BlockClose})});
    // The element's form declines once the index passes the array's end, and so does a value
    // that reads it, first in the body and behind other steps.
    cases.push_back({"an element written and read past the array's end in a later round, in straight bodies",
                     Program({Arr, CmdEqual, N5, EndOfLine, Digit(7), BlockOpen, I, AssignOp, I, PlusOp, Digit(1),
                              EndOfLine, Arr, IndexOpen, I, IndexClose, AssignOp, I, EndOfLine, S, AssignOp, S, PlusOp,
                              Arr, IndexOpen, I, IndexClose, BlockClose, EndOfLine, J, AssignOp, Digit(1), EndOfLine, N9,
                              BlockOpen, K, AssignOp, K, PlusOp, Arr, IndexOpen, J, IndexClose, EndOfLine, J, AssignOp,
                              J, PlusOp, Digit(1), EndOfLine, BlockClose})});
    // Local 2 starts from nothing at each call and grows by K five times, so a call adds 15 times
    // K to both S and R, and the five calls bring each to 225. The body's locals belong to another
    // block each time, so a form has to find them through the current call.
    cases.push_back({"a straight body of a helper's locals in a counted block",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N5, CmdCallHelper, Digit(1), ParenOpen,
                              Local(1), AssignOp, K, ParenClose, EndOfLine, J, AssignOp, Digit(1), EndOfLine,
                              HelperHeader, Digit(1), EndOfLine, N5, BlockOpen, Local(2), AssignOp, Local(2), PlusOp,
                              Local(1), EndOfLine, S, AssignOp, S, PlusOp, Local(2), EndOfLine, R, PlusOp, AssignOp,
                              Local(2), BlockClose})});
    std::vector<TRunWay> ways = EveryWay();
    // Three ways more, each without one of the kinds a straight body is made of: a plain
    // assignment, an assignment to an element, and the block's end.
    for (TKeptKind kind : {TKeptKind::Assignment, TKeptKind::ElementAssignment, TKeptKind::BlockEnd})
        ways.push_back({10, false, 3, -1, 300, static_cast<int>(kind)});
    for (const Case &c : cases)
        CompareCodes(c.name, c.program, ways);
}

TEST_F(KeptForms_, HelperCallsGoAsTheGeneralPathGoes)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
    };
    const TIconCode N3 = Digit(3), N5 = Digit(5), N9 = Digit(9);
    // The first real and the first text among a helper's locals, each from a family of its own.
    // With them the cases can tell whether a new call finds all kinds of locals unset and not only
    // the whole numbers.
    const TIconCode LocalReal = 207001, LocalText = 210001;
    std::vector<Case> cases;
    // The first call faults at K 5, while its only argument is worked out. The second would fault
    // at K 7, and by then it has already bound local 2 to K: the half-made call must be given up
    // in the same state either way. Only a run that traps errors gets as far as that.
    cases.push_back({"an argument that divides by zero in a later round, alone and after a bound one",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N9, BlockOpen, CmdCallHelper, Digit(1),
                              ParenOpen, Local(1), AssignOp, N9, DivideOp, ParenOpen, N5, MinusOp, K, ParenClose,
                              ParenClose, EndOfLine, CmdCallHelper, Digit(1), ParenOpen, Local(2), AssignOp, K,
                              CommaSeparator, Local(1), AssignOp, N9, DivideOp, ParenOpen, Digit(7), MinusOp, K,
                              ParenClose, ParenClose, BlockClose, EndOfLine, J, AssignOp, Digit(1), EndOfLine,
                              HelperHeader, Digit(1), EndOfLine, S, PlusOp, AssignOp, Local(1), PlusOp, Local(2)})});
    // Each call reads its locals before it sets them: what it reads must be a new block's.
    cases.push_back({"locals read before they are set, in calls one and two levels deep",
                     ProgramBuilder()
                         .add({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, CmdCallHelper, Digit(1),
                               ParenOpen, Local(1), AssignOp, K, ParenClose, BlockClose, EndOfLine, J, AssignOp,
                               Digit(1), EndOfLine, HelperHeader, Digit(1), EndOfLine, S, PlusOp, AssignOp, Local(2),
                               PlusOp, LocalReal, EndOfLine, I, PlusOp, AssignOp, StrLen, ParenOpen, LocalText,
                               ParenClose, EndOfLine, Local(2), AssignOp, Local(1), EndOfLine, LocalReal, AssignOp,
                               Local(1), DivideOp, Digit(2), EndOfLine, LocalText, AssignOp})
                         .literal("\"ab")
                         .add({EndOfLine, CmdCallHelper, Digit(2), EndOfLine, HelperHeader, Digit(2), EndOfLine, R,
                               PlusOp, AssignOp, Local(1), PlusOp, Local(3), EndOfLine, Local(3), AssignOp, N9})});
    // The helper adds its real local before it sets it to three times the parameter. With new
    // locals R ends at 15; a block handed on uncleaned would add 3 more in the second call, 6 in
    // the third, and so on.
    cases.push_back({"a real local read before it is set, beside a whole-number parameter",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, CmdCallHelper, Digit(2),
                              ParenOpen, Local(1), AssignOp, K, ParenClose, BlockClose, EndOfLine, J, AssignOp, Digit(1),
                              EndOfLine, HelperHeader, Digit(2), EndOfLine, R, PlusOp, AssignOp, LocalReal, PlusOp,
                              Local(1), EndOfLine, LocalReal, AssignOp, Local(1), TimesOp, N3})});
    // The parameter the only other local the helper sets: what the call empties is the text alone.
    cases.push_back({"a text local read before it is set, beside the parameter alone",
                     ProgramBuilder()
                         .add({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, CmdCallHelper, Digit(1),
                               ParenOpen, Local(1), AssignOp, K, ParenClose, BlockClose, EndOfLine, J, AssignOp,
                               Digit(1), EndOfLine, HelperHeader, Digit(1), EndOfLine, I, PlusOp, AssignOp, StrLen,
                               ParenOpen, LocalText, ParenClose, EndOfLine, S, PlusOp, AssignOp, Local(1), EndOfLine,
                               LocalText, AssignOp})
                         .literal("\"ab")});
    // The first call gives one argument behind a comma and has a local 2 of its own, so raising it
    // leaves J alone. The second links local 2 to J and raises it once a round, to 5. The same
    // helper line must therefore find its target anew for each call. S adds K + 3 and K, 45 in
    // all.
    cases.push_back({"arguments without brackets, a linked one and a text",
                     ProgramBuilder()
                         .add({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, CmdCallHelper, Digit(3),
                               CommaSeparator, Local(1), AssignOp, K, PlusOp, N3, EndOfLine, CmdCallHelper, Digit(3),
                               ParenOpen, Local(1), AssignOp, K, CommaSeparator, Local(2), J, CommaSeparator, LocalText,
                               AssignOp})
                         .literal("\"xy")
                         .add({ParenClose, BlockClose, EndOfLine, I, AssignOp, Digit(1), EndOfLine, HelperHeader,
                               Digit(3), EndOfLine, S, PlusOp, AssignOp, Local(1), EndOfLine, Local(2), IncreaseOp,
                               EndOfLine, R, PlusOp, AssignOp, StrLen, ParenOpen, LocalText, ParenClose})});
    // 20 levels, then 40 and 60, then 80: past the nesting helpers called for a value may reach.
    cases.push_back({"recursion through a value call refused for its depth in a later round",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, S, PlusOp, AssignOp,
                              HelperResultInteger, Digit(2), ParenOpen, Local(1), AssignOp, K, TimesOp, Digit(2),
                              Digit(0), ParenClose, BlockClose, EndOfLine, J, AssignOp, Digit(1), EndOfLine, HelperHeader,
                              Digit(2), EndOfLine, CmdIf, Local(1), CmdLess, Digit(1), HelperResultInteger, AssignOp,
                              Digit(0), EndOfLine, CmdIf, Local(1), CmdGreater, Digit(0), HelperResultInteger, AssignOp,
                              Digit(1), PlusOp, HelperResultInteger, Digit(2), ParenOpen, Local(1), AssignOp, Local(1),
                              MinusOp, Digit(1), ParenClose, EndOfLine})});
    // Helper 4 does not exist. The call to it stands behind an if that first holds at K 4, when S
    // is 10, so the failing call is looked up for the first time in the middle of a loop whose
    // other statements are already kept.
    cases.push_back({"a call whose label no helper has, in a later round",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, CmdCallHelper, Digit(1),
                              ParenOpen, Local(1), AssignOp, K, ParenClose, EndOfLine, CmdIf, K, CmdGreater, N3,
                              CmdCallHelper, Digit(4), BlockClose, EndOfLine, J, AssignOp, Digit(1), EndOfLine,
                              HelperHeader, Digit(1), EndOfLine, S, PlusOp, AssignOp, Local(1)})});
    // The first argument stored before the second turns out too large for its whole-number local.
    cases.push_back({"a second argument too large for its local after a first that fits, in a later round",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, CmdCallHelper, Digit(1),
                              ParenOpen, Local(1), AssignOp, K, CommaSeparator, Local(2), AssignOp, K, TimesOp, Digit(1),
                              Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0),
                              ParenClose, BlockClose, EndOfLine, J, AssignOp, Digit(1), EndOfLine, HelperHeader,
                              Digit(1), EndOfLine, S, PlusOp, AssignOp, Local(1), EndOfLine, R, PlusOp, AssignOp,
                              Local(2)})});
    // Arguments of one operand each (a number, whole-number and real globals, the caller's own
    // locals), locals of every kind left behind for the next call, and one call without arguments.
    cases.push_back({"arguments of one operand each, from globals and from the caller's locals",
                     ProgramBuilder()
                         .add({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, R, AssignOp, K, DivideOp,
                               Digit(4), EndOfLine, CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, N9,
                               CommaSeparator, Local(2), AssignOp, K, CommaSeparator, LocalReal, AssignOp, R, ParenClose,
                               EndOfLine, CmdCallHelper, Digit(3), BlockClose, EndOfLine, J, AssignOp, Digit(1),
                               EndOfLine, HelperHeader, Digit(1), EndOfLine, CmdCallHelper, Digit(2), ParenOpen,
                               Local(3), AssignOp, Local(2), CommaSeparator, 207002, AssignOp, LocalReal, CommaSeparator,
                               Local(1), AssignOp, Local(1), ParenClose, EndOfLine, Local(4), AssignOp, Local(3),
                               EndOfLine, HelperHeader, Digit(2), EndOfLine, S, PlusOp, AssignOp, Local(1), PlusOp,
                               Local(2), PlusOp, Local(3), PlusOp, Local(4), EndOfLine, R2, PlusOp, AssignOp, 207002,
                               PlusOp, LocalReal, EndOfLine, Local(4), AssignOp, Local(3), EndOfLine, LocalReal,
                               AssignOp, 207002, EndOfLine, LocalText, AssignOp})
                         .literal("\"ab")
                         .add({EndOfLine, HelperHeader, Digit(3), EndOfLine, S, PlusOp, AssignOp, Local(1), PlusOp,
                               Local(4), EndOfLine, I, PlusOp, AssignOp, StrLen, ParenOpen, LocalText, ParenClose,
                               EndOfLine, Local(1), AssignOp, K})});
    // The reader stands on words it reads in full behind the arguments and at the helper's first.
    cases.push_back({"a text statement behind a call's brackets and at its helper's first word",
                     ProgramBuilder()
                         .add({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, CmdCallHelper, Digit(5),
                               ParenOpen, Local(1), AssignOp, K, ParenClose, T, PlusOp, AssignOp})
                         .literal("\"a")
                         .add({BlockClose, EndOfLine, J, AssignOp, Digit(1), EndOfLine, HelperHeader, Digit(5), T,
                               PlusOp, AssignOp})
                         .literal("\"b")
                         .add({EndOfLine, S, PlusOp, AssignOp, Local(1)})});
    // Rounds of seven steps, and of eight in the while loop: the returns, the block ends behind
    // them and the heads fall on every place of a slice, its last among them.
    cases.push_back({"a call as the one statement of for and while loops and of a counted repeat",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, Digit(4), Digit(0), CmdCallHelper,
                              Digit(1), ParenOpen, Local(1), AssignOp, K, ParenClose, EndOfLine, WhileCycle, I, CmdLess,
                              Digit(3), Digit(1), CmdCallHelper, Digit(2), EndOfLine, Digit(3), Digit(3), CmdCallHelper,
                              Digit(1), ParenOpen, Local(1), AssignOp, I, ParenClose, EndOfLine, J, AssignOp, Digit(1),
                              EndOfLine, HelperHeader, Digit(1), S, PlusOp, AssignOp, Local(1), EndOfLine, R, PlusOp,
                              AssignOp, Digit(1), EndOfLine, HelperHeader, Digit(2), EndOfLine, I, IncreaseOp, EndOfLine,
                              S, PlusOp, AssignOp, I})});
    // Here the return from the helper lands directly on the end of the loop's block. R counts the
    // calls, 40, 31 and 9, which is 80. J gets its value only after the last loop, so the nine
    // calls of the repeat pass 0 and add nothing to S.
    cases.push_back({"calls ending the blocks of for and while loops and of a counted repeat",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, Digit(4), Digit(0), BlockOpen,
                              CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, K, ParenClose, BlockClose,
                              EndOfLine, WhileCycle, I, CmdLess, Digit(3), Digit(1), BlockOpen, I, IncreaseOp, EndOfLine,
                              CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, I, PlusOp, Digit(0), ParenClose,
                              BlockClose, EndOfLine, N9, BlockOpen, CmdCallHelper, Digit(1), ParenOpen, Local(1),
                              AssignOp, J, ParenClose, BlockClose, EndOfLine, J, AssignOp, Digit(1), EndOfLine,
                              HelperHeader, Digit(1), S, PlusOp, AssignOp, Local(1), EndOfLine, R, PlusOp, AssignOp,
                              Digit(1)})});
    // The helper's own locals are set after the parameters; the next call must find them unset.
    cases.push_back({"arguments of two and three operands, the helper's own locals read before they are set",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, Digit(3), Digit(0), BlockOpen,
                              CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, K, PlusOp, Digit(0),
                              CommaSeparator, Local(2), AssignOp, K, TimesOp, N3, MinusOp, Digit(1), CommaSeparator,
                              LocalReal, AssignOp, K, DivideOp, Digit(4), ParenClose, BlockClose, EndOfLine, J,
                              AssignOp, Digit(1), EndOfLine, HelperHeader, Digit(1), EndOfLine, S, PlusOp, AssignOp,
                              Local(4), PlusOp, Local(70), EndOfLine, Local(4), AssignOp, Local(1), EndOfLine, S, PlusOp,
                              AssignOp, Local(4), PlusOp, Local(2), EndOfLine, Local(70), AssignOp, Local(2), EndOfLine,
                              207002, AssignOp, LocalReal, TimesOp, N5, EndOfLine, R, PlusOp, AssignOp, 207002})});
    // The fault at K 5 comes inside the helper, with a call frame open and the loop waiting for
    // the return. The call is the loop's whole body, so the step behind the return would go
    // straight back to the head.
    cases.push_back({"a helper's body that divides by zero in a later round, called as a loop's one statement",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N9, CmdCallHelper, Digit(1), ParenOpen,
                              Local(1), AssignOp, K, ParenClose, EndOfLine, J, AssignOp, Digit(1), EndOfLine,
                              HelperHeader, Digit(1), EndOfLine, S, PlusOp, AssignOp, N9, DivideOp, ParenOpen, N5,
                              MinusOp, Local(1), ParenClose})});
    // The same fault as in the case before, but the call stands in a block, so its return would
    // land on the block's end. The two cases take different steps behind the return and have to
    // leave the same kind of state when the helper fails.
    cases.push_back({"a helper's body that divides by zero in a later round, called at a block's end",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N9, BlockOpen, CmdCallHelper, Digit(1),
                              ParenOpen, Local(1), AssignOp, K, ParenClose, BlockClose, EndOfLine, J, AssignOp,
                              Digit(1), EndOfLine, HelperHeader, Digit(1), EndOfLine, S, PlusOp, AssignOp, N9,
                              DivideOp, ParenOpen, N5, MinusOp, Local(1), ParenClose})});
    // The helper's lines taken at once behind the call: the fault comes after the first line's store.
    cases.push_back({"a helper of three lines whose second divides by zero in a later round",
                     Program({ForCycle, K, AssignOp, Digit(1), CommaSeparator, N9, BlockOpen, CmdCallHelper, Digit(1),
                              ParenOpen, Local(1), AssignOp, K, ParenClose, BlockClose, EndOfLine, N5, CmdCallHelper,
                              Digit(1), ParenOpen, Local(1), AssignOp, Digit(1), ParenClose, EndOfLine, J, AssignOp,
                              Digit(1), EndOfLine, HelperHeader, Digit(1), EndOfLine, Local(2), AssignOp, Local(1),
                              PlusOp, K, EndOfLine, S, PlusOp, AssignOp, N9, DivideOp, ParenOpen, Digit(7), MinusOp,
                              Local(1), ParenClose, EndOfLine, R, PlusOp, AssignOp, Local(2)})});
    // The helper's last line ends the program: the reader stands past the last word behind it,
    // through every slice's end, whether its return lands on a line end or on a block end.
    cases.push_back({"a helper whose last line ends the program, returning onto a line end and a block end",
                     Program({N5, BlockOpen, CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, J, ParenClose,
                              EndOfLine, J, IncreaseOp, EndOfLine, CmdCallHelper, Digit(1), ParenOpen, Local(1),
                              AssignOp, K, ParenClose, BlockClose, EndOfLine, I, AssignOp, Digit(1), EndOfLine,
                              HelperHeader, Digit(1), EndOfLine, K, PlusOp, AssignOp, Local(1), EndOfLine, R, AssignOp,
                              R, PlusOp, Local(1), DivideOp, Digit(4)})});
    // The usual eight ways, to which two with the parameters' forms switched off are added, one of
    // them slower and with trapping.
    std::vector<TRunWay> ways = EveryWay();
    // The calls kept while their parameters' own forms are off: the binding goes the general way.
    ways.push_back({10, false, 3, -1, 300, static_cast<int>(TKeptKind::Parameter)});
    ways.push_back({5, true, 3, -1, 300, static_cast<int>(TKeptKind::Parameter)});
    KeptRounds() = {};
    for (const Case &c : cases)
        CompareCodes(c.name, c.program, ways);
    // Both kinds are asked for by name: with the calls going the general way, the comparisons
    // above would succeed without having tested a single kept call.
    EXPECT_GT(KeptRounds()[static_cast<size_t>(TKeptKind::HelperCall)], 0u);
    EXPECT_GT(KeptRounds()[static_cast<size_t>(TKeptKind::Parameter)], 0u);
}

// Follows one table through its life: filled by the first slice, emptied by the error handler and
// replaced at the run's end. It starts the run without setting the switches, so it also relies on
// the forms being on from the start.
TEST_F(KeptForms_, TheFormsAreDroppedWhenAnErrorRestoresTheProgramAndFreedWithTheRun)
{
    const TIconCode N9 = Digit(9);
    // Kept in the first rounds; the division by zero of a later round ends the run.
    const ProgramBuilder program = Program({ForCycle, I, AssignOp, Digit(1), CommaSeparator, N9, N9, BlockOpen, CmdIf,
                                            I, CmdGreater, Digit(2), S, IncreaseOp, EndOfLine, J, AssignOp, N9, DivideOp,
                                            ParenOpen, Digit(5), Digit(0), MinusOp, I, ParenClose, BlockClose});
    TCountingRandom random;
    TRunHarness h;
    h.start(program);
    // The address is kept to show that the error empties the table the run already has and does
    // not put another in its place.
    const TKeptForms *run = &KeptForms();
    // One slice is enough for the loop's first rounds, in which the if and the assignment are read
    // and kept. The division fails only at I 50, so the run has to be still going here.
    h.slice();
    ASSERT_TRUE(h.running());
    // All three are looked at because they are emptied together later: the forms themselves, by
    // kind, and the index that leads from a place in the program to its form.
    EXPECT_FALSE(KeptForms().assignments.empty());
    EXPECT_FALSE(KeptForms().ifs.empty());
    EXPECT_FALSE(KeptForms().at.empty());
    // A generous number of slices for the rest of the 50 rounds. The check behind it makes sure
    // that the run has stopped, and the error's text that it stopped because of the fault.
    h.run(100);
    ASSERT_FALSE(h.running());
    EXPECT_NE(h.errorText(), "");
    // The error handler restored the program: nothing kept stands for its words.
    EXPECT_EQ(&KeptForms(), run);
    EXPECT_TRUE(KeptForms().at.empty());
    EXPECT_TRUE(KeptForms().assignments.empty());
    EXPECT_TRUE(KeptForms().ifs.empty());
    // The restore keeps the rounds counted: only a new table has none.
    const auto counted = KeptForms().rounds;
    // Makes the check after finish worth something: if no round had been counted, an old table and
    // a new one would look the same there.
    EXPECT_NE(counted, decltype(counted){});
    // From here on the table asked for is no longer the one looked at above, so the address taken
    // earlier must not be used any more.
    h.finish();
    // The run's own table went with the run's state. Its address may be the new one's (the
    // allocator may give the same block again), so the table is told by what it counted.
    EXPECT_EQ(KeptForms().rounds, decltype(counted){});
    EXPECT_TRUE(KeptForms().at.empty());
}

TEST_F(KeptForms_, TheSpeedWorkloadsInSmallGoAsTheGeneralPathGoes)
{
    const TIconCode N3 = Digit(3), N7 = Digit(7);
    // Small loops with counted repeats, for and while loops, helper calls and arrays, where most
    // steps can come from kept forms. S is 178 at the end of the first. The nested loops find 28
    // products out of 64 that divide by 3, the helper adds 1 to 40 to give 820, and the last sums
    // the squares of 1 to 30 three times, to 28365.
    const std::vector<std::pair<const char *, std::vector<TIconCode>>> shapes = {
        {"w1", {Digit(6), Digit(0), BlockOpen, I, AssignOp, I, PlusOp, Digit(1), EndOfLine, S, AssignOp, S, PlusOp, I,
                ModuloOp, N7, BlockClose}},
        {"w1 with a real taken from",
         {ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(6), Digit(0), BlockOpen, R, MinusOp, AssignOp, I,
          ModuloOp, N7, BlockClose}},
        {"w2",
         {ForCycle, J, AssignOp, Digit(1), CommaSeparator, Digit(8), BlockOpen, ForCycle, K, AssignOp, Digit(1),
          CommaSeparator, Digit(8), BlockOpen, CmdIf, ParenOpen, J, TimesOp, K, ParenClose, ModuloOp, N3, CmdEqual,
          Digit(0), S, PlusOp, AssignOp, Digit(1), EndOfLine, BlockClose, BlockClose}},
        {"w2 with while loops and a real counter",
         {WhileCycle, J, CmdLess, Digit(8), BlockOpen, J, IncreaseOp, EndOfLine, K, AssignOp, Digit(0), EndOfLine,
          WhileCycle, K, CmdLess, Digit(8), BlockOpen, K, IncreaseOp, EndOfLine, CmdIf, ParenOpen, J, TimesOp, K,
          ParenClose, ModuloOp, N3, CmdEqual, Digit(0), R, AssignOp, R, PlusOp, Digit(1), EndOfLine, BlockClose,
          BlockClose}},
        {"w2 with an else",
         {ForCycle, J, AssignOp, Digit(1), CommaSeparator, Digit(8), BlockOpen, ForCycle, K, AssignOp, Digit(1),
          CommaSeparator, Digit(8), BlockOpen, CmdIf, ParenOpen, J, TimesOp, K, ParenClose, ModuloOp, N3, CmdEqual,
          Digit(0), BlockOpen, S, IncreaseOp, BlockClose, CmdElse, BlockOpen, I, PlusOp, AssignOp, Digit(1), BlockClose,
          EndOfLine, BlockClose, BlockClose}},
        {"w3",
         {Digit(4), Digit(0), BlockOpen, K, AssignOp, K, PlusOp, Digit(1), EndOfLine, CmdCallHelper, Digit(1), ParenOpen,
          Local(1), AssignOp, K, ParenClose, BlockClose, EndOfLine, J, AssignOp, R, EndOfLine, HelperHeader, Digit(1),
          EndOfLine, R, AssignOp, R, PlusOp, Local(1)}},
        {"w3 with a for loop and a compound assignment",
         {ForCycle, K, AssignOp, Digit(1), CommaSeparator, Digit(4), Digit(0), CmdCallHelper, Digit(1), ParenOpen,
          Local(1), AssignOp, K, ParenClose, EndOfLine, J, AssignOp, R, EndOfLine, HelperHeader, Digit(1), EndOfLine, R,
          PlusOp, AssignOp, Local(1)}},
        {"w5",
         {Arr, CmdEqual, Digit(3), Digit(0), EndOfLine, I, AssignOp, Digit(0), EndOfLine, Digit(3), Digit(0), BlockOpen,
          I, AssignOp, I, PlusOp, Digit(1), EndOfLine, Arr, IndexOpen, I, IndexClose, AssignOp, I, TimesOp, I, BlockClose,
          EndOfLine, N3, BlockOpen, I, AssignOp, Digit(0), EndOfLine, Digit(3), Digit(0), BlockOpen, I, AssignOp, I, PlusOp,
          Digit(1), EndOfLine, R, AssignOp, R, PlusOp, Arr, IndexOpen, I, IndexClose, BlockClose, BlockClose}},
    };
    // Counted from zero once more, since the check below asks that these few programs reach every
    // kind without help from the cases above.
    KeptRounds() = {};
    for (const auto &[name, codes] : shapes)
        CompareCodes(name, Program(codes), EveryWay());
    ExpectEveryKindRan();
}

// Damaged programs lead the reader through words that form no proper statement, so a form must be
// refused or must fail exactly where the reader does. Each file is loaded afresh for every run.
TEST_F(KeptForms_, TheDamagedProgramsOfTheTestsGoAsTheGeneralPathGoes)
{
    const QDir fixtures(QStringLiteral(TAMRIE_SOURCE_DIR "/tests/data/reliability"));
    const QStringList files = fixtures.entryList({QStringLiteral("*.TPR")}, QDir::Files, QDir::Name);
    // An empty list would let the loop pass without a single comparison, for instance if the
    // folder had moved.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QFile file(fixtures.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The length is given along with the bytes, so a zero byte inside a program does not cut
        // it short.
        const std::string content(bytes.constData(), static_cast<size_t>(bytes.size()));
        // A fixed date goes in with the bytes, so the loaded document does not depend on the day
        // the test is run.
        const QDateTime date = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
        // A program's data file, where it has one, is D.DAT beside it.
        const QString data = fixtures.filePath(name.chopped(4) + QStringLiteral(".D.DAT"));
        Compare(name.toStdString(),
                [&] {
                    Document().ResourceTable.clear();
                    LoadProgramBytes(content, date);
                    // The folder is asked for inside the function, when Compare has already set it
                    // and RunSlices has emptied it; a path worked out earlier would name another
                    // folder.
                    const QString copy = ToQString(Document().ProgramFolder) + QStringLiteral("D.DAT");
                    // The copy takes on the fixture's permissions, and a source tree may be
                    // read-only, so the copy is then made writable for the program. Each run gets
                    // a new copy and never sees what the run before wrote.
                    if (QFile::exists(data) && QFile::copy(data, copy))
                        QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                },
                {{10, false, 3, -1, 200}, {10, true, 3, -1, 200}, {5, false, 3, -1, 120}});
    }
}

TEST_F(KeptForms_, RandomProgramsGoAsTheGeneralPathGoes)
{
    // The seed is fixed, so round 17 is the same program each time the test is run and a failure
    // can be repeated by its number.
    test::TProgramMaker maker(54054054, test::WordPool());
    for (int round = 0; round < 80; ++round) {
        const ProgramBuilder program =
            ProgramBuilder().add(maker.program(), test::LiteralMarker, test::LiteralMarkerText);
        // The files belong to this round's program. They are made once and installed for every
        // run, so both ways start from the same bytes.
        const test::TFileSetup files = maker.fileSetup();
        // Trapping is on in every odd round and speed 5 is used in every fourth, from round 3 on.
        // Those rounds are odd, so speed 5 always comes with trapping here: of the 80 rounds 40
        // trap, 20 of them at speed 5.
        std::vector<TRunWay> ways = {{round % 4 == 3 ? 5 : 10, round % 2 == 1, 3, -1, 120}};
        // Some also stopped by Esc, with the files as the stop leaves them.
        if (round % 8 == 5)
            ways.push_back({10, false, 3, 7, 120});
        Compare("random program " + std::to_string(round),
                [&] {
                    Document().ResourceTable.clear();
                    // The files are put in place after the table is cleared, as their names go
                    // into it, and before the program, which is how a run would find them.
                    files.install(Document().ResourceTable, ToQString(Document().ProgramFolder));
                    program.install();
                },
                ways);
    }
}

} // namespace
} // namespace tamrie
