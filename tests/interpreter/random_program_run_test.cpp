// Random programs run through the step loop, slice by slice, with a budget of slices: every
// one ends by itself (with its result or a run error) or is stopped when the budget is spent,
// and no statement hangs or crashes on the way (the sanitizers and the test's timeout watch).
#include <gtest/gtest.h>

#include <QDir>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/run_flags.h"
#include "support/program_builder.h"
#include "support/random_program_maker.h"
#include "support/run_harness.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::TProgramMaker;
using test::WordPool;

TEST(RandomProgramRun, EveryProgramEndsOrIsStoppedWithoutAFault)
{
    TCurrent<TDocument>::Scoped document;
    TProgramMaker maker(31121526, WordPool());
    int endedByThemselves = 0;
    int endedWithoutError = 0;
    constexpr int Programs = 300;
    for (int round = 0; round < Programs; ++round) {
        const std::vector<TIconCode> words = maker.program();
        ProgramBuilder p;
        p.add(words, test::LiteralMarker, test::LiteralMarkerText);
        std::string listing;
        for (TIconCode word : words)
            listing += std::to_string(word) + " ";
        SCOPED_TRACE("round " + std::to_string(round) + ": " + listing);
        // Each program finds its own table and files in a folder of its own.
        test::TempDir folder(test::MemoryTempParent());
        Document().ProgramFolder = ShortString((folder.path() + "/").toStdString());
        Document().ResourceTable.clear();
        maker.fileSetup().install(Document().ResourceTable, folder.path() + "/");
        test::TRunHarness h;
        h.start(p);
        // At most 30 steps a slice: a budget of 6000 statements.
        h.run(200);
        if (!h.running()) {
            ++endedByThemselves;
            endedWithoutError += h.errorClass().empty() ? 1 : 0;
        }
        h.finish();
        EXPECT_FALSE(RunFlags().RunActive);
        // A file rewritten or replaced through a temporary file beside it leaves none behind.
        const QStringList left = QDir(folder.path()).entryList({QStringLiteral("temp*"), QStringLiteral(".tamrie-*")},
                                                               QDir::Files | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    }
    // The programs reach past their first statements: many end by themselves, some of them
    // without an error, and the loops and waits run until the budget stops them.
    EXPECT_GT(endedByThemselves, Programs / 3);
    EXPECT_GT(endedWithoutError, Programs / 20);
    EXPECT_GT(Programs - endedByThemselves, Programs / 10);
}

} // namespace
} // namespace tamrie
