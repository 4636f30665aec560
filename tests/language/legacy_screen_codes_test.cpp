// Old programs: their picture words become the screen command when the file is old enough.
#include <gtest/gtest.h>

#include <QDir>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/legacy_conversion.h"
#include "core/program_file.h"
#include "core/legacy_conversion.h"
#include "core/token_state.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "support/program_builder.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::Bytes;
using test::TempDir;

// Copies just the first count words, so the comparisons take in the program itself and nothing the
// buffer may hold behind it.
std::vector<TIconCode> Words()
{
    const TProgramBuffer &p = ProgramBuffer();
    return std::vector<TIconCode>(p.words.begin(), p.words.begin() + p.count);
}

TEST(RemapLegacyScreenCodes, PicturesAndAssignedAreasBecomeTheScreen)
{
    TCurrent<TDocument>::Scoped doc;
    TCurrent<TTokenState>::Scoped tokens;
    // CmdTransparent stands here twice on purpose. At index 2 it comes before an area that is
    // being assigned, at index 7 before a plain digit, and only the first of them may change.
    ProgramBuilder()
        .add({CmdPicture, DigitIcon(1), CmdTransparent, Area, DigitIcon(2), AssignOp, CmdStep, CmdTransparent,
              DigitIcon(5)})
        .install();
    // Unlikely values, so that the checks at the end show the conversion leaves the caller's scan
    // position and current token as they were.
    TokenState().ScanPos = 3;
    TokenState().TokenCode = 777;
    TokenState().TokenClass = TokenItem;
    RemapLegacyScreenCodes();
    // Indices 0 and 2 become Screen; the CmdTransparent at index 7 stays, and the number of words
    // is unchanged.
    EXPECT_EQ(Words(), (std::vector<TIconCode>{Screen, DigitIcon(1), Screen, Area, DigitIcon(2), AssignOp, CmdStep,
                                               CmdTransparent, DigitIcon(5)}));
    EXPECT_TRUE(Document().ProgramModified);
    EXPECT_EQ(TokenState().ScanPos, 3);
    EXPECT_EQ(TokenState().TokenCode, 777);
    EXPECT_EQ(TokenState().TokenClass, TokenItem);
}

TEST(RemapLegacyScreenCodes, ProgramWithoutSuchWordsStaysUnmodified)
{
    TCurrent<TDocument>::Scoped doc;
    TCurrent<TTokenState>::Scoped tokens;
    // A Screen that is already there is no conversion, so the program must not be marked as
    // modified.
    ProgramBuilder().add({CmdStep, DigitIcon(3), Screen}).install();
    RemapLegacyScreenCodes();
    EXPECT_EQ(Words(), (std::vector<TIconCode>{CmdStep, DigitIcon(3), Screen}));
    EXPECT_FALSE(Document().ProgramModified);
}

TEST(RemapLegacyScreenCodes, LoaderAppliesItByTheFileDate)
{
    struct Case {
        QDateTime date;
        TIconCode first;
        bool modified;
    };
    // The limit itself still counts as old: the file is converted at the limit and an hour before
    // it, but not a minute after it.
    const std::vector<Case> cases = {
        {ScreenCodeFixUpLimit(), Screen, true},
        {ScreenCodeFixUpLimit().addSecs(-3600), Screen, true},
        {ScreenCodeFixUpLimit().addSecs(60), CmdPicture, false},
    };
    for (const Case &c : cases) {
        // A new document for each date; otherwise ProgramModified from a converted case could
        // still be set in the last one.
        TCurrent<TDocument>::Scoped doc;
        TCurrent<TTokenState>::Scoped tokens;
        TUnattendedHost host;
        TScopedHost scopedHost{host};
        TempDir dir;
        QDir(dir.path()).mkpath(".");
        SetProgramPath(ToShortString(dir.path() + "/prog.tpr"));
        Bytes b;
        // The 2 is the number of program words, and exactly two follow it.
        b.str("TPR").u8(3).i16(2).i32(CmdPicture).i32(DigitIcon(4));
        b.u8(6);
        for (int column = 0; column < 6; ++column)
            b.i16(0);
        b.i16(0).i16(-1);
        for (int bank = 0; bank < 10; ++bank)
            b.i16(bank).i16(0);
        dir.write("prog.TPR", b);
        // The date is set after writing, because writing stamps the file with the current time,
        // and before LoadProgram, which decides by it.
        ASSERT_TRUE(SetFileDate(dir.file("prog.TPR"), c.date));
        ASSERT_TRUE(LoadProgram(nullptr));
        EXPECT_EQ(Words(), (std::vector<TIconCode>{c.first, DigitIcon(4)})) << c.date.toString().toStdString();
        EXPECT_EQ(Document().ProgramModified, c.modified) << c.date.toString().toStdString();
    }
}

} // namespace
} // namespace tamrie
