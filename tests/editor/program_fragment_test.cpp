// The program clipboard's byte format, its reader's checks, the mapping of names onto the
// target program's slots, and the Edit commands that use it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/text_table.h"
#include "editor/edit_commands.h"
#include "editor/program_clipboard.h"
#include "editor/program_edit.h"
#include "editor/program_fragment.h"
#include "platform/host.h"
#include "support/editor_fixture.h"
#include "support/scripted_host.h"

using namespace tamrie;

namespace {

constexpr TIconCode A = CmdStep, B = CmdLeft, E = EndOfLine;
constexpr TIconCode Var = 203040;   // global integer variable 40
constexpr TIconCode Const = 202010; // integer constant 10

using Bytes = std::vector<uint8_t>;

// Writes four bytes, lowest first, whatever the host's own byte order: 1000 becomes E8 03 00 00.
// The cast to unsigned keeps the shift well defined for the negative counts and codes of the
// damaged images.
void Int(Bytes &b, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
void Str(Bytes &b, const std::string &s)
{
    b.push_back(static_cast<uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}

struct ProgramFragmentTest : test::EditorFixture {
    TTextTable &texts() { return CurrentTextTable(); }
    // A code is its kind times 1000 plus its item: 203040 is entry 40 of kind 203. The reference
    // lets a test write the slot as well as read it.
    ShortString &name(TIconCode code) { return Document().IconNames.entry(code / 1000, code % 1000).text; }
    void putOnClipboard(const Bytes &block)
    {
        auto *data = new QMimeData;
        data->setData(ProgramClipboardMimeType(), QByteArray(reinterpret_cast<const char *>(block.data()),
                                                             static_cast<qsizetype>(block.size())));
        // The clipboard takes ownership of data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
    }
};

TEST_F(ProgramFragmentTest, TheImageIsByteExact_AndReadsBackAsWritten)
{
    name(Var) = ShortString("x=5");
    program(ProgramBuilder().add({Var, AssignOp, Var}).comment("hej").literal("\"ab").add(E));
    const std::vector<TIconCode> c = cells();
    // Both ends are included: cells 0 to 4 go in, and the line end at 5 stays out.
    const Bytes image = BuildFragment(0, 4);

    Bytes expected;
    // The image is the number of codes, the codes, then an entry of code and name for each cell
    // that has a name or text, closed by a zero code. AssignOp has no name and so no entry.
    Int(expected, 5);
    for (int i = 0; i < 5; ++i)
        Int(expected, c[static_cast<size_t>(i)]);
    Int(expected, Var), Str(expected, "x=5");
    Int(expected, Var), Str(expected, "x=5"); // the same variable twice: its entry twice
    Int(expected, c[3]), Str(expected, "hej");
    Int(expected, c[4]), Str(expected, "\"ab");
    Int(expected, 0);
    EXPECT_EQ(image, expected);
    // An entry with a three-byte name takes 4 + 1 + 3 = 8 bytes, so the whole is 4 + 20 + 16 + 8 +
    // 8 + 4 = 60.
    EXPECT_EQ(image.size(), 4u + 4 * 5 + (5 + 3) * 2 + (5 + 3) + (5 + 3) + 4);

    const Bytes block = ClipboardBlockOf(image);
    ASSERT_EQ(block.size(), image.size() + 2);
    // The block puts a two-byte size in front, low byte first, which does not count itself: 60
    // gives 3C 00.
    EXPECT_EQ(block[0] | (block[1] << 8), static_cast<int>(image.size()));
    TProgramFragment f;
    ASSERT_TRUE(ParseClipboardBlock(block, f));
    EXPECT_EQ(f.Codes, std::vector<TIconCode>(c.begin(), c.begin() + 5));
    ASSERT_EQ(f.Entries.size(), 4u);
    EXPECT_EQ(f.Entries[2].Name, ShortString("hej"));
}

TEST_F(ProgramFragmentTest, DamagedOrForeignBlocks_AreRefused)
{
    // Two codes and one entry, 24 bytes in all; the truncated cases below are cut from its end.
    Bytes good;
    Int(good, 2), Int(good, A), Int(good, Var), Int(good, Var), Str(good, "x=1"), Int(good, 0);
    struct Case {
        const char *name;
        Bytes image;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"three bytes", {1, 0, 0}});
    {
        Bytes b;
        // The count promises 4000 bytes of codes and eight follow, so it has to be checked against
        // the size before codes are read by it.
        Int(b, 1000);
        Int(b, A), Int(b, 0);
        cases.push_back({"more codes than bytes", b});
    }
    {
        Bytes b;
        Int(b, -1), Int(b, 0);
        cases.push_back({"negative count", b});
    }
    {
        Bytes b;
        Int(b, MaxProgramWords + 1);
        cases.push_back({"count over the program's limit", b});
    }
    cases.push_back({"no terminator", Bytes(good.begin(), good.end() - 4)});
    // Six bytes off removes the terminator and the last two letters of x=1: the length byte
    // promises three bytes and one is left.
    cases.push_back({"a name cut short", Bytes(good.begin(), good.end() - 6)});
    {
        Bytes b;
        Int(b, 1), Int(b, -5), Int(b, 0);
        cases.push_back({"a code no program holds", b});
    }
    for (const Case &c : cases) {
        TProgramFragment f;
        // Starts with a code in place, so the check below shows that a refusal also empties the
        // result.
        f.Codes = {A};
        EXPECT_FALSE(ParseFragment(c.image, f)) << c.name;
        EXPECT_TRUE(f.Codes.empty()) << c.name;
    }
    TProgramFragment f;
    EXPECT_TRUE(ParseFragment(good, f));
    EXPECT_FALSE(ParseClipboardBlock(Bytes{0, 0, 1, 2}, f)) << "a zero size word";
}

TEST_F(ProgramFragmentTest, ADamagedClipboardBlock_IsRefusedWithAMessage_AndChangesNothing)
{
    program({A, E, B});
    // The size word says 20 but five bytes follow: a count of 7 and the first byte of a code.
    putOnClipboard(Bytes{20, 0, 7, 0, 0, 0, 1});
    test::ScriptedHost host;
    TScopedHost hostInstalled(host);
    host.answer(TMsgAnswer::Ok);
    EXPECT_EQ(ReadProgramClipboard(1, false), 0);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, E, B}));
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].message.Caption, QStringLiteral("Schowek"));
}

