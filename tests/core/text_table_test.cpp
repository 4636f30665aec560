/*
 * Checks the table that holds the texts of comment and literal words, and its section in the
 * program file. A word is 300000 plus its key, with comments in keys 0 to 9999 and literals from
 * 10000 to 65534. The tests cover adding and deleting, handing out fresh keys, marking the entries
 * the program uses, and writing and reading the section. Each test sets up a document of its own
 * first, so the table starts empty.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/text_table.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::Bytes;

namespace {

void SetProgram(std::initializer_list<TIconCode> words)
{
    TProgramBuffer &p = ProgramBuffer();
    p.count = 0;
    for (TIconCode w : words)
        p[p.count++] = w;
}

std::string Text(int key) { return CurrentTextTable().find(key) ? CurrentTextTable().find(key)->text.str() : "<none>"; }

// The reader is given a bare pointer and a size, so callers keep the byte array in a variable
// while they read.
ByteReader ReaderOf(const QByteArray &bytes) { return ByteReader(bytes.constData(), static_cast<size_t>(bytes.size())); }

} // namespace

TEST(TextTable, Entry_MissingKeyMakesAnEmptyEntry)
{
    TCurrent<TDocument>::Scoped doc;
    EXPECT_FALSE(TextTableHas(42));
    // Looking up a missing key enters it, so TextTableHas has to be asked before. The result is a
    // reference, and assigning to its text changes the table.
    EXPECT_TRUE(TextTableEntry(42).text.empty());
    EXPECT_TRUE(TextTableHas(42));
    TextTableEntry(42).text = "abc";
    EXPECT_EQ(Text(42), "abc");
}

TEST(TextTable, AddDelete_FirstEntryOfAKeyWins)
{
    TCurrent<TDocument>::Scoped doc;
    // A second entry with the same key hides the first instead of replacing it, and a delete
    // removes the front one and uncovers the older text.
    TextTableAdd(7, "old");
    TextTableAdd(7, "new");
    EXPECT_EQ(Text(7), "new");
    TextTableDelete(7);
    EXPECT_EQ(Text(7), "old");
    TextTableDelete(7);
    EXPECT_FALSE(TextTableHas(7));
    TextTableDelete(7); // nothing there: nothing happens
    EXPECT_EQ(CurrentTextTable().size(), 0u);
}

TEST(TextTable, AllocateTextCode_Table)
{
    TCurrent<TDocument>::Scoped doc;
    TIconCode c = CommentIcon;
    EXPECT_TRUE(AllocateTextCode(c));
    EXPECT_EQ(c, 300000);
    c = LiteralIcon;
    EXPECT_TRUE(AllocateTextCode(c));
    EXPECT_EQ(c, 310000);
    c = LiteralIcon;
    EXPECT_TRUE(AllocateTextCode(c));
    // The key is taken by the call itself: 10000 went to the previous word, so this one gets
    // 10001.
    EXPECT_EQ(c, 310001);
    c = EmptyField;
    EXPECT_TRUE(AllocateTextCode(c));
    EXPECT_EQ(c, 310002);
    c = CmdStep; // not a text word: left alone
    EXPECT_TRUE(AllocateTextCode(c));
    EXPECT_EQ(c, CmdStep);
}

TEST(TextTable, AllocateTextCode_CopiesTheOldText)
{
    TCurrent<TDocument>::Scoped doc;
    TextTableEntry(7).text = "remark";
    TextTableEntry(10005).text = "\"Ala";
    TIconCode c = 300007;
    EXPECT_TRUE(AllocateTextCode(c));
    // The copy gets the lowest free key of its own range, 0 for a comment and 10000 for a literal.
    // The old entry keeps its text.
    EXPECT_EQ(c, 300000);
    EXPECT_EQ(Text(0), "remark");
    EXPECT_EQ(Text(7), "remark");
    c = 310005;
    EXPECT_TRUE(AllocateTextCode(c));
    EXPECT_EQ(c, 310000);
    EXPECT_EQ(Text(10000), "\"Ala");
}

TEST(TextTable, AllocateTextCode_CommentRangeFullIsRefused)
{
    TCurrent<TDocument>::Scoped doc;
    for (int k = 0; k <= 9999; ++k)
        TextTableAdd(k, "x");
    TIconCode c = CommentIcon;
    // With its 10000 keys used up, the comment range does not run on into the literals. The word
    // stays unchanged, so callers have to look at the result.
    EXPECT_FALSE(AllocateTextCode(c));
    EXPECT_EQ(c, CommentIcon); // not turned into a literal
    EXPECT_FALSE(TextTableHas(10000));
}

TEST(TextTable, AllocateTextCode_LiteralKeysEndBelowTheTerminatorPattern)
{
    TCurrent<TDocument>::Scoped doc;
    // This leaves 65534 as the last free key. 65535 has the same 16 bits as the -1 that ends the
    // section in the file and is not handed out.
    for (int k = 10000; k <= 65533; ++k)
        TextTableAdd(k, "0");
    TIconCode c = LiteralIcon;
    EXPECT_TRUE(AllocateTextCode(c));
    EXPECT_EQ(c, 365534);
    c = LiteralIcon;
    EXPECT_FALSE(AllocateTextCode(c));
    EXPECT_EQ(c, LiteralIcon);
    EXPECT_FALSE(TextTableHas(65535));
}

TEST(TextTable, CopyCodesWithNewTexts_GivesFreshCodes)
{
    TCurrent<TDocument>::Scoped doc;
    TextTableEntry(10000).text = "0123";
    TIconCode src[3] = {CmdStep, 310000, EndOfLine};
    TIconCode dst[3] = {};
    EXPECT_TRUE(CopyCodesWithNewTexts(src, dst, 3));
    EXPECT_EQ(dst[0], CmdStep);
    // The literal gets a new key with a copy of its text, while the other words are copied as they
    // are.
    EXPECT_EQ(dst[1], 310001);
    EXPECT_EQ(dst[2], EndOfLine);
    EXPECT_EQ(Text(10001), "0123");
}

TEST(TextTable, MarkUsedTextEntries_CountsUsedKeysOnce)
{
    TCurrent<TDocument>::Scoped doc;
    for (int k = 0; k < 10; ++k)
        TextTableAdd(10000 + k, "0");
    SetProgram({310001, 310003, CmdStep, 310001, 310005, 300099});
    // Keys 10001, 10003 and 10005 count. The repeated word adds nothing, and 300099 has no entry.
    EXPECT_EQ(MarkUsedTextEntries(), 3);
}

TEST(TextTable, MarkUsedTextEntries_WordWithDisplayFlagKeepsItsText)
{
    TCurrent<TDocument>::Scoped doc;
    TextTableAdd(10001, "\"flagged");
    // The flag of 2^24 lies above the word's own number and has to be taken off before the key is
    // worked out.
    SetProgram({16777216 + 310001});
    EXPECT_EQ(MarkUsedTextEntries(), 1);
}

TEST(TextTable, WriteSection_OnlyUsedEntriesNewestFirst)
{
    TCurrent<TDocument>::Scoped doc;
    for (int k = 0; k < 10; ++k)
        TextTableAdd(10000 + k, ShortString(std::string(1, static_cast<char>('a' + k))));
    TextTableAdd(3, "rem");
    SetProgram({310001, 300003, 310007});
    ByteWriter w;
    WriteTextTableSection(w);
    // The section is a 16-bit count, then a key and a length-prefixed text for each entry, and -1
    // at the end. Key 3 was added last and comes first.
    QByteArray expected = Bytes()
                              .i16(3)
                              .i16(3).sstr("rem")
                              .i16(10007).sstr("h")
                              .i16(10001).sstr("b")
                              .i16(-1);
    EXPECT_EQ(QByteArray::fromStdString(w.data()), expected);
}

TEST(TextTable, RoundTrip_KeysAbove32767KeepTheirText)
{
    TCurrent<TDocument>::Scoped doc;
    TextTableAdd(40000, "\"big");
    TextTableAdd(65534, ".1.5");
    TextTableAdd(12, "small");
    // As a signed 16-bit number, 40000 would read back as -25536 and 65534 as -2, so keys must be
    // taken as unsigned.
    SetProgram({340000, 365534, 300012});
    ByteWriter w;
    WriteTextTableSection(w);
    QByteArray expected = Bytes()
                              .i16(3)
                              .i16(12).sstr("small")
                              .i16(65534).sstr(".1.5")
                              .i16(40000).sstr("\"big")
                              .i16(-1);
    EXPECT_EQ(QByteArray::fromStdString(w.data()), expected);

    // Without clearing, the texts found below could be left over from before the write.
    TextTableClear();
    ByteReader r(w.data());
    ReadTextTableSection(r, true);
    EXPECT_EQ(Text(40000), "\"big");
    EXPECT_EQ(Text(65534), ".1.5");
    EXPECT_EQ(Text(12), "small");
    EXPECT_TRUE(r.atEnd());
    ByteWriter again;
    WriteTextTableSection(again);
    // Equal bytes show that reading keeps the order of the entries; added front first, they would
    // come out reversed.
    EXPECT_EQ(again.data(), w.data());
}

TEST(TextTable, ReadSection_RepeatedKeyKeepsTheLastText)
{
    TCurrent<TDocument>::Scoped doc;
    QByteArray bytes = Bytes().i16(2).i16(5).sstr("first").i16(5).sstr("second").i16(-1);
    ByteReader r = ReaderOf(bytes);
    ReadTextTableSection(r, true);
    // The file's count is 2, but the second entry with key 5 takes the place of the first.
    EXPECT_EQ(CurrentTextTable().size(), 1u);
    EXPECT_EQ(Text(5), "second");
}

TEST(TextTable, ReadSection_ShortReadKeepsWhatWasRead)
{
    TCurrent<TDocument>::Scoped doc;
    struct {
        QByteArray bytes;
        int entries;
    } cases[] = {
        {Bytes().i16(2).i16(5).sstr("abc").i16(6).u8(10).str("xy"), 1}, // text cut off
        {Bytes().i16(2).i16(5).sstr("abc").u8(6), 1},                   // key cut off
        {Bytes().i16(2).i16(5), 0},                                     // length byte missing
        {Bytes().u8(1), 0},                                             // count cut off
        {Bytes(), 0},
    };
    for (auto &c : cases) {
        // The old entry must be gone even when the count itself cannot be read.
        TextTableAdd(999, "stale");
        ByteReader r = ReaderOf(c.bytes);
        ReadTextTableSection(r, true);
        EXPECT_EQ(static_cast<int>(CurrentTextTable().size()), c.entries) << c.bytes.toHex().toStdString();
        EXPECT_FALSE(TextTableHas(999));
    }
}

TEST(TextTable, ReadSection_WithoutFileEmptiesTheTable)
{
    TCurrent<TDocument>::Scoped doc;
    TextTableAdd(1, "x");
    ByteReader r;
    ReadTextTableSection(r, false);
    EXPECT_EQ(CurrentTextTable().size(), 0u);
}

TEST(TextTable, ReadSection_ConsumesTheTerminatorOnly)
{
    TCurrent<TDocument>::Scoped doc;
    QByteArray bytes = Bytes().i16(1).i16(5).sstr("a").i16(-1).i16(0x1234);
    ByteReader r = ReaderOf(bytes);
    ReadTextTableSection(r, true);
    // The last two bytes stand for whatever follows the section: of 10 bytes the reader takes 8,
    // so the next section starts in the right place.
    EXPECT_EQ(r.pos(), static_cast<size_t>(bytes.size() - 2));
}
