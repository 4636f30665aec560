/*
 * Checks how the resource table and its companions pass between memory and a program file: six
 * text columns of 200 rows, the area records parsed from column 0, the text table and the icon
 * names. Most section tests build the expected bytes by hand, so they pin the byte layout itself
 * and not merely a round trip. ReadTableSection runs before ReadTrailingSections on the same
 * reader, and the file date passed to both selects the layout. Tests that touch the text table
 * first install a scoped TDocument. The first tests cover the text helpers for areas, media cells
 * and paths.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/document.h"
#include "core/resource_table.h"
#include "core/text_table.h"
#include "platform/codepage.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::Bytes;

namespace {

constexpr int32_t NG = AreaNotGiven;

// Turns a UTF-8 literal into CP1250 bytes, needed where a test text has letters outside ASCII: ż
// takes two bytes in UTF-8 but one in CP1250, so the length byte in the file differs too.
ShortString Cp(const char *utf8) { return ShortString(Utf8ToCp1250(utf8)); }

ByteReader ReaderOf(const QByteArray &bytes) { return ByteReader(bytes.constData(), static_cast<size_t>(bytes.size())); }

QByteArray BytesOf(const ByteWriter &w) { return QByteArray(w.data().data(), static_cast<qsizetype>(w.size())); }

// Later than both date limits that ReadsColumnLayoutsByFileDate checks, so sections read with it
// use the present layout.
const QDateTime Today{QDate(2024, 5, 1), QTime(12, 0)};

// The leading 1 is the defined flag; a record with 0 there formats to an empty text whatever its
// coordinates are.
TAreaRecord Area(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return {1, x1, y1, x2, y2}; }

// One column of the table section.
Bytes &Column(Bytes &b, std::initializer_list<const char *> rows)
{
    // The row count goes first as 16 bits, then the rows as texts with a length byte. An empty
    // list therefore writes a bare count of 0.
    b.i16(static_cast<int>(rows.size()));
    for (const char *r : rows)
        b.sstr(r);
    return b;
}

// An icon name section without entries: the bank numbers 0 to 9, with a count of 0 after each.
// That is 40 bytes, which a reader must still step over to reach the end of the file.
Bytes EmptyIconSection()
{
    Bytes b;
    for (int bank = 0; bank < 10; ++bank)
        b.i16(bank).i16(0);
    return b;
}

struct TTables {
    TResourceTable table;
    TAreaList areas;
    TIconNameTable names;
};

} // namespace

// Spaces inside a field are dropped, so "1 2" reads as 12. A field that is no number, or too large
// as 2147483647 already is, becomes NG without spoiling its neighbours, and a fifth field is
// ignored. Text without a single usable number gives a default record, not a defined one with four
// NG fields.
TEST(AreaText, ParsesFieldsIntoRecords)
{
    struct TCase {
        const char *text;
        TAreaRecord area;
    };
    const TCase cases[] = {
        {"1,2,30,20", Area(1, 2, 30, 20)},
        {" , ,3", Area(NG, NG, 3, NG)},
        {"", TAreaRecord{}},
        {"-5,1 2,x,4", Area(-5, 12, NG, NG)},
        {"abc", TAreaRecord{}},
        {"1,2,3,4,5", Area(1, 2, 3, 4)},
        {"-,3", Area(NG, 3, NG, NG)},
        {"2147483646,-2147483646", Area(2147483646, -2147483646, NG, NG)},
        {"2147483647,1", Area(NG, 1, NG, NG)},
        {"99999999999999999999999,1", Area(NG, 1, NG, NG)},
        {"0", Area(0, NG, NG, NG)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseAreaText(ShortString(c.text)), c.area);
    }
}

// The field and its comma leave the text even when the field is no number, which lets a caller go
// on to the next one. maxLen limits what is left over: with 3, "1,abcdef" leaves "abc".
TEST(AreaText, ParseAreaNumberTakesTheFieldOffTheText)
{
    struct TCase {
        const char *text;
        int maxLen;
        bool result;
        int32_t value;
        const char *rest;
    };
    const TCase cases[] = {
        {"12,34", 255, true, 12, "34"},
        {" - 7 ,8", 255, true, -7, "8"},
        {"x,4", 255, false, 99, ",4"},
        {"1,abcdef", 3, true, 1, "abc"},
        {"", 255, false, 99, ""},
        {"5", 255, true, 5, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ShortString text(c.text);
        // 99 is in none of the texts, so finding it afterwards proves that a failed parse left the
        // caller's value alone.
        int32_t value = 99;
        EXPECT_EQ(ParseAreaNumber(text, c.maxLen, value), c.result);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(text, c.rest);
    }
}

// A coordinate that is not given is written as one space, which ParseAreaText reads back as NG.
// All four fields are written, so " , ,3" comes back from a round trip as " , ,3, ".
TEST(AreaText, FormatsRecordsBack)
{
    struct TCase {
        TAreaRecord area;
        const char *text;
    };
    const TCase cases[] = {
        {Area(NG, NG, 3, NG), " , ,3, "},
        {Area(1, 2, 30, 20), "1,2,30,20"},
        {Area(-5, 12, NG, NG), "-5,12, , "},
        {TAreaRecord{0, 1, 2, 3, 4}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatAreaText(c.area), c.text);
    }

    ShortString text("12345");
    // The limit of 8 covers the whole text, not the number: five characters and the comma leave
    // room for two digits, so 6789 is cut to 67.
    AppendAreaNumber(text, 8, 6789);
    EXPECT_EQ(text, "12345,67");
}

// Parsing overwrites the whole area list from column 0, and formatting overwrites the whole column
// from the list. Whichever side was changed last must therefore be the source, or the change is
// lost.
TEST(AreaColumn, FollowsColumnZeroBothWays)
{
    auto t = std::make_unique<TTables>();
    t->table.cell(ColumnAreas, 0) = "1,2,30,20";
    t->table.cell(ColumnAreas, 199) = " , ,3";
    // Cell 5 is empty, so this record must be gone after the parse instead of surviving from
    // before.
    t->areas[5] = Area(1, 1, 1, 1);
    ParseAreaColumn(t->table, t->areas);
    EXPECT_EQ(t->areas[0], Area(1, 2, 30, 20));
    EXPECT_EQ(t->areas[199], Area(NG, NG, 3, NG));
    EXPECT_EQ(t->areas[5], TAreaRecord{});

    t->areas[7] = Area(4, 5, 6, 7);
    // areas[3] is undefined at this point, so formatting has to clear the text instead of leaving
    // it.
    t->table.cell(ColumnAreas, 3) = "junk";
    FormatAreaColumn(t->areas, t->table);
    EXPECT_EQ(t->table.cell(ColumnAreas, 199), " , ,3, ");
    EXPECT_EQ(t->table.cell(ColumnAreas, 7), "4,5,6,7");
    EXPECT_TRUE(t->table.cell(ColumnAreas, 3).empty());
    // One past the last column and one past the last row: CellText answers with an empty text for
    // indexes outside the table.
    EXPECT_TRUE(CellText(t->table, 6, 0).empty());
    EXPECT_TRUE(CellText(t->table, 0, 200).empty());
}

// One byte for the defined flag and four 32-bit coordinates make 1 + 4 * 4 = 17 bytes, with no
// padding. NG is stored as an ordinary number, so it survives the round trip.
TEST(AreaRecord, FileFormIs17Bytes)
{
    ByteWriter w;
    WriteAreaRecord(w, Area(1, -2, NG, 40000));
    Bytes expected;
    expected.u8(1).i32(1).i32(-2).i32(NG).i32(40000);
    EXPECT_EQ(BytesOf(w), QByteArray(expected));
    EXPECT_EQ(w.size(), static_cast<size_t>(TAreaRecord::FileSize));

    TAreaRecord back;
    ByteReader r(w.data());
    ReadAreaRecord(r, back);
    EXPECT_EQ(back, Area(1, -2, NG, 40000));
}

// Numbers are looked for only after a quoted name; without the opening quote the whole cell is the
// name, spaces and digits included. A missing number keeps the caller's value, while one that
// cannot be read or is too large becomes -1. Text directly behind the closing quote still joins
// the name, and an unclosed quote takes the rest of the cell. A third number is ignored.
TEST(MediaCell, SplitsNameAndNumbers)
{
    struct TCase {
        const char *cell;
        const char *name;
        int32_t from;
        int32_t to;
    };
    // from and to start as 7 and 8.
    const TCase cases[] = {
        {"\"my song.wav\" 10,20", "my song.wav", 10, 20},
        {"plain.wav", "plain.wav", 7, 8},
        {"plain name.wav 10 20", "plain name.wav 10 20", 7, 8},
        {"", "", 7, 8},
        {"\"a.wav\"", "a.wav", 7, 8},
        {"\"a.wav\" 5", "a.wav", 5, 8},
        {"\"a.wav\",x,30", "a.wav", -1, 30},
        {"\"c:\\x y\\v.avi\"   100   200  300", "c:\\x y\\v.avi", 100, 200},
        {"\"a,b.wav\" -4 99999999999", "a,b.wav", -4, -1},
        {"\"open ended", "open ended", 7, 8},
        {"\"d:\\\"tune.mid 3", "d:\\tune.mid", 3, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        int32_t from = 7, to = 8;
        // The old content must be replaced even by an empty cell, whose name comes out empty.
        ShortString name("stale");
        ParseMediaCell(ShortString(c.cell), from, to, name);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
    }
}

// The folder is dropped only from files lying directly in it, so the one in SUB keeps its full
// path. Letter case is ignored, slash and backslash compare as equal, and an empty folder changes
// nothing.
TEST(MakeProgramRelative, DropsTheProgramFolder)
{
    struct TCase {
        const char *path;
        const char *folder;
        const char *result;
    };
    const TCase cases[] = {
        {"c:\\prog\\song.wav", "C:\\PROG\\", "song.wav"},
        {"C:\\PROG\\SUB\\a.wav", "C:\\PROG\\", "C:\\PROG\\SUB\\a.wav"},
        {"d:\\prog\\a.wav", "C:\\PROG\\", "d:\\prog\\a.wav"},
        {"a.wav", "C:\\PROG\\", "a.wav"},
        {"c:\\prog\\a.wav", "", "c:\\prog\\a.wav"},
        {"/home/ola/prog/a.wav", "/home/ola/prog/", "a.wav"},
        {"C:/PROG/x.wav", "C:\\PROG\\", "x.wav"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MakeProgramRelative(ShortString(c.path), ShortString(c.folder)), c.result);
    }
    // Ignoring case must also work for CP1250 letters: ż and Ż are different bytes that plain
    // ASCII folding would not match.
    EXPECT_EQ(MakeProgramRelative(Cp("c:\\żaba\\a.wav"), Cp("C:\\ŻABA\\")), "a.wav");

    TCurrent<TDocument>::Scoped doc;
    // The form with one argument takes the folder from the current document.
    Document().ProgramFolder = "C:\\PROG\\";
    EXPECT_EQ(MakeProgramRelative(ShortString("c:\\prog\\b.mid")), "b.mid");
}

// The marker is a colon at the start, with spaces allowed before it. The result tells whether it
// was found, also when remove is false and the text stays as it was. Without a marker, leading
// spaces are kept too.
TEST(StripLeadingColons, FindsAndRemovesTheMarker)
{
    struct TCase {
        const char *text;
        bool remove;
        bool result;
        const char *after;
    };
    const TCase cases[] = {
        {" :a.bmp", true, true, "a.bmp"},   {":: x.bmp", false, true, ":: x.bmp"}, {"a.bmp", true, false, "a.bmp"},
        {"  a.bmp", true, false, "a.bmp"}, {"a:b", true, false, "a:b"},           {"", true, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ShortString text(c.text);
        EXPECT_EQ(StripLeadingColons(text, c.remove), c.result);
        EXPECT_EQ(text, c.after);
    }
}

TEST(ResourceTable, MigrateLegacyColumnsMovesOldOrder)
{
    auto t = std::make_unique<TResourceTable>();
    // Indexed by old column number, so it needs one entry for each of the ResourceColumns. Old
    // columns 0, 1 and 2 move to 2, 3 and 4, old 3 moves to 1, and 5 stays. The text of old column
    // 4 is dropped, and column 0 is left empty for the areas.
    const char *old[] = {"W", "F", "P", "M", "X", "V"};
    for (int c = 0; c < ResourceColumns; ++c)
        t->cell(c, 9) = old[c];
    MigrateLegacyTableColumns(*t);
    EXPECT_TRUE(t->cell(0, 9).empty());
    EXPECT_EQ(t->cell(1, 9), "M");
    EXPECT_EQ(t->cell(2, 9), "W");
    EXPECT_EQ(t->cell(3, 9), "F");
    EXPECT_EQ(t->cell(4, 9), "P");
    EXPECT_EQ(t->cell(5, 9), "V");
}

// Column 0 is written from the area list, not from its cells. A column's count reaches to its last
// filled row: a picture in row 2 gives a count of 3 with two empty texts before it, and a column
// without texts gives 0.
TEST(TableSection, WriteIsByteExactFromTheAreas)
{
    auto t = std::make_unique<TTables>();
    t->areas[1] = Area(1, 2, 30, 20);
    t->table.cell(ColumnAreas, 5) = "stale";
    t->table.cell(ColumnWave, 0) = "a.wav";
    t->table.cell(ColumnPictures, 2) = Cp("żaba.bmp");
    ByteWriter w;
    WriteTableSection(t->table, t->areas, w);

    Bytes expected;
    expected.u8(6);
    Column(expected, {"", "1,2,30,20"});
    Column(expected, {});
    Column(expected, {"a.wav"});
    Column(expected, {});
    expected.i16(3).u8(0).u8(0).sstr(QByteArray::fromStdString(Utf8ToCp1250("żaba.bmp")));
    Column(expected, {});
    EXPECT_EQ(BytesOf(w), QByteArray(expected));
    // Writing also refreshes column 0 in the table itself, so the leftover text is gone from
    // memory as well as from the file.
    EXPECT_TRUE(t->table.cell(ColumnAreas, 5).empty());
}

// Two date limits matter, and both are inclusive for the newer form. Before the first there is no
// column byte and there are five columns; before the second the columns come in the old order and
// are migrated after reading. A date that is not valid counts as present-day.
TEST(TableSection, ReadsColumnLayoutsByFileDate)
{
    struct TCase {
        const char *what;
        QDateTime date;
        bool columnByte;
        int columns;
        bool legacyOrder;
    };
    const TCase cases[] = {
        {"current file", Today, true, 6, false},
        {"column byte 0 means 6", Today, true, 0, false},
        {"five columns without a byte", {QDate(1998, 8, 19), QTime(22, 21)}, false, 5, true},
        {"column byte from 22:22 on", {QDate(1998, 8, 19), QTime(22, 22)}, true, 6, true},
        {"old order just before the limit", {QDate(1999, 3, 9), QTime(21, 29)}, true, 6, true},
        {"new order at the limit", {QDate(1999, 3, 9), QTime(21, 30)}, true, 6, false},
        {"unknown date reads as a present-day file", QDateTime(), true, 6, false},
    };
    const char *cells[] = {"1,2,3,4", "f.exe", "w.wav", "m.mid", "p.bmp", "v.avi"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b;
        if (c.columnByte)
            b.u8(c.columns);
        // Mirrors the reader's rule that a column byte of 0 stands for six columns.
        int n = c.columns == 0 ? 6 : c.columns;
        for (int col = 0; col < n; ++col)
            Column(b, {"", cells[col]});
        // Four bytes that belong to the next section. Finding exactly these left over proves the
        // reader consumed neither too much nor too little.
        b.str("NEXT");
        auto t = std::make_unique<TTables>();
        ByteReader r = ReaderOf(b);
        EXPECT_TRUE(ReadTableSection(t->table, t->areas, r, true, c.date));
        EXPECT_EQ(r.remaining(), 4u);
        if (!c.legacyOrder) {
            for (int col = 0; col < n; ++col)
                EXPECT_EQ(t->table.cell(col, 1), cells[col]);
            EXPECT_EQ(t->areas[1], Area(1, 2, 3, 4));
        } else {
            // Old order: areas' place held the WAVE sounds, and so on.
            EXPECT_TRUE(t->table.cell(0, 1).empty());
            EXPECT_EQ(t->table.cell(1, 1), "m.mid");
            EXPECT_EQ(t->table.cell(2, 1), "1,2,3,4");
            EXPECT_EQ(t->table.cell(3, 1), "f.exe");
            EXPECT_EQ(t->table.cell(4, 1), "w.wav");
            // A file with five columns has nothing for old column 5, so the last column stays
            // empty after the move.
            EXPECT_EQ(t->table.cell(5, 1).empty(), n == 5);
            // "1,2,3,4" was in old column 0, which is not an area column. The areas must be parsed
            // after the migration, when column 0 is empty, or this text would turn into a record.
            EXPECT_EQ(t->areas[1], TAreaRecord{});
        }
    }
}

// The table has no place for a seventh column, but its bytes must still be read, or the next
// section would start inside it.
TEST(TableSection, SevenColumnsAreReadWholeSoLaterSectionsStayInPlace)
{
    Bytes b;
    b.u8(7);
    for (int col = 0; col < 7; ++col)
        Column(b, {"x", col == 6 ? "extra" : "y"});
    b.str("NEXT");
    auto t = std::make_unique<TTables>();
    ByteReader r = ReaderOf(b);
    EXPECT_TRUE(ReadTableSection(t->table, t->areas, r, true, Today));
    ASSERT_EQ(r.remaining(), 4u);
    // The bytes 4E 45 58 54 read as a little-endian 32-bit number.
    EXPECT_EQ(r.u32(), 0x5458454Eu); // "NEXT"
    EXPECT_EQ(t->table.cell(5, 1), "y");
}

// Rows 200 to 249 have no place in the table but must be consumed, or the next column's count
// would be read from the middle of a text.
TEST(TableSection, RowsAfter200AreReadAndDropped)
{
    Bytes b;
    b.u8(6).i16(250);
    for (int r = 0; r < 250; ++r)
        b.sstr(QByteArray::number(r) + ",1");
    for (int col = 1; col < 6; ++col)
        Column(b, {"z"});
    auto t = std::make_unique<TTables>();
    ByteReader r = ReaderOf(b);
    EXPECT_TRUE(ReadTableSection(t->table, t->areas, r, true, Today));
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(t->table.cell(0, 199), "199,1");
    EXPECT_EQ(t->areas[199], Area(199, 1, NG, NG));
    EXPECT_EQ(t->table.cell(5, 0), "z");
}

// Table and areas are emptied before reading, so nothing old is mixed with a partial file. Rows
// that came whole are kept and still turned into areas, although the result is false.
TEST(TableSection, CutOffSectionKeepsWhatCameAndIsReported)
{
    struct TCase {
        const char *what;
        // The fourth case announces nine characters and delivers three: such a partial text is
        // discarded, not stored shortened.
        QByteArray bytes;
        int keptRows; // rows of column 0 that came
    };
    Bytes twoRows;
    twoRows.u8(6).i16(3).sstr("1,1").sstr("2,2");
    const TCase cases[] = {
        {"no column byte", QByteArray(), 0},
        {"cut in a row count", Bytes().u8(6).u8(1), 0},
        {"cut in a length byte", twoRows, 2},
        {"cut in a text", Bytes(twoRows).u8(9).str("3,3"), 2},
        {"column missing", Bytes().u8(6).i16(1).sstr("1,1"), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto t = std::make_unique<TTables>();
        t->table.cell(4, 4) = "old";
        t->areas[150] = Area(1, 1, 1, 1);
        ByteReader r = ReaderOf(c.bytes);
        EXPECT_FALSE(ReadTableSection(t->table, t->areas, r, true, Today));
        EXPECT_TRUE(t->table.cell(4, 4).empty());
        EXPECT_EQ(t->areas[150], TAreaRecord{});
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(t->areas[static_cast<size_t>(row)].defined, row < c.keptRows ? 1 : 0) << row;
    }
}

// With the file flag false the reader is not needed, and an empty table counts as success.
TEST(TableSection, WithoutFileEmptiesTableAndAreas)
{
    auto t = std::make_unique<TTables>();
    t->table.cell(0, 0) = "1,1,1,1";
    t->areas[0] = Area(1, 1, 1, 1);
    ByteReader none;
    EXPECT_TRUE(ReadTableSection(t->table, t->areas, none, false, Today));
    EXPECT_TRUE(t->table.cell(0, 0).empty());
    EXPECT_EQ(t->areas[0], TAreaRecord{});
}

// Files before the second date limit carry a list of areas ahead of the text table. Entries are
// numbered from 1, so number 3 fills areas[2] and 200 fills areas[199], and number 0 ends the
// list. Column 0 is then formatted from the areas, the reverse of the present layout.
TEST(TrailingSections, LegacyAreaListFillsAreasAndColumnZero)
{
    TCurrent<TDocument>::Scoped doc;
    const QDateTime old{QDate(1999, 3, 9), QTime(21, 29)};
    Bytes b;
    b.i32(3).u8(1).i32(1).i32(2).i32(3).i32(4);
    b.i32(200).u8(1).i32(NG).i32(NG).i32(7).i32(NG);
    b.i32(0); // ends the list
    b.i16(1).i16(10005).sstr("\"x").i16(-1);
    b.raw(EmptyIconSection());

    auto t = std::make_unique<TTables>();
    // The list has no number 1, so this old record must be cleared.
    t->areas[0] = Area(9, 9, 9, 9);
    ByteReader r = ReaderOf(b);
    EXPECT_TRUE(ReadTrailingSections(t->table, t->areas, t->names, r, true, old));
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(t->areas[0], TAreaRecord{});
    EXPECT_EQ(t->areas[2], Area(1, 2, 3, 4));
    EXPECT_EQ(t->table.cell(0, 2), "1,2,3,4");
    EXPECT_EQ(t->table.cell(0, 199), " , ,7, ");
    ASSERT_TRUE(TextTableHas(10005));
    EXPECT_EQ(TextTableEntry(10005).text, "\"x");
    // The icon section in the file is empty, so this name comes from the built-in ones.
    EXPECT_EQ(t->names.entry(203, 1).text, "Klawisz");
}

// The end of the file exactly between two entries is accepted in place of the closing 0. An end
// inside a number or a record is reported, and the partial record is not stored, while the whole
// one before it is kept.
TEST(TrailingSections, LegacyAreaListEndsAtEndOfFileOrShortRecord)
{
    TCurrent<TDocument>::Scoped doc;
    const QDateTime old{QDate(1998, 1, 1), QTime(0, 0)};
    struct TCase {
        const char *what;
        QByteArray bytes;
        bool whole;
    };
    const TCase cases[] = {
        {"end of file after a record", Bytes().i32(1).u8(1).i32(1).i32(2).i32(3).i32(4), true},
        {"short record", Bytes().i32(1).u8(1).i32(1).i32(2).i32(3).i32(4).i32(2).u8(1).i32(5), false},
        {"short number", Bytes().i32(1).u8(1).i32(1).i32(2).i32(3).i32(4).u8(2), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto t = std::make_unique<TTables>();
        ByteReader r = ReaderOf(c.bytes);
        EXPECT_EQ(ReadTrailingSections(t->table, t->areas, t->names, r, true, old), c.whole);
        EXPECT_EQ(t->areas[0], Area(1, 2, 3, 4));
        EXPECT_EQ(t->areas[1], TAreaRecord{});
        EXPECT_EQ(t->table.cell(0, 0), "1,2,3,4");
    }
}

// A present-day file has no area list, so the areas and column 0 from the table section must pass
// through untouched. The file may end before either section, but not inside one.
TEST(TrailingSections, CurrentFileHasNoAreaListAndReportsCuts)
{
    TCurrent<TDocument>::Scoped doc;
    Bytes text;
    text.i16(1).i16(10001).sstr("\"hej").i16(-1);
    struct TCase {
        const char *what;
        QByteArray bytes;
        bool whole;
        bool hasText;
    };
    const TCase cases[] = {
        {"both sections", QByteArray(text) + QByteArray(EmptyIconSection()), true, true},
        {"file ends after the table", QByteArray(), true, false},
        {"file ends after the text table", text, true, true},
        {"icon section cut", QByteArray(text) + QByteArray(Bytes().i16(0).i16(2).i16(40).sstr("a").i16(1)), false, true},
        {"text table cut", Bytes().i16(2).i16(10001).sstr("\"hej"), false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto t = std::make_unique<TTables>();
        t->table.cell(0, 0) = "5,5,5,5";
        t->areas[0] = Area(5, 5, 5, 5);
        ByteReader r = ReaderOf(c.bytes);
        EXPECT_EQ(ReadTrailingSections(t->table, t->areas, t->names, r, true, Today), c.whole);
        EXPECT_EQ(t->table.cell(0, 0), "5,5,5,5");
        EXPECT_EQ(t->areas[0], Area(5, 5, 5, 5));
        // The cases share one document, and the second expects no text although the first loaded
        // one. That holds because reading empties the text table first.
        EXPECT_EQ(TextTableHas(10001), c.hasText);
        // The built-in names are in place whether the icon section is whole, cut or absent.
        EXPECT_EQ(t->names.entry(202, 110).text, "truskawkowy=4");
    }
}

// Starting without a file resets the texts and names, but leaves the resource table alone, as
// clearing that is the job of ReadTableSection.
TEST(TrailingSections, WithoutFileEmptiesTextTableAndResetsNames)
{
    TCurrent<TDocument>::Scoped doc;
    TextTableEntry(10003).text = "\"a";
    auto t = std::make_unique<TTables>();
    t->names.entry(203, 40).text = "stare";
    t->table.cell(0, 0) = "1,1";
    ByteReader none;
    EXPECT_TRUE(ReadTrailingSections(t->table, t->areas, t->names, none, false, Today));
    EXPECT_FALSE(TextTableHas(10003));
    EXPECT_TRUE(t->names.entry(203, 40).text.empty());
    EXPECT_EQ(t->names.entry(203, 1).text, "Klawisz");
    EXPECT_EQ(t->table.cell(0, 0), "1,1");
}

// The texts are written in rising number order, 1 before 10005, although 10005 was stored first.
// In the icon section, a name set for 204 lands under bank 3, and built-in names are left out, so
// bank 2 has a count of 0.
TEST(TrailingSections, WriteThenReadGivesTheSameTables)
{
    TCurrent<TDocument>::Scoped doc;
    TProgramBuffer &p = ProgramBuffer();
    p.count = 2;
    p[0] = 310005;
    p[1] = 300001;
    TextTableEntry(10005).text = "\"abc";
    TextTableEntry(1).text = "uwaga";
    auto t = std::make_unique<TTables>();
    CreateIconNameTable(t->names);
    t->names.entry(204, 50) = {ShortString("x=1"), 4};
    t->areas[10] = Area(0, 0, 14, 9);
    t->table.cell(ColumnMidi, 3) = "\"a b.mid\" 1 2";

    ByteWriter w;
    WriteTableSection(t->table, t->areas, w);
    WriteTrailingSections(t->names, w);

    Bytes expectedTail;
    expectedTail.i16(2).i16(1).sstr("uwaga").i16(10005).sstr("\"abc").i16(-1);
    expectedTail.i16(0).i16(0).i16(1).i16(0).i16(2).i16(0).i16(3).i16(1).i16(50).sstr("x=1").i16(4);
    for (int bank = 4; bank < 10; ++bank)
        expectedTail.i16(bank).i16(0);
    EXPECT_TRUE(BytesOf(w).endsWith(QByteArray(expectedTail)));

    // Without this the texts set above would still be there, and the last check could pass without
    // anything being read.
    TextTableClear();
    auto back = std::make_unique<TTables>();
    ByteReader r(w.data());
    EXPECT_TRUE(ReadTableSection(back->table, back->areas, r, true, Today));
    EXPECT_TRUE(ReadTrailingSections(back->table, back->areas, back->names, r, true, Today));
    EXPECT_TRUE(r.atEnd());
    // Equal because WriteTableSection already put "0,0,14,9" into column 0 of the source table;
    // this test never set that cell itself.
    EXPECT_EQ(back->table.cells, t->table.cells);
    EXPECT_EQ(back->areas, t->areas);
    EXPECT_EQ(back->names.entry(204, 50).text, "x=1");
    EXPECT_EQ(back->names.entry(204, 50).tag, 4);
    EXPECT_EQ(TextTableEntry(10005).text, "\"abc");
}
