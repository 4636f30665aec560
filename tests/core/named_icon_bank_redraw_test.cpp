// A program load redraws the key and value banks only where their pictures would change: the
// banks drawn with that skip must be, pixel for pixel, the banks a full redraw draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/document.h"
#include "core/icon_name_table.h"
#include "core/item_drawing.h"
#include "core/named_icon_bank.h"
#include "core/program_file.h"
#include "core/program_words.h"
#include "core/settings.h"
#include "platform/palette.h"

using namespace tamrie;

namespace {

// Load hands this same fixed moment to every load, so the run with the skip and the run without it
// get identical arguments.
QDateTime Modern() { return {QDate(2020, 1, 1), QTime(12, 0)}; }

using TNames = std::vector<std::pair<TIconCode, std::string>>;

// The bytes of an empty program file whose icon-name section holds these names.
std::string ProgramWithNames(const TNames &names)
{
    // Must come before the first Document() call, so that the names go into a document of their
    // own. The byte lists are built on first use, inside a Load step, when a TWorld already holds
    // a document; this scope nests inside that one and ends before the load itself begins.
    TCurrent<TDocument>::Scoped document;
    CreateIconNameTable(Document().IconNames);
    // A code holds the bank in its thousands and the item in the rest: 203031 goes to bank 203,
    // item 31.
    for (const auto &[code, text] : names)
        Document().IconNames.entry(static_cast<int>(code / 1000), static_cast<int>(code % 1000)).text = ShortString(text);
    // The return value is built before the locals are destroyed, so the scoped document is still
    // the current one here.
    return ProgramFileBytes();
}

const std::string &Empty()
{
    // Built once, on the first call, so each later load gets the very same bytes.
    static const std::string bytes = ProgramWithNames({});
    return bytes;
}
// Names in constant, variable and array banks of the three kinds, one long enough to wrap.
const std::string &Named()
{
    static const std::string bytes = ProgramWithNames({{202001, "start=1"},
                                                       {202040, "koniec"},
                                                       {203031, "licznik"},
                                                       {204050, "Abcdefghijklmnop"},
                                                       {205002, "pol=0.5"},
                                                       {206040, "suma"},
                                                       {207121, "tablica"},
                                                       {208003, "imie=Ala"},
                                                       {209060, "tekst"},
                                                       {210130, "lista"}});
    return bytes;
}
// The same icons with other names, and one name less.
const std::string &Renamed()
{
    // Item 202040 is missing, so a load after Named has to turn a drawn icon blank again. Banks
    // 206, 207, 209 and 210 hold the same names as in Named, while 202 to 205 and 208 differ,
    // which mixes banks that may be kept with banks that must be drawn.
    static const std::string bytes = ProgramWithNames({{202001, "start=2"},
                                                       {203031, "licznik2"},
                                                       {204050, "Abc"},
                                                       {205002, "pol=0.25"},
                                                       {206040, "suma"},
                                                       {207121, "tablica"},
                                                       {208003, "imie=Ola"},
                                                       {209060, "tekst"},
                                                       {210130, "lista"}});
    return bytes;
}
// The names of Named with initial values, which put marks on the variables.
const std::string &Filled()
{
    // Banks 202, 205 and 208 are the same as in Named; the other six gain a value after the equals
    // sign.
    static const std::string bytes = ProgramWithNames({{202001, "start=1"},
                                                       {202040, "koniec"},
                                                       {203031, "licznik=5"},
                                                       {204050, "Abcdefghijklmnop=2"},
                                                       {205002, "pol=0.5"},
                                                       {206040, "suma=1.5"},
                                                       {207121, "tablica=3"},
                                                       {208003, "imie=Ala"},
                                                       {209060, "tekst=abc"},
                                                       {210130, "lista=x"}});
    return bytes;
}

// The pictures of program slots 200..210 as they are shown (a sheet still to be read is read) and
// the second command sheet.
std::vector<std::vector<QRgb>> CommandPictures()
{
    std::vector<std::vector<QRgb>> out;
    for (int bank = 200; bank <= 210; ++bank) {
        // A reference, so slot.Picture is read after EnsureBankLoaded has run and is the picture
        // that call left in the slot.
        const TBankSlot &slot = ProgramBanks()[static_cast<size_t>(bank)];
        // A bank that cannot be loaded adds an empty entry, which keeps index n standing for slot
        // 200 + n.
        out.push_back(EnsureBankLoaded(ProgramTable, bank) ? slot.Picture->pixels() : std::vector<QRgb>());
    }
    // Lands at index 11, after the eleven banks; the failure message in ExpectSameAsFullRedraw
    // relies on that place.
    out.push_back(SecondCommandSheet().pixels());
    return out;
}

// The current state that the steps work on. Each run makes its own, so no picture, name or
// remembered drawing passes from one run to the other.
struct TWorld {
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TBankState>::Scoped banks;
    TCurrent<TCommandSheetState>::Scoped sheets;
    TCurrent<TProgramWordState>::Scoped words;
    TCurrent<TNamedIconBankState>::Scoped named;
};

// One step of a session; `load` steps are where the two ways of drawing are compared.
struct TStep {
    const char *what;
    std::function<void()> run;
    bool load = false;
    // Looked at on load steps only, since the loop leaves the other steps before the check.
    bool expectAllSkipped = false; // every value bank keeps its picture untouched
};

TStep Start()
{
    // Every case begins with this step, because later steps need the pictures and the name table
    // to exist. Run again in the middle of a session, it sets up the banks anew after a load has
    // already drawn them.
    return {"start", [] {
                ResetBankTables();
                CommandBankPictures();
                CreateIconNameTable(Document().IconNames);
            }};
}
TStep Load(const std::string &(*bytes)(), bool expectAllSkipped = false)
{
    // The function is called when the step runs, not when the list of steps is made.
    return {"load", [bytes] { LoadProgramBytes(bytes(), Modern()); }, true, expectAllSkipped};
}
TStep Initialising(bool on)
{
    // The flag stays as set until another such step changes it, so it covers all loads in between.
    return {"initialising", [on] { NamedIconBanks().KeepStartPictures = on; }};
}
// A rename or paste: the entry changes and its icon alone is redrawn.
TStep Rename(TIconCode code, const char *text)
{
    // No load takes place here, so the bank stops matching the last loaded file behind the
    // loader's back. The next load of that file has to notice this and draw the file's name again.
    return {"rename", [code, text] {
                const int bank = static_cast<int>(code / 1000), item = static_cast<int>(code % 1000);
                Document().IconNames.entry(bank, item).text = ShortString(text);
                RedrawNamedIconBank(bank, item);
            }};
}

// Runs the steps once with the skip and once with every load drawing every bank, and compares
// after each load.
void ExpectSameAsFullRedraw(const char *name, const std::vector<TStep> &steps)
{
    // Indexed by load, then by picture in the order of CommandPictures, then by pixel.
    std::vector<std::vector<std::vector<QRgb>>> skipped, full;
    {
        TWorld world;
        for (const TStep &step : steps) {
            // The write counts of banks 200 to 210 before the step, at index bank - 200. An
            // unchanged count afterwards proves that a bank was not touched, which equal pixels
            // alone could not show.
            std::array<uint64_t, 11> writes{};
            for (int bank = 200; bank <= 210; ++bank)
                writes[static_cast<size_t>(bank - 200)] = CommandSlotWrites(bank);
            step.run();
            if (!step.load)
                continue;
            // Taken before the counts are compared, so a write caused by merely showing a bank
            // counts as well.
            skipped.push_back(CommandPictures());
            if (step.expectAllSkipped) {
                for (int bank = 202; bank <= 210; ++bank)
                    EXPECT_EQ(CommandSlotWrites(bank), writes[static_cast<size_t>(bank - 200)])
                        << name << ": bank " << bank << " was drawn again at load " << skipped.size();
            }
        }
    }
    {
        TWorld world;
        for (const TStep &step : steps) {
            // With the remembered drawings gone, the load has nothing to match a bank against and
            // draws them all. It has to be done before each load, as every load leaves new
            // drawings to remember.
            if (step.load)
                ForgetNamedIconBankDrawings();
            step.run();
            if (step.load)
                full.push_back(CommandPictures());
        }
    }
    // The loop below uses the indexes of one list on the other, so unequal lengths must stop here.
    ASSERT_EQ(skipped.size(), full.size()) << name;
    // Comparing inside EXPECT_TRUE reports the load and slot without printing whole lists of
    // pixels, and the loop goes on to find further differences.
    for (size_t load = 0; load < full.size(); ++load)
        for (size_t picture = 0; picture < full[load].size(); ++picture)
            EXPECT_TRUE(skipped[load][picture] == full[load][picture])
                << name << ": load " << load + 1 << ", picture of slot " << 200 + picture
                << (picture == 11 ? " (second command sheet)" : "");
}

} // namespace