TEST_F(ProgramFragmentTest, PastingIntoTheSameProgram_MapsEveryIconToItself)
{
    name(Var) = ShortString("x=5");
    name(Const) = ShortString("dziesięć=10");
    program({Var, Const, E});
    const Bytes block = ClipboardBlockOf(BuildFragment(0, 1));
    TProgramFragment f;
    ASSERT_TRUE(ParseClipboardBlock(block, f));
    TPasteRefusal refusal;
    // Three cells for a block of two: pasting on a new line puts a line end in front.
    EXPECT_EQ(PasteFragment(f, 3, true, refusal), 3);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{Var, Const, E, E, Var, Const}));
}

TEST_F(ProgramFragmentTest, NamesOfAnotherProgram_FindTheirSlot)
{
    // Slot 40 holds another name here: the pasted "y" takes the first free slot of its kind,
    // for both its uses.
    name(Var) = ShortString("inna=1");
    program({A});
    TProgramFragment f;
    f.Codes = {Var, AssignOp, Var};
    f.Entries = {{Var, ShortString("y=2")}, {Var, ShortString("y=2")}};
    TPasteRefusal refusal;
    ASSERT_EQ(PasteFragment(f, 1, false, refusal), 3);
    const TIconCode mapped = cells()[1];
    // The slot changes but the kind stays 203. Both uses must get the same slot, or the pasted
    // statement would assign between two different variables.
    EXPECT_NE(mapped, Var);
    EXPECT_EQ(mapped / 1000, 203);
    EXPECT_EQ(cells()[3], mapped);
    EXPECT_EQ(name(mapped), ShortString("y=2"));
}

TEST_F(ProgramFragmentTest, TheSameNewNameTwice_NeedsOneFreeSlot)
{
    // Every integer-constant slot but one is taken.
    for (int item = 1; item <= 105; ++item)
        if (item != 50)
            Document().IconNames.entry(202, item).text = ShortString("c" + std::to_string(item) + "=" + std::to_string(item));
    program({A});
    TProgramFragment f;
    f.Codes = {Const, PlusOp, Const};
    f.Entries = {{Const, ShortString("nowa=7")}, {Const, ShortString("nowa=7")}};
    // Slot 50 is the free one. The check has to count different names, not entries, as the two
    // entries here need one slot.
    EXPECT_TRUE(FragmentFitsProgram(f));
    // Two different new names do not fit the one slot: the block is refused whole.
    f.Entries[1] = {202011, ShortString("druga=8")};
    f.Codes[2] = 202011;
    EXPECT_FALSE(FragmentFitsProgram(f));
    TPasteRefusal refusal;
    // The refusal comes before any cell is inserted, so the program still holds its one cell.
    EXPECT_EQ(PasteFragment(f, 0, false, refusal), 0);
    EXPECT_EQ(refusal, TPasteRefusal::NoRoomForNames);
    EXPECT_EQ(cells(), std::vector<TIconCode>{A});
}

TEST_F(ProgramFragmentTest, PastedCommentsAreNewElements_AndAHelperBlockGetsNoBreak)
{
    program(ProgramBuilder().add(HelperHeader).comment("pomocnik").add(E));
    const Bytes block = ClipboardBlockOf(BuildFragment(0, 2));
    TProgramFragment f;
    ASSERT_TRUE(ParseClipboardBlock(block, f));
    TPasteRefusal refusal;
    // Three and not four: a block that starts with a helper header gets no line end in front
    // although one is asked for.
    EXPECT_EQ(PasteFragment(f, 3, true, refusal), 3);
    ASSERT_EQ(cells().size(), 6u);
    EXPECT_EQ(cells()[3], HelperHeader);
    EXPECT_NE(cells()[4], cells()[1]);
    // Changing the pasted comment must not reach the first one; with the code copied as it stands,
    // both cells would share one text.
    TextTableEntry(TextKeyOf(cells()[4])).text = ShortString("zmieniony");
    EXPECT_EQ(TextTableEntry(TextKeyOf(cells()[1])).text, ShortString("pomocnik"));
}

