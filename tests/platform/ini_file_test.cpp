/*
 * Tests TIniFile on real files in a temporary folder: bytes are written, an object is opened on
 * the path, and its answers or the bytes it leaves behind are compared. Section and key names
 * match whatever their letter case, values are raw bytes, and a rewritten file has CR LF line
 * ends. Outside a BeginUpdate and EndUpdate pair a write reaches the file at once, which a second
 * object on the same path can see. Speed on long sections is checked with work counters, not with
 * time.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    test::TempDir dir_;
    // Must stay below dir_: members are initialised in the order of declaration, and this one uses
    // dir_.
    QString path_ = dir_.file("TAMRIE.INI");
};

TEST_F(IniFileTest, Read_SectionsAndKeysIgnoreCaseValuesAreRawAndTrimmed)
{
    // The line ends are mixed on purpose. The letter d is written as \x64 because a plain d after
    // \xF3 would be read as one more hex digit.
    dir_.write("TAMRIE.INI", "[Options]\r\n  ShowErrors = 0 \r\nName=\"quoted\" a=b\r\n"
                             "Path=C:\\Hry\\x;y\r\n\r\n[FONTS]\nFont1=\nFont2=\xA3\xF3\x64\xBC\n");
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("OPTIONS", "showerrors", "d"), "0");
    // The quotes stay, and only the first = splits the line; the second belongs to the value.
    EXPECT_EQ(ini.ReadString("options", "NAME", "d"), "\"quoted\" a=b");
    // A semicolon inside a value does not start a comment.
    EXPECT_EQ(ini.ReadString("Options", "Path", "d"), "C:\\Hry\\x;y");
    EXPECT_EQ(ini.ReadString("fonts", "Font1", "d"), ""); // present but empty
    EXPECT_EQ(ini.ReadString("fonts", "Font2", "d"), "\xA3\xF3\x64\xBC");
    EXPECT_EQ(ini.ReadString("fonts", "Font3", "d"), "d");
    EXPECT_EQ(ini.ReadString("Missing", "Font1", "d"), "d");
    EXPECT_TRUE(ini.ValueExists("FONTS", "FONT1"));
    EXPECT_TRUE(ini.SectionExists("fonts"));
    // Keys come back in file order and spelled as in the file, the empty one included.
    EXPECT_EQ(ini.ReadSection("fonts"), (std::vector<std::string>{"Font1", "Font2"}));
}

TEST_F(IniFileTest, ReadSectionValues_GivesEachKeyOnceAsReadStringReadsIt)
{
    // The second file2 is dropped as a repeat, and so is the \xB3 key, which differs from the \xA3
    // key only in letter case. The line without = is skipped, and the second [history] section is
    // not merged in.
    dir_.write("TAMRIE.INI", "[History]\r\nCount=9\r\nFile2 = b \r\nnot a key\r\nfile2=again\r\nFile1=a\r\n"
                             "\xA3\xF3\x64\xBC=x\r\n\xB3\xF3\x64\xBC=y\r\n[Other]\r\nFile3=c\r\n[history]\r\nFile4=d\r\n");
    TIniFile ini(path_);
    const std::vector<std::pair<std::string, std::string>> values = ini.ReadSectionValues("HISTORY");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Count", "9"}, {"File2", "b"}, {"File1", "a"}, {"\xA3\xF3\x64\xBC", "x"}};
    EXPECT_EQ(values, expected);
    for (const auto &[key, value] : values)
        EXPECT_EQ(ini.ReadString("History", key, "?"), value) << key;
    EXPECT_TRUE(ini.ReadSectionValues("Missing").empty());
}

TEST_F(IniFileTest, ReadInteger_AndBool)
{
    // Both $ and 0x introduce hex digits. $FFFFFFFF fills 32 bits and reads as -1, while the
    // decimal value in g is too large and gives the default 5, as do trailing letters and an empty
    // value.
    dir_.write("TAMRIE.INI", "[S]\na=12\nb=-7\nc=$FF\nd=0x10\ne=12abc\nf=\ng=99999999999\n"
                             "h=$FFFFFFFF\nt=1\nz=0\nw=yes\n");
    TIniFile ini(path_);
    struct Case {
        const char *key;
        int value;
    } cases[] = {{"a", 12}, {"b", -7}, {"c", 255},  {"d", 16}, {"e", 5},
                 {"f", 5},  {"g", 5},  {"h", -1},   {"x", 5}};
    for (const Case &c : cases)
        EXPECT_EQ(ini.ReadInteger("s", c.key, 5), c.value) << c.key;
    EXPECT_TRUE(ini.ReadBool("S", "t", false));
    EXPECT_FALSE(ini.ReadBool("S", "z", true));
    EXPECT_TRUE(ini.ReadBool("S", "w", true)); // not a number: the default
    EXPECT_FALSE(ini.ReadBool("S", "w", false));
    EXPECT_TRUE(ini.ReadBool("S", "missing", true));
}

TEST_F(IniFileTest, MissingOrUnreadableFileReadsEmpty)
{
    TIniFile missing(dir_.file("none.ini"));
    EXPECT_EQ(missing.ReadInteger("A", "b", 3), 3);
    // A folder exists at this path but cannot be read as a file; it counts as empty and raises
    // nothing.
    QDir(dir_.path()).mkdir("folder.ini");
    TIniFile folder(dir_.file("folder.ini"));
    EXPECT_FALSE(folder.SectionExists("A"));
}

TEST_F(IniFileTest, Write_KeepsFileOrderAndUnknownLines)
{
    dir_.write("TAMRIE.INI", "; comment\n[A]\nx=1\ngarbage line\n\n[B]\ny=2\n");
    TIniFile ini(path_);
    ini.WriteString("a", "X", "10");        // replaced in place, key spelled as written
    ini.WriteInteger("A", "z", -3);         // appended after the section's last line
    ini.WriteBool("C", "flag", true);       // a new section at the end
    ini.WriteString("b", "y", "\xB9\xE6"); // raw code page 1250 bytes
    // Lines that were not edited survive, but their LF ends become CR LF. The key z lands before
    // the blank line that closes [A], and a blank line is put before the new [C].
    EXPECT_EQ(dir_.read("TAMRIE.INI"),
              QByteArray("; comment\r\n[A]\r\nX=10\r\ngarbage line\r\nz=-3\r\n\r\n[B]\r\ny=\xB9\xE6\r\n"
                         "\r\n[C]\r\nflag=1\r\n"));
}

TEST_F(IniFileTest, WriteToNewFile)
{
    {
        TIniFile ini(path_);
        ini.WriteString("OPTIONS", "A", "x");
        ini.WriteBool("OPTIONS", "B", false);
    }
    // The first section of a new file gets no blank line above it.
    EXPECT_EQ(dir_.read("TAMRIE.INI"), QByteArray("[OPTIONS]\r\nA=x\r\nB=0\r\n"));
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey)
{
    dir_.write("TAMRIE.INI", "[FONTS]\nFont1=a\nFont2=b\n[OPTIONS]\nA=1\nB=2\n[fonts]\nFont3=c\n");
    TIniFile ini(path_);
    // Removes both [FONTS] and [fonts], although reading a section stops at the first one of that
    // name.
    ini.EraseSection("Fonts");
    ini.DeleteKey("options", "a");
    ini.DeleteKey("options", "missing");
    EXPECT_EQ(dir_.read("TAMRIE.INI"), QByteArray("[OPTIONS]\r\nB=2\r\n"));
    EXPECT_FALSE(ini.SectionExists("FONTS"));
}

TEST_F(IniFileTest, WritesThroughAtOnceUnlessBatched)
{
    TIniFile ini(path_);
    ini.WriteString("A", "k", "1");
    EXPECT_EQ(TIniFile(path_).ReadString("A", "k", ""), "1");
    ini.BeginUpdate();
    ini.WriteString("A", "k", "2");
    // Updates nest: the inner EndUpdate writes nothing, so the file still holds 1 until the outer
    // one is reached.
    ini.BeginUpdate();
    ini.WriteString("A", "m", "3");
    ini.EndUpdate();
    EXPECT_EQ(TIniFile(path_).ReadString("A", "k", ""), "1");
    ini.EndUpdate();
    EXPECT_EQ(TIniFile(path_).ReadString("A", "k", ""), "2");
    EXPECT_EQ(TIniFile(path_).ReadString("A", "m", ""), "3");
}

TEST_F(IniFileTest, ValueWithLineBreakStaysOneLine)
{
    TIniFile ini(path_);
    ini.WriteString("A", "k", "one\r\n[B]\nx=1");
    TIniFile back(path_);
    EXPECT_FALSE(back.SectionExists("B"));
    // CR and LF each became a space, hence the two spaces after "one". Written raw, the value
    // would have opened a section B.
    EXPECT_EQ(back.ReadString("A", "k", ""), "one  [B] x=1");
}

TEST_F(IniFileTest, FailedWriteRaisesAndKeepsOldFile)
{
    dir_.write("TAMRIE.INI", "[A]\nk=old\n");
    ASSERT_TRUE(SetFileAttributes(path_, faReadOnly));
    TIniFile ini(path_);
    EXPECT_THROW(ini.WriteString("A", "k", "new"), EIniFileError);
    EXPECT_EQ(dir_.read("TAMRIE.INI"), QByteArray("[A]\nk=old\n"));
    // Opening a path in a folder that does not exist is no error; only the write raises.
    TIniFile none(dir_.file("no/such/folder/x.ini"));
    EXPECT_THROW(none.WriteString("A", "k", "v"), EIniFileError);
}

TEST_F(IniFileTest, DamagedFileIsReadWithoutHarm)
{
    QByteArray junk;
    // 37 is odd, so every 256 steps run through all byte values, with NUL, CR, LF and brackets
    // among them.
    for (int i = 0; i < 3000; ++i)
        junk.append(static_cast<char>((i * 37) & 0xFF));
    // Adds an unclosed section header, an empty section name and two lines with no key before the
    // one good section.
    junk.append("\n[A\n=novalue\n[]\n=x\n[B]\nk=v");
    dir_.write("TAMRIE.INI", junk);
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("B", "k", ""), "v"); // the last line has no line end
    ini.WriteString("B", "k", "w");
    // The first LF of the junk is at index 194 and the first CR at 201, so these 100 bytes lie
    // within the first line and are untouched by the new line ends.
    EXPECT_TRUE(dir_.read("TAMRIE.INI").startsWith(junk.left(100)));
    EXPECT_EQ(TIniFile(path_).ReadString("B", "k", ""), "w");
}

// Many keys of one section: each read after the first is found without walking the section,
// and the first of two equal keys (letter case aside, also beyond ASCII) is the one read,
// replaced and deleted.
TEST_F(IniFileTest, KeysOfALongSectionAreFoundWithoutWalkingIt_AndTheFirstOfEqualKeysWins)
{
    constexpr int Lines = 20000;
    QByteArray bytes("[OPTIONS]\r\n");
    for (int i = 0; i < Lines; ++i)
        bytes += "a" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    bytes += "A7=again\r\n\xA3\xF3\x64\xBC=first\r\n\xB3\xF3\x64\xBC=second\r\n[Other]\r\nx=1\r\n";
    dir_.write("TAMRIE.INI", bytes);
    TIniFile ini(path_);
    // The counters are shared by all objects, so only the difference from here on counts.
    const TIniFile::TWork before = TIniFile::Work();
    // Steps of 7 include a7 itself, which must read 7 and not the later "again".
    for (int i = 0; i < Lines; i += 7)
        EXPECT_EQ(ini.ReadInteger("options", "A" + std::to_string(i), -1), i);
    EXPECT_EQ(ini.ReadString("OPTIONS", "a7", ""), "7");
    // Here the first letter is small and the next two are capitals, so the key equals both stored
    // spellings and the first one answers.
    EXPECT_EQ(ini.ReadString("OPTIONS", "\xB3\xD3\x44\xBC", ""), "first");
    EXPECT_FALSE(ini.ValueExists("OPTIONS", "b"));
    const uint64_t walked = TIniFile::Work().LinesWalked - before.LinesWalked;
    // The section holds 20003 keys, so the limit of 20010 leaves room for one walk but not for a
    // second, not even for the missing key b.
    EXPECT_LE(walked, static_cast<uint64_t>(Lines + 10));

    ini.WriteString("options", "a7", "changed");
    EXPECT_EQ(ini.ReadString("OPTIONS", "A7", ""), "changed");
    ini.DeleteKey("OPTIONS", "a7");
    // With the first of the equal keys gone, the next one comes into view, so the lookup must be
    // kept in step with deletions.
    EXPECT_EQ(ini.ReadString("OPTIONS", "A7", ""), "again");
    TIniFile back(path_);
    EXPECT_EQ(back.ReadString("OPTIONS", "A7", ""), "again");
    EXPECT_EQ(back.ReadString("Other", "X", ""), "1");
}

// Writing as many keys as a long section holds costs one walk of it, not one per key; the
// file is read once per object.
TEST_F(IniFileTest, WritingManyKeysIsLinear_AndTheFileIsReadOncePerObject)
{
    constexpr int Keys = 30000;
    QByteArray bytes("[History]\r\nCount=30000\r\n");
    for (int i = 1; i <= Keys; ++i)
        bytes += "File" + QByteArray::number(i) + "=/tmp/none/P" + QByteArray::number(i) + ".TPR\r\n";
    dir_.write("TAMRIE.INI", bytes);
    const TIniFile::TWork before = TIniFile::Work();
    TIniFile ini(path_);
    // The one parse happens in the constructor; the count is the same after all the writes below.
    EXPECT_EQ(TIniFile::Work().Parses - before.Parses, 1u);
    ini.BeginUpdate();
    for (int i = 1; i <= Keys; ++i)
        ini.WriteString("History", "File" + std::to_string(i), "/new/" + std::to_string(i));
    // These keys are new, and adding them must not walk the section again to find its end.
    for (int i = 1; i <= 100; ++i)
        ini.WriteString("History", "More" + std::to_string(i), "x");
    ini.EndUpdate();
    EXPECT_LE(TIniFile::Work().LinesWalked - before.LinesWalked, static_cast<uint64_t>(Keys + 10));
    EXPECT_EQ(TIniFile::Work().Parses - before.Parses, 1u);
    TIniFile back(path_);
    EXPECT_EQ(back.ReadString("History", "File1", ""), "/new/1");
    EXPECT_EQ(back.ReadString("History", "File30000", ""), "/new/30000");
    EXPECT_EQ(back.ReadSection("History").back(), "More100");
    // 30000 File keys, 100 More keys and Count.
    EXPECT_EQ(back.ReadSection("History").size(), static_cast<size_t>(Keys + 101));
}

// Edits one after another give the file the old line-by-line editing gave it.
TEST_F(IniFileTest, EditsInARow_KeepTheFileAsWritten)
{
    struct Case {
        const char *before;
        std::function<void(TIniFile &)> edit;
        const char *after;
    } cases[] = {
        {"[A]\nx=1\n\n", [](TIniFile &f) { f.WriteString("B", "k", "v"); }, "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"[A]\nx=1\n",
         [](TIniFile &f) {
             f.WriteString("B", "k", "v");
             // Erasing [A] also takes the blank line that was put before [B], so the file then
             // starts with [B].
             f.EraseSection("A");
             f.WriteString("C", "m", "n");
         },
         "[B]\r\nk=v\r\n\r\n[C]\r\nm=n\r\n"},
        {"[A]\na=1\n\nb=2\n\n",
         [](TIniFile &f) {
             // c goes after b, the last line that is not blank. Deleting b then leaves c below the
             // inner blank line, d follows c, and the closing blank line stays last.
             f.WriteString("A", "c", "3");
             f.DeleteKey("A", "b");
             f.WriteString("A", "d", "4");
         },
         "[A]\r\na=1\r\n\r\nc=3\r\nd=4\r\n\r\n"},
        {"x=0\n[A]\n[B]\ny=1\n",
         [](TIniFile &f) {
             f.WriteString("a", "k", "v");
             // Once [B] is gone, the next write creates the section anew and spells it [b]. The
             // line x=0 above all sections is kept.
             f.EraseSection("B");
             f.WriteString("b", "z", "2");
         },
         "x=0\r\n[A]\r\nk=v\r\n\r\n[b]\r\nz=2\r\n"},
        {"[A]\nk=1\n",
         [](TIniFile &f) {
             for (int i = 0; i < 20000; ++i)
                 f.WriteString("A", "k", std::to_string(i));
         },
         "[A]\r\nk=19999\r\n"},
    };
    for (const Case &c : cases) {
        dir_.write("TAMRIE.INI", c.before);
        TIniFile ini(path_);
        // Batching keeps the edits in memory, so the 20000 writes of the last case do not each
        // rewrite the file.
        ini.BeginUpdate();
        c.edit(ini);
        ini.EndUpdate();
        EXPECT_EQ(dir_.read("TAMRIE.INI").toStdString(), std::string(c.after)) << c.before;
    }
}

} // namespace
} // namespace tamrie
