/*
 * Covers the table of names and tags of the value icons: its defaults, its section in a byte
 * stream, and the sorting that moves entries and renumbers the program words pointing at them. An
 * entry is addressed by bank and item, and its text may be a name, an equals sign and a value. The
 * section tests build the expected bytes by hand and compare them with the writer's output, or
 * feed them to the reader, whole or damaged. Predefined constants never come from the stream:
 * writing skips them and reading puts them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "platform/codepage.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::Bytes;

namespace {

using Words = std::vector<TIconCode>;

// Entry texts are held in code page 1250, so Polish text from this source has to be converted
// before it is stored or compared.
ShortString Cp(const char *utf8) { return ShortString(Utf8ToCp1250(utf8)); }

ByteReader ReaderOf(const QByteArray &bytes) { return ByteReader(bytes.constData(), static_cast<size_t>(bytes.size())); }

QByteArray BytesOf(const ByteWriter &w) { return QByteArray(w.data().data(), static_cast<qsizetype>(w.size())); }

void Load(TProgramBuffer &p, const Words &words)
{
    p.count = 0;
    for (TIconCode w : words)
        p[p.count++] = w;
}

// Takes only the words below count; what lies beyond is not part of the program.
Words WordsOf(const TProgramBuffer &p) { return Words(p.words.begin(), p.words.begin() + p.count); }

// A section with every bank block empty, from a given bank on.
Bytes &EmptyBlocks(Bytes &b, int fromBank = 0)
{
    // An empty block is four bytes: the bank as an index from 0, where 0 means bank 201, and a
    // count of 0. Starting at a later index lets a test write its own first blocks and fill up the
    // rest.
    for (int bank = fromBank; bank < 10; ++bank)
        b.i16(bank).i16(0);
    return b;
}

std::unique_ptr<TIconNameTable> FreshTable()
{
    auto t = std::make_unique<TIconNameTable>();
    CreateIconNameTable(*t);
    return t;
}

} // namespace

TEST(IconNameTable, Create_FillsPredefinedConstantsAndDefaultCaptions)
{
    // Constants carry their value after the equals sign, while variables get a bare caption.
    auto t = FreshTable();
    EXPECT_EQ(t->entry(202, 106).text, "czarny=0");
    EXPECT_EQ(t->entry(202, 110).text, "truskawkowy=4");
    EXPECT_EQ(t->entry(202, 134).text, "drukarka=0");
    EXPECT_EQ(t->entry(205, 121).text, "pi=3.1415926535897932385");
    EXPECT_EQ(t->entry(205, 126).text, "konwersja stopni na radiany (pi/180)=0.0174532925199432958");
    EXPECT_EQ(t->entry(208, 125).text, "koniec wiersza=\r");
    EXPECT_EQ(t->entry(208, 127).text, Cp("odstęp= "));
    EXPECT_EQ(t->entry(208, 132).text, "folder/nazwa programu=*\\");
    EXPECT_EQ(t->entry(208, 133).text, "folder/plik tymczasowy=?\\");
    EXPECT_EQ(t->entry(203, 1).text, "Klawisz");
    EXPECT_EQ(t->entry(210, 4).text, Cp("Życie"));
    EXPECT_EQ(t->entry(206, 30).text, Cp("Utwór"));
    // Outside the default ranges the texts stay empty.
    EXPECT_TRUE(t->entry(203, 31).text.empty());
    EXPECT_TRUE(t->entry(202, 1).text.empty());
    // Items 105 and 135 are the neighbours of the predefined range 106 to 134 in this bank, so
    // they pin both of its ends.
    EXPECT_TRUE(t->entry(202, 105).text.empty());
    EXPECT_TRUE(t->entry(202, 135).text.empty());
    EXPECT_TRUE(t->entry(201, 1).text.empty());
    EXPECT_TRUE(t->entry(205, 1).text.empty());
    // A new entry's tag is its own item number; the sort tests below rely on that.
    for (int item : {1, 77, 150})
        EXPECT_EQ(t->entry(204, item).tag, item);
}

TEST(IconNameTable, FillDefaults_KeepsVariableNamesAndOverwritesConstants)
{
    // Both entries are changed by the user, but only the variable name survives: constants are
    // predefined and set again each time.
    auto t = FreshTable();
    t->entry(203, 5).text = "Wrog";
    t->entry(202, 110).text = "zmieniony=9";
    FillDefaultIconNames(*t);
    EXPECT_EQ(t->entry(203, 5).text, "Wrog");
    EXPECT_EQ(t->entry(202, 110).text, "truskawkowy=4");
}

TEST(IconNameTable, EntryNameAndValue_SplitAtTheFirstEquals)
{
    struct TCase {
        const char *text;
        const char *name;
        const char *value;
    };
    // Only the first equals sign splits, so a=b=c has the value b=c. A text without one is all
    // name, and its value is empty just as for x=.
    const TCase cases[] = {
        {"czarny=0", "czarny", "0"}, {"abc", "abc", ""}, {"a=b=c", "a", "b=c"}, {"=5", "", "5"}, {"", "", ""},
        {"x=", "x", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        TIconNameEntry e{ShortString(c.text), 1};
        EXPECT_EQ(IconEntryName(e), c.name);
        EXPECT_EQ(IconEntryValue(e), c.value);
    }
}

TEST(IconNameSection, Write_DefaultsOnlyWritesEmptyBlocks)
{
    auto t = FreshTable();
    ByteWriter w;
    WriteIconNameSection(*t, w);
    // Ten blocks of four bytes: entries that equal their defaults leave no trace, yet every bank
    // still has its block.
    Bytes expected;
    EXPECT_EQ(BytesOf(w), QByteArray(EmptyBlocks(expected)));
}

TEST(IconNameSection, Write_SkipsPredefinedAndUnchangedDefaultCaptions)
{
    auto t = FreshTable();
    t->entry(202, 5).text = "stala=7";
    t->entry(202, 5).tag = 300;
    t->entry(202, 110).text = "zly=9"; // predefined: never written
    // Storing the default text again is no change, so item 5 is left out of the count and only
    // item 6 is written for this bank.
    t->entry(203, 5).text = Cp("Śmierć"); // its own default caption
    t->entry(203, 6).text = "Wrog";
    t->entry(209, 40).text = "imie=Ala";
    t->entry(209, 40).tag = 70000; // written as its low 16 bits
    t->entry(201, 3).text = "A";
    ByteWriter w;
    WriteIconNameSection(*t, w);

    // Each block is a bank index, a count and then, for each item, its number, its text with a
    // length byte, and its tag. The bank index is the bank minus 201, so 209 is written as 8.
    Bytes expected;
    expected.i16(0).i16(1).i16(3).sstr("A").i16(3);
    expected.i16(1).i16(1).i16(5).sstr("stala=7").i16(300);
    expected.i16(2).i16(1).i16(6).sstr("Wrog").i16(6);
    for (int b = 3; b <= 7; ++b)
        expected.i16(b).i16(0);
    // The tag loses its high bits: 70000 & 0xFFFF is 4464, so only tags that fit 16 bits come back
    // unchanged.
    expected.i16(8).i16(1).i16(40).sstr("imie=Ala").i16(70000 & 0xFFFF);
    expected.i16(9).i16(0);
    EXPECT_EQ(BytesOf(w), QByteArray(expected));
}

TEST(IconNameSection, RoundTrip_GivesBackTextsAndTags)
{
    auto t = FreshTable();
    t->entry(201, 40).text = "klawisz=x";
    t->entry(204, 31).text = "licznik=5";
    t->entry(204, 31).tag = 12;
    t->entry(210, 150).text = Cp("żółw=\"tak");
    t->entry(210, 150).tag = 150;
    t->entry(207, 2).text = "Inna";
    ByteWriter w;
    WriteIconNameSection(*t, w);

    auto back = std::make_unique<TIconNameTable>();
    // Reading must clear what the table held before, and this entry shows whether it does. The
    // table also skips CreateIconNameTable, so its defaults have to come from the read.
    back->entry(203, 99).text = "left over";
    ByteReader r(w.data());
    EXPECT_TRUE(ReadIconNameSection(*back, r, true));
    EXPECT_TRUE(r.atEnd());
    for (int bank = FirstNamedBank; bank <= LastNamedBank; ++bank) {
        for (int item = 1; item <= ItemsPerValueBank; ++item) {
            // Prints the full code of the entry, such as 203099, when a comparison fails.
            SCOPED_TRACE(bank * 1000 + item);
            EXPECT_EQ(back->entry(bank, item).text, t->entry(bank, item).text);
            EXPECT_EQ(back->entry(bank, item).tag, t->entry(bank, item).tag);
        }
    }
}

TEST(IconNameSection, Read_PredefinedItemComesBack)
{
    Bytes b;
    // Block 1 is bank 202 and claims a new text for the predefined item 110. The text goes back to
    // the built-in one, but the tag 7 from the stream is kept.
    b.i16(0).i16(0).i16(1).i16(1).i16(110).sstr("zly=9").i16(7);
    EmptyBlocks(b, 2);
    auto t = std::make_unique<TIconNameTable>();
    ByteReader r = ReaderOf(b);
    EXPECT_TRUE(ReadIconNameSection(*t, r, true));
    EXPECT_EQ(t->entry(202, 110).text, "truskawkowy=4");
    EXPECT_EQ(t->entry(202, 110).tag, 7);
    EXPECT_EQ(t->entry(202, 111).text, "bordowy=5");
}

TEST(IconNameSection, Read_ItemZeroEndsTheSection)
{
    Bytes b;
    b.i16(0).i16(1).i16(40).sstr("a").i16(9);
    // The block announces three items and the second has number 0. Reading stops there and reports
    // failure: b stays, c and d are not taken, and the defaults are filled in all the same.
    b.i16(1).i16(3).i16(31).sstr("b").i16(8).i16(0).sstr("c").i16(7).i16(32).sstr("d").i16(6);
    EmptyBlocks(b, 2);
    auto t = std::make_unique<TIconNameTable>();
    ByteReader r = ReaderOf(b);
    EXPECT_FALSE(ReadIconNameSection(*t, r, true));
    EXPECT_EQ(t->entry(201, 40).text, "a");
    EXPECT_EQ(t->entry(201, 40).tag, 9);
    EXPECT_EQ(t->entry(202, 31).text, "b");
    EXPECT_TRUE(t->entry(202, 32).text.empty());
    EXPECT_EQ(t->entry(203, 1).text, "Klawisz");
    EXPECT_EQ(t->entry(202, 106).text, "czarny=0");
}

TEST(IconNameSection, Read_DamagedSectionsKeepWhatCameBefore)
{
    struct TCase {
        const char *what;
        QByteArray bytes;
        bool whole;
        bool firstEntryRead; // bank 201 item 40 := "a"
    };
    // Puts a valid block for bank 201 in front of the damage, so that each case can show whether
    // earlier entries survive.
    auto withFirst = [](Bytes b) {
        Bytes head;
        head.i16(0).i16(1).i16(40).sstr("a").i16(9);
        return QByteArray(head) + QByteArray(b);
    };
    // EmptyBlocks takes a reference it can change, to which a temporary can't bind, hence this
    // named object.
    Bytes full;
    // The end of the data is accepted only before the first block, where it means that there is no
    // section. After one block the same end is damage. With the tag cut, the text a was complete
    // but is still not stored, so an entry is taken whole or not at all.
    const TCase cases[] = {
        {"no section at all", QByteArray(), true, false},
        {"whole section", withFirst(EmptyBlocks(full, 1)), true, true},
        {"bank number 10", withFirst(Bytes().i16(10).i16(0)), false, true},
        {"negative bank number", withFirst(Bytes().i16(-1).i16(0)), false, true},
        {"count above 150", withFirst(Bytes().i16(1).i16(151)), false, true},
        {"item above 150", withFirst(Bytes().i16(1).i16(1).i16(151).sstr("x").i16(1)), false, true},
        {"cut in the bank number", withFirst(Bytes().u8(1)), false, true},
        {"cut after the bank blocks began", withFirst(Bytes()), false, true},
        {"cut in the count", withFirst(Bytes().i16(1).u8(1)), false, true},
        {"cut in the text", Bytes().i16(0).i16(1).i16(40).u8(5).str("ab"), false, false},
        {"cut in the tag", Bytes().i16(0).i16(1).i16(40).sstr("a").u8(9), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto t = std::make_unique<TIconNameTable>();
        ByteReader r = ReaderOf(c.bytes);
        EXPECT_EQ(ReadIconNameSection(*t, r, true), c.whole);
        // However the data is cut, the reader must not move past its end.
        EXPECT_LE(r.pos(), static_cast<size_t>(c.bytes.size()));
        EXPECT_EQ(t->entry(201, 40).text == "a", c.firstEntryRead);
        // A damaged section still leaves the defaults in place, even in banks the reader never
        // reached.
        EXPECT_EQ(t->entry(205, 121).text, "pi=3.1415926535897932385");
        EXPECT_EQ(t->entry(209, 2).text, "Liczba losowa");
    }
}

TEST(IconNameSection, Read_WithoutFileResetsToDefaults)
{
    auto t = FreshTable();
    t->entry(203, 50).text = "stare";
    t->entry(203, 50).tag = 1;
    t->entry(203, 1).text = "Inny";
    ByteReader none;
    // With false as the last argument the table is reset rather than read: old texts go, tags
    // return to their item numbers and changed captions to the defaults, and the result counts as
    // success.
    EXPECT_TRUE(ReadIconNameSection(*t, none, false));
    EXPECT_TRUE(t->entry(203, 50).text.empty());
    EXPECT_EQ(t->entry(203, 50).tag, 50);
    EXPECT_EQ(t->entry(203, 1).text, "Klawisz");
}

TEST(SortValueIconRange, ByTagOrdersEntriesAndRenumbersProgramWords)
{
    auto t = FreshTable();
    t->entry(203, 31) = {ShortString("c"), 3};
    t->entry(203, 32) = {ShortString("a"), 1};
    t->entry(203, 33) = {ShortString("b"), 2};
    auto p = std::make_unique<TProgramBuffer>();
    // Words inside the range follow their entry: c moves from 31 to 33, so 203031 becomes 203033.
    // Both uses of 203032 become 203031. Item 34, items 0 and 151 and the other bank lie outside
    // and must not change.
    Load(*p, {203031, 203032, 203033, 204031, CmdStep, 203034, 203000, 203151, 203032});
    SortValueIconRange(*t, *p, 203, 31, 33, false);
    EXPECT_EQ(t->entry(203, 31).tag, 1);
    EXPECT_EQ(t->entry(203, 31).text, "a");
    EXPECT_EQ(t->entry(203, 32).tag, 2);
    EXPECT_EQ(t->entry(203, 33).tag, 3);
    EXPECT_EQ(t->entry(203, 33).text, "c");
    EXPECT_EQ(WordsOf(*p), (Words{203033, 203031, 203032, 204031, CmdStep, 203034, 203000, 203151, 203031}));
}

// The empty entries 32 and 35 keep their order and end up at 34 and 35, so their words stay valid
// too.
TEST(SortValueIconRange, ByNamePutsTextsInByteOrderAndEmptyOnesLast)
{
    auto t = FreshTable();
    t->entry(206, 31).text = "zeta";
    t->entry(206, 32).text = "";
    t->entry(206, 33).text = Cp("źle"); // 0x9F sorts after every ASCII letter
    t->entry(206, 34).text = "alfa";
    t->entry(206, 35).text = "";
    auto p = std::make_unique<TProgramBuffer>();
    Load(*p, {206031, 206032, 206033, 206034, 206035});
    SortValueIconRange(*t, *p, 206, 31, 35, true);
    EXPECT_EQ(t->entry(206, 31).text, "alfa");
    EXPECT_EQ(t->entry(206, 32).text, "zeta");
    EXPECT_EQ(t->entry(206, 33).text, Cp("źle"));
    EXPECT_TRUE(t->entry(206, 34).text.empty());
    EXPECT_TRUE(t->entry(206, 35).text.empty());
    // Tags travel with their texts: alfa came from item 34 and still has that number as its tag.
    EXPECT_EQ(t->entry(206, 31).tag, 34);
    EXPECT_EQ(WordsOf(*p), (Words{206032, 206034, 206033, 206031, 206035}));
}

TEST(SortValueIconRange, AllBanksLeavePredefinedAndDefaultRangesAlone)
{
    auto t = FreshTable();
    // Fresh tags equal the item numbers, so a tag of 0 sorts before all others of its range. A
    // negative one would go even further forward, which is why -5 and -1 show that their ranges
    // are left alone.
    t->entry(202, 105).tag = 0;   // user range of the integer constants: goes to item 1
    t->entry(202, 106).tag = -5;  // predefined: stays
    t->entry(203, 30).tag = -1;   // default caption range: stays
    t->entry(203, 119).tag = 0;   // goes to item 31
    t->entry(203, 135).tag = 0;   // array range: goes to item 121
    auto p = std::make_unique<TProgramBuffer>();
    Load(*p, {202105, 202106, 203030, 203119, 203135, 203120});
    SortAllValueIconBanks(*t, *p, false);
    EXPECT_EQ(t->entry(202, 1).tag, 0);
    EXPECT_EQ(t->entry(202, 106).tag, -5);
    EXPECT_EQ(t->entry(203, 30).tag, -1);
    EXPECT_EQ(t->entry(203, 31).tag, 0);
    EXPECT_EQ(t->entry(203, 121).tag, 0);
    EXPECT_EQ(t->entry(203, 120).tag, 120);
    // Entry 119 moves to 31 and pushes 31 to 118 up by one, which leaves 120 in place. Item 135
    // goes to 121 and not to 31, so the two ranges of this bank are sorted apart.
    EXPECT_EQ(WordsOf(*p), (Words{202001, 202106, 203030, 203031, 203121, 203120}));
}

TEST(ValueIconCodeMap, ResetAndSwap)
{
    auto t = FreshTable();
    // A wrong value is planted first, so that the reset has something to repair; after it each
    // code maps to itself again.
    t->codeMap(200, 7) = 1;
    ResetValueIconCodeMap(*t, 200);
    EXPECT_EQ(t->codeMap(200, 7), CommandBank * 1000 + 7);
    EXPECT_EQ(t->codeMap(210, 150), 210150);

    TIconNameEntry a{ShortString("a"), 1}, b{ShortString("b"), 2};
    SwapIconNameEntries(a, b);
    EXPECT_EQ(a.text, "b");
    EXPECT_EQ(a.tag, 2);
    EXPECT_EQ(b.text, "a");
}