TEST_F(ProgramFragmentTest, CopyThenPasteHere_AndCutDeletesAfterTheCopy)
{
    program({A, B, E, A});
    select(0, 2);
    ASSERT_TRUE(CopySelectedBlock());
    EXPECT_TRUE(ProgramClipboardHasBlock());
    ProgramViewControl().InsertPosition = 4;
    ProgramViewControl().InsertOnNewLine = true;
    ASSERT_TRUE(PasteBlockHere());
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, E, A, E, A, B}));
    // The selection covers the pasted A and B at 5 and 6, not the line end added at 4. One undo
    // then takes away all three cells.
    EXPECT_EQ(selection(), std::make_pair(5, 7));
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, E, A}));

    select(2, 4);
    ASSERT_TRUE(CutSelectedBlock());
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B}));
    ProgramViewControl().InsertPosition = 0;
    ProgramViewControl().InsertOnNewLine = false;
    ASSERT_TRUE(PasteBlockHere());
    // E and A come back from the clipboard, so the cut stored them before deleting.
    EXPECT_EQ(cells(), (std::vector<TIconCode>{E, A, A, B}));
}

TEST_F(ProgramFragmentTest, PastingSixteenThousandCellsIntoSixteenThousand_TakesAMomentAndKeepsEveryText)
{
    // Half of the cells are texts, half named variables. Each pasted text searched the text
    // table from its first key for a free one, and each cell the block's entries from the
    // first: seconds in an optimised build, minutes with the sanitizers.
    constexpr int Half = 8000;
    ProgramBuilder source;
    for (int i = 0; i < Half; ++i)
        source.literal("\"w" + std::to_string(i)).add(Var);
    program(source);
    name(Var) = ShortString("licznik");
    const Bytes block = ClipboardBlockOf(BuildFragment(0, 2 * Half - 1));
    program(source);
    name(Var) = ShortString("licznik");
    putOnClipboard(block);
    ProgramViewControl().InsertPosition = 2 * Half;
    ProgramViewControl().InsertOnNewLine = false;

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PasteBlockHere());
    const auto took = std::chrono::steady_clock::now() - start;
    // An optimised build takes a tenth of a second; the sanitizers many times as long.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
    EXPECT_LT(took, std::chrono::seconds(3));
#else
    EXPECT_LT(took, std::chrono::milliseconds(500));
#endif

    const std::vector<TIconCode> now = cells();
    ASSERT_EQ(now.size(), 4u * Half);
    std::set<TIconCode> texts;
    for (int i = 0; i < 2 * Half; ++i) {
        const TIconCode literal = now[static_cast<size_t>(2 * i)];
        // The pasted half repeats the words of the first, hence the remainder: literal number 8000
        // reads w0 again.
        EXPECT_EQ(TextTableEntry(TextKeyOf(literal)).text, ShortString("\"w" + std::to_string(i % Half))) << i;
        EXPECT_EQ(now[static_cast<size_t>(2 * i + 1)], Var) << i;
        texts.insert(literal);
    }
    EXPECT_EQ(texts.size(), 2u * Half) << "every pasted text is an element of its own";
}

TEST_F(ProgramFragmentTest, PasteOverTheSelection_ReplacesIt_AndARefusedOneKeepsIt)
{
    program({A, B, E, A});
    select(0, 1);
    ASSERT_TRUE(CopySelectedBlock());
    select(1, 2);
    ASSERT_TRUE(PasteOverSelection());
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, A, E, A}));
    // Replacing is a delete and an insert, yet one undo takes back both.
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, E, A}));

    // A block the program has no slots for: the selection stays as it was.
    for (int item = 1; item <= 105; ++item)
        Document().IconNames.entry(202, item).text = ShortString("c" + std::to_string(item) + "=1");
    Bytes image;
    Int(image, 1), Int(image, Const), Int(image, Const), Str(image, "obca=3"), Int(image, 0);
    putOnClipboard(ClipboardBlockOf(image));
    select(1, 3);
    test::ScriptedHost host;
    TScopedHost hostInstalled(host);
    host.answer(TMsgAnswer::Ok);
    // Whether the names fit has to be settled before the selection is deleted, or a refused paste
    // would lose it.
    EXPECT_FALSE(PasteOverSelection());
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, E, A}));
    EXPECT_EQ(selection(), std::make_pair(1, 3));
    ASSERT_EQ(host.messageTexts().size(), 1u);
    EXPECT_TRUE(host.messageTexts()[0].startsWith(QStringLiteral("Blok w schowku zawiera stałe")));
}

} // namespace