TEST(NamedIconBankRedraw, LoadsThatSkipUnchangedBanks_DrawWhatAFullRedrawDraws)
{
    // Not a load step: the sheets and cells are redrawn in the new colour, and the next Load in
    // the case shows whether the named icons followed.
    const auto colour = [](int32_t c) {
        return TStep{"command colour", [c] {
                         Settings().CommandColor = c;
                         LoadCommandBanks(-1);
                         LoadEditorBankCells();
                     }};
    };
    // A load is expected to skip all value banks only when it directly follows a load of the same
    // bytes made with KeepStartPictures off. In the first case the second Load is therefore
    // unmarked: the one before it ran while the flag was on.
    struct Case { const char *name; std::vector<TStep> steps; } cases[] = {
        {"empty program, during initialisation and after",
         {Start(), Initialising(true), Load(Empty), Initialising(false), Load(Empty), Load(Empty, true)}},
        {"names in several banks, loaded again",
         {Start(), Initialising(true), Load(Named), Initialising(false), Load(Named), Load(Named, true)}},
        {"two loads while initialising",
         {Start(), Initialising(true), Load(Named), Load(Named), Initialising(false), Load(Named)}},
        {"names changed between loads",
         {Start(), Load(Named), Load(Renamed), Load(Named), Load(Named, true), Load(Empty), Load(Named)}},
        {"values filled in",
         {Start(), Load(Named), Load(Filled), Load(Filled, true), Load(Named)}},
        {"an icon renamed and redrawn alone, then the same file again",
         {Start(), Load(Named), Rename(203031, "inny"), Load(Named), Rename(207121, ""), Load(Named),
          Rename(202001, "start=1"), Load(Named)}},
        {"a bank sorted (redrawn from its normal picture)",
         {Start(), Load(Named), {"sort", [] { RedrawNamedIconBank(206, -1); }}, Load(Named)}},
        {"a constant bank's picture loaded again",
         {Start(), Load(Named), {"reload", [] { LoadCommandBanks(205); }}, Load(Named)}},
        {"the slot's picture handed to a drawing routine",
         {Start(), Load(Named),
          {"draw", [] { DrawBankCellFrom(*ProgramBanks()[209].Picture, SecondCommandSheet(), 209060); }}, Load(Named),
          {"recolour", [] { ApplyCommandColor(*ProgramBanks()[203].Picture, LoadPaletteBitmap(ShortString("BNKEX3BITMAP"))); }},
          Load(Named)}},
        {"the picture replaced by a new start",
         {Start(), Load(Named), Start(), Load(Named), Load(Named, true)}},
        {"another command colour",
         {Start(), Load(Named), colour(PaletteIndexWord(10)), Load(Named), colour(DefaultCommandColor), Load(Named)}},
    };
    for (const Case &c : cases)
        ExpectSameAsFullRedraw(c.name, c.steps);
}

