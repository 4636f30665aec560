/*
 * Checks where a bank slot gets its picture: from a file beside the program or scene, from the
 * executable's folder, or, for bank 0, from a built-in picture. BankFolders sets up the folders
 * and puts fresh document, bank and scene state in place, so it has to exist before a test writes
 * files or calls EnsureBankLoaded. The tests then look at the slot, its transparency and flag
 * bytes, and the name BankFileName reports. The last test decodes one row of items directly,
 * without slots or files.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/bank_file.h"
#include "core/bank_slots.h"
#include "core/document.h"
#include "core/item_drawing.h"
#include "core/scene_file.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "platform/palette.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::TempDir;

namespace {

// A program in one folder and the executable's folder in another, with fresh slot tables.
struct BankFolders {
    TempDir program, exe, scene;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TBankState>::Scoped banks;
    TCurrent<TSceneState>::Scoped scenes;

    BankFolders()
    {
        // The document's ProgramFolder is where the program's own banks lie, while
        // SetProgramFolder names the executable's folder with the TAMRIE files. Swapped, the
        // fallback tests would look in the wrong place.
        document->ProgramFolder = ToShortString(program.path() + "/");
        SetProgramFolder(exe.path() + "/");
        scenes->SceneFolder = ToShortString(scene.path() + "/");
        scenes->SceneName = "plac";
    }
    // Runs before the members are destroyed, so the folder is reset while the TempDir it names
    // still exists.
    ~BankFolders() { SetProgramFolder(QString()); }

    // A bank file whose every pixel has colour `colour` and whose item 1 has transparency and
    // flag bytes as given.
    static void WriteBank(const QString &path, int colour, uint8_t transparency = 255, uint8_t flag = 1)
    {
        TRaster picture(BankWidth, BankHeight, PalettePixel(colour));
        TTransColorTable trans;
        trans.fill(255);
        trans[0] = transparency;
        TItemFlagTable flags;
        flags.fill(1);
        flags[0] = flag;
        SaveBankBitmapFile(picture, &trans, &flags, true, ToShortString(path));
    }
};

const TBankSlot &ProgramSlot(int bank) { return ProgramBanks()[static_cast<size_t>(bank)]; }

} // namespace

TEST(BankSlots, Bank_LoadsFromBesideTheProgram)
{
    BankFolders f;
    f.document->ProgramName = "Gra";
    BankFolders::WriteBank(f.program.file("Gra.B05"), 12, 0x80, 7);
    // A rival in another colour: finding colour 12 below shows that the program's own file goes
    // first.
    BankFolders::WriteBank(f.exe.file("TAMRIE.B05"), 3);
    ASSERT_TRUE(EnsureBankLoaded(ProgramTable, 5));
    const TBankSlot &slot = ProgramSlot(5);
    EXPECT_EQ(slot.Picture->pixel(300, 200), PalettePixel(12));
    // Unlike ReadBankFile, which would turn 0x80 into 255.
    EXPECT_EQ(slot.Transparency[0], 0x80); // kept as stored
    EXPECT_EQ(slot.Flags[0], 7);
    EXPECT_EQ(slot.Transparency[1], 255);
    // Program banks sit 200 places up in this table. 1 marks the program's own file; a file from
    // the executable's folder gives 0, as the next test shows.
    EXPECT_EQ(f.banks->OwnBankFlags[200 + 5], 1);
    ShortString name;
    BankFileName(ProgramTable, 5, name);
    EXPECT_EQ(name, "gra.b05");
}

TEST(BankSlots, Bank_FallsBackToTheExecutablesFolder)
{
    BankFolders f;
    BankFolders::WriteBank(f.exe.file("TAMRIE.C12"), 3);
    ASSERT_TRUE(EnsureBankLoaded(ProgramTable, 112));
    EXPECT_EQ(ProgramSlot(112).Picture->pixel(0, 0), PalettePixel(3));
    EXPECT_EQ(f.banks->OwnBankFlags[200 + 112], 0);
    ShortString name;
    BankFileName(ProgramTable, 112, name);
    EXPECT_EQ(name, "tamrie.c12");
}

TEST(BankSlots, ProgramWithoutName_LooksForProg)
{
    BankFolders f;
    BankFolders::WriteBank(f.program.file("prog.B05"), 9);
    EXPECT_TRUE(EnsureBankLoaded(ProgramTable, 5));
    EXPECT_EQ(ProgramSlot(5).Picture->pixel(0, 0), PalettePixel(9));
}

TEST(BankSlots, SceneBanks_LoadFromBesideTheScene)
{
    BankFolders f;
    BankFolders::WriteBank(f.scene.file("plac.B07"), 14);
    ASSERT_TRUE(EnsureBankLoaded(SceneTable, 7));
    EXPECT_EQ(SceneBanks()[7].Picture->pixel(1, 1), PalettePixel(14));
    EXPECT_FALSE(ProgramSlot(7).Picture);
}

TEST(BankSlots, MissingBank_StaysEmpty)
{
    BankFolders f;
    EXPECT_FALSE(EnsureBankLoaded(ProgramTable, 5));
    EXPECT_FALSE(ProgramSlot(5).Picture);
    ShortString name;
    BankFileName(ProgramTable, 5, name);
    EXPECT_EQ(name, "???.b05");
    EXPECT_FALSE(LoadBankBitmap("nowhere/x", 5, f.banks->ProgramBanks[5]));
}

TEST(BankSlots, BankZeroWithoutFiles_GetsTheBuiltInPicture)
{
    BankFolders f;
    ASSERT_TRUE(EnsureBankLoaded(ProgramTable, 0));
    const TRaster &picture = *ProgramSlot(0).Picture;
    EXPECT_EQ(picture.width(), BankWidth);
    EXPECT_EQ(picture.height(), BankHeight);
    EXPECT_EQ(picture, LoadPaletteBitmap("BNK000BITMAP"));
    // The built-in picture counts as the program's own, so the bank is reported as prog.b00
    // although no such file exists.
    EXPECT_EQ(f.banks->OwnBankFlags[200], 1);
    ShortString name;
    BankFileName(ProgramTable, 0, name);
    EXPECT_EQ(name, "prog.b00");
}

TEST(BankSlots, ForeignOrShortFile_CountsAsMissing)
{
    BankFolders f;
    BankFolders::WriteBank(f.program.file("prog.B05"), 9);
    QByteArray good = f.program.read("prog.B05");
    struct Case { const char *name; QByteArray bytes; } cases[] = {
        {"short", good.left(BankFileSize - 100)},
        {"foreign", QByteArray("XANK") + good.mid(4)},
        {"empty", QByteArray()},
    };
    for (const Case &c : cases) {
        for (int bank : {0, 5}) {
            // Fresh slots for each round, so a picture from an earlier one cannot answer for this
            // one.
            TCurrent<TBankState>::Scoped fresh;
            f.program.write(bank == 0 ? "prog.B00" : "prog.B05", c.bytes);
            // A planted value: the table has to go back to 255 even when the load fails, so
            // nothing from before stays behind.
            fresh->ProgramBanks[static_cast<size_t>(bank)].Transparency[3] = 4;
            const bool loaded = EnsureBankLoaded(ProgramTable, bank);
            const TBankSlot &slot = ProgramSlot(bank);
            if (bank == 0) {
                ASSERT_TRUE(loaded) << c.name;
                // The built-in picture whole, nothing of the damaged file.
                EXPECT_EQ(*slot.Picture, LoadPaletteBitmap("BNK000BITMAP")) << c.name;
            } else {
                EXPECT_FALSE(loaded) << c.name;
                EXPECT_FALSE(slot.Picture) << c.name;
            }
            EXPECT_EQ(slot.Transparency[3], 255) << c.name;
        }
        QFile::remove(f.program.file("prog.B00"));
    }
}

TEST(BankSlots, ValidityBounds)
{
    BankFolders f;
    // Program banks run from 0 to 210 and scene banks from 0 to 199, so 211 and 200 are the first
    // numbers past the end.
    EXPECT_FALSE(EnsureBankLoaded(ProgramTable, 211));
    EXPECT_FALSE(EnsureBankLoaded(SceneTable, 200));
    EXPECT_FALSE(EnsureBankLoaded(ProgramTable, -1));
    EXPECT_FALSE(BankFileExists(ProgramTable, 211, true));
    EXPECT_FALSE(BankFileExists(SceneTable, 200, true));
    // The command banks have no files: loaded at start from the built-in pictures.
    EXPECT_FALSE(EnsureBankLoaded(ProgramTable, 205));
    // A command bank counts as loaded once its slot has a picture; the call above did not fetch
    // one.
    f.banks->ProgramBanks[205].Picture = std::make_unique<TRaster>(BankWidth, BankHeight);
    EXPECT_TRUE(EnsureBankLoaded(ProgramTable, 205));
    EXPECT_TRUE(BankFileExists(ProgramTable, 205, false));
}

TEST(BankSlots, BankFileName_OutsideTheFileBanks)
{
    BankFolders f;
    struct Case { bool selector; int bank; const char *name; } cases[] = {
        {ProgramTable, 200, ""}, {ProgramTable, 210, ""}, {ProgramTable, -3, ""},
        {ProgramTable, 211, "???"}, {SceneTable, 200, "???"}, {SceneTable, -1, "???"},
    };
    for (const Case &c : cases) {
        ShortString name("x");
        BankFileName(c.selector, c.bank, name);
        EXPECT_EQ(name, c.name) << c.bank;
    }
}

TEST(BankSlots, BankFileExists_OwnFolderThenDefault)
{
    BankFolders f;
    BankFolders::WriteBank(f.program.file("prog.B08"), 1);
    BankFolders::WriteBank(f.exe.file("TAMRIE.B09"), 1);
    // The flag picks the place to look: true is beside the program, false the executable's folder.
    // Bank 8 lies beside the program and is therefore not found with false.
    EXPECT_TRUE(BankFileExists(ProgramTable, 8, true));
    EXPECT_FALSE(BankFileExists(ProgramTable, 8, false));
    EXPECT_TRUE(BankFileExists(ProgramTable, 9, false));
    EXPECT_FALSE(BankFileExists(ProgramTable, 10, true));
    // Bank 0 counts as present without a file, as the built-in picture can stand in for it.
    EXPECT_TRUE(BankFileExists(ProgramTable, 0, false));
}

TEST(BankSlots, FreeBankBitmaps_KeepsTheCommandBanks)
{
    BankFolders f;
    // The edges of both ranges: 0 and 199 have to be freed, while 200 and 210 are command banks,
    // which could not be loaded from a file again.
    for (int bank : {0, 199, 200, 210})
        f.banks->ProgramBanks[static_cast<size_t>(bank)].Picture = std::make_unique<TRaster>(2, 2);
    f.banks->SceneBanks[199].Picture = std::make_unique<TRaster>(2, 2);
    FreeBankBitmaps(ProgramBanks());
    FreeBankBitmaps(SceneBanks());
    EXPECT_FALSE(ProgramSlot(0).Picture);
    EXPECT_FALSE(ProgramSlot(199).Picture);
    EXPECT_TRUE(ProgramSlot(200).Picture);
    EXPECT_TRUE(ProgramSlot(210).Picture);
    EXPECT_FALSE(SceneBanks()[199].Picture);
}

TEST(BankSlots, DecodeBankItemRows_PlacesLinesBottomUp)
{
    std::vector<uint8_t> row(BankRowBlockSize, 0);
    // Item 0, top line, pixel 0 = 1001; pixel 39 (the 40th) = 1111; item 1, line 28, pixel 0 = 0110.
    row[4 + 0] = 0x80;
    row[4 + 15] = 0x80;
    // Offsets 4, 9, 14 and 19 are the last bytes of the four 5-byte planes, and 0x01 is their 40th
    // bit. An item is 39 wide, so this pixel falls where the next item begins.
    row[4 + 4] |= 0x01;
    row[4 + 9] |= 0x01;
    row[4 + 14] |= 0x01;
    row[4 + 19] |= 0x01;
    row[586 + 4 + 28 * 20 + 5] = 0x80;
    row[586 + 4 + 28 * 20 + 10] = 0x80;
    // 0xEE is no colour index, so a place that still holds it was not written.
    std::vector<uint8_t> pixels(29 * BankPixelLineSize, 0xEE);
    DecodeBankItemRows(std::span<uint8_t, 29 * BankPixelLineSize>(pixels.data(), pixels.size()),
                       std::span<const uint8_t, BankRowBlockSize>(row.data(), row.size()));
    EXPECT_EQ(pixels[28 * BankPixelLineSize + 0], 9);  // the top line is the last of the 29
    EXPECT_EQ(pixels[28 * BankPixelLineSize + 1], 0);
    EXPECT_EQ(pixels[28 * BankPixelLineSize + 39], 0); // the 40th pixel gave way to item 1
    EXPECT_EQ(pixels[0 * BankPixelLineSize + 39], 6);  // item 1's bottom line, first pixel
    // Item 14 starts at 14 * 39 = 546, so its 40th pixel lands at 585, one past the picture's last
    // column. No further item overwrites it, and the line buffer needs room for it.
    EXPECT_EQ(pixels[0 * BankPixelLineSize + 585], 0); // item 14's 40th pixel
    EXPECT_EQ(pixels[0 * BankPixelLineSize + 586], 0xEE);
}
