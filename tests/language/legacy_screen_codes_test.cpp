// Old programs: their picture words become the screen command when the file is old enough.
#include <gtest/gtest.h>

#include <QDir>
#include <vector>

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

constexpr TIconCode Screen = 200029, Picture = 200090, Transparent = 200111, Area = 200097, Assign = 200085;

std::vector<TIconCode> Words()
{
    const TProgramBuffer &p = ProgramBuffer();
    return std::vector<TIconCode>(p.words.begin(), p.words.begin() + p.count);
}

TEST(RemapLegacyScreenCodes, PicturesAndAssignedAreasBecomeTheScreen)
{
    TCurrent<TDocument>::Scoped doc;
    TCurrent<TTokenState>::Scoped tokens;
    ProgramBuilder()
        .add({Picture, Digit(1), Transparent, Area, Digit(2), Assign, 200001, Transparent, Digit(5)})
        .install();
    TokenState().ScanPos = 3;
    TokenState().TokenCode = 777;
    TokenState().TokenClass = 4;
    RemapLegacyScreenCodes();
    EXPECT_EQ(Words(), (std::vector<TIconCode>{Screen, Digit(1), Screen, Area, Digit(2), Assign, 200001,
                                               Transparent, Digit(5)}));
    EXPECT_TRUE(Document().ProgramModified);
    EXPECT_EQ(TokenState().ScanPos, 3);
    EXPECT_EQ(TokenState().TokenCode, 777);
    EXPECT_EQ(TokenState().TokenClass, 4);
}

TEST(RemapLegacyScreenCodes, ProgramWithoutSuchWordsStaysUnmodified)
{
    TCurrent<TDocument>::Scoped doc;
    TCurrent<TTokenState>::Scoped tokens;
    ProgramBuilder().add({200001, Digit(3), Screen}).install();
    RemapLegacyScreenCodes();
    EXPECT_EQ(Words(), (std::vector<TIconCode>{200001, Digit(3), Screen}));
    EXPECT_FALSE(Document().ProgramModified);
}

TEST(RemapLegacyScreenCodes, LoaderAppliesItByTheFileDate)
{
    struct Case {
        QDateTime date;
        TIconCode first;
        bool modified;
    };
    const std::vector<Case> cases = {
        {ScreenCodeFixUpLimit(), Screen, true},
        {ScreenCodeFixUpLimit().addSecs(-3600), Screen, true},
        {ScreenCodeFixUpLimit().addSecs(60), Picture, false},
    };
    for (const Case &c : cases) {
        TCurrent<TDocument>::Scoped doc;
        TCurrent<TTokenState>::Scoped tokens;
        TUnattendedHost host;
        TScopedHost scopedHost{host};
        TempDir dir;
        QDir(dir.path()).mkpath(".");
        SetProgramPath(ToShortString(dir.path() + "/prog.tpr"));
        Bytes b;
        b.str("TPR").u8(3).i16(2).i32(Picture).i32(Digit(4));
        b.u8(6);
        for (int column = 0; column < 6; ++column)
            b.i16(0);
        b.i16(0).i16(-1);
        for (int bank = 0; bank < 10; ++bank)
            b.i16(bank).i16(0);
        dir.write("prog.TPR", b);
        ASSERT_TRUE(SetFileDate(dir.file("prog.TPR"), c.date));
        ASSERT_TRUE(LoadProgram(nullptr));
        EXPECT_EQ(Words(), (std::vector<TIconCode>{c.first, Digit(4)})) << c.date.toString().toStdString();
        EXPECT_EQ(Document().ProgramModified, c.modified) << c.date.toString().toStdString();
    }
}

} // namespace
} // namespace tamrie