TEST(NamedIconBankRedraw, StartPictures_SameAsEachSheetLoadedThenTheCommandSheetsAndTheirCells)
{
    // The start decodes each sheet once; the general road loads the slots one by one.
    for (int32_t colour : {DefaultCommandColor, PaletteIndexWord(9)}) {
        // Holds plain pixels, so it outlives the world of the inner block.
        std::vector<std::vector<QRgb>> general;
        {
            TWorld world;
            Settings().CommandColor = colour;
            ResetBankTables();
            // Bank 201 takes BNKEX1BITMAP; from 202 on the full sheets are used, so bank 202 takes
            // BNKEX2BITMAPFULL.
            for (int bank = 201; bank <= 210; ++bank) {
                const std::string sheet = "BNKEX" + std::to_string(bank - 200) + "BITMAP" + (bank > 201 ? "FULL" : "");
                ProgramBanks()[static_cast<size_t>(bank)].Picture =
                    std::make_unique<TRaster>(LoadPaletteBitmap(ShortString(sheet)));
            }
            LoadCommandBanks(-1);
            LoadEditorBankCells();
            general = CommandPictures();
        }
        // The first world has ended with its block, so the start begins from fresh state. The
        // colour is set before CommandBankPictures, as the pictures have to be made with it.
        TWorld world;
        Settings().CommandColor = colour;
        ResetBankTables();
        CommandBankPictures();
        EXPECT_TRUE(CommandPictures() == general) << colour;
    }
}
