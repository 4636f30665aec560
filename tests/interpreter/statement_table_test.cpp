// The statement table: every statement word has one row, and the row carries both its execute
// and its skip routine unless the word is named below as having none, with the reason.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "interpreter/statement_table.h"

namespace tamrie {
namespace {

// Words with a skip routine but none to carry them out: the chain's general rules do that.
const std::map<TIconCode, std::string> &WithoutExecute()
{
    static const std::map<TIconCode, std::string> words = {
        {LiteralIcon, "an empty word, passed before the table"},
        {LineCommentIcon, "a line comment, taken out of the program at the run's start"},
        {AnyObject, "conjuring"},
        {CmdKey, "conjuring"},
        {CmdKbdInput, "a text or a repeat count"},
        {Num2Str, "a text as a statement"},
        {Events, "a text as a statement"},
        {StrToUpper, "a text as a statement"},
        {StrToLower, "a text as a statement"},
        {MouseLeftButton, "a repeat count or conjuring"},
        {MouseMiddleButton, "a repeat count or conjuring"},
        {MouseRightButton, "a repeat count or conjuring"},
        {MouseAnyButton, "a repeat count or conjuring"},
        {MouseNoButton, "a repeat count or conjuring"},
        {TheMouse, "a repeat count or conjuring"},
    };
    return words;
}

// Words carried out but skipped by the general rule (a value starts a repeat count; any other
// word is unexpected).
const std::map<TIconCode, std::string> &WithoutSkip()
{
    static const std::map<TIconCode, std::string> words = {
        {CmdXor, "unexpected where a statement is skipped"},
        {LineSplit, "unexpected where a statement is skipped"},
        {EmptyField, "unexpected where a statement is skipped"},
        {CmdWaitKeyTime, "unexpected where a statement is skipped"},
        {CmdEqual, "a case mark: the switch passes its case lines itself"},
        {CmdLess, "a case mark: the switch passes its case lines itself"},
        {CmdGreater, "a case mark: the switch passes its case lines itself"},
        {BlockClose, "the skipper stops in front of a block end"},
        {TimeOf, "a value: a repeat count"},
        {DateOf, "a value: a repeat count"},
        {DateTime, "a value: a repeat count"},
        {BankPicture, "unexpected where a statement is skipped"},
        {BuildScene, "unexpected where a statement is skipped"},
        {-MediaWave, "made by the fetch, never a word of the program"},
        {-MediaMidi, "made by the fetch, never a word of the program"},
        {-CDSong, "made by the fetch, never a word of the program"},
    };
    return words;
}

TEST(StatementTable, EveryWordHasOneRowAndIsFoundByIt)
{
    std::set<TIconCode> seen;
    for (const TStatementRow &row : StatementTable()) {
        EXPECT_TRUE(seen.insert(row.Code).second) << "two rows for " << row.Code;
        EXPECT_EQ(FindStatement(row.Code), &row) << row.Code;
    }
    EXPECT_EQ(FindStatement(NoCommand), nullptr);
    EXPECT_EQ(FindStatement(DigitZero), nullptr);
}

TEST(StatementTable, EveryWordCanBeRunAndSkippedOrIsNamedAsHavingNone)
{
    std::set<TIconCode> noExecute;
    std::set<TIconCode> noSkip;
    for (const TStatementRow &row : StatementTable()) {
        EXPECT_TRUE(row.Execute || row.Skip) << "an empty row for " << row.Code;
        if (!row.Execute)
            noExecute.insert(row.Code);
        if (!row.Skip)
            noSkip.insert(row.Code);
    }
    for (const auto &[code, reason] : WithoutExecute())
        EXPECT_TRUE(noExecute.erase(code)) << code << " (" << reason << ") has an execute routine or no row";
    for (const auto &[code, reason] : WithoutSkip())
        EXPECT_TRUE(noSkip.erase(code)) << code << " (" << reason << ") has a skip routine or no row";
    EXPECT_TRUE(noExecute.empty()) << *noExecute.begin() << " has no execute routine and is not named";
    EXPECT_TRUE(noSkip.empty()) << *noSkip.begin() << " has no skip routine and is not named";
}

// The chain consults its first rows for command-bank words only, and the skipper looks only
// command-bank words up: a row outside that bank would be silently unreachable there.
TEST(StatementTable, RowsStandWhereTheChainAndTheSkipperLook)
{
    for (const TStatementRow &row : StatementTable()) {
        const bool commandWord = row.Code / 1000 == CommandBank;
        if (row.Execute && row.Stage == TChainStage::BeforeValues)
            EXPECT_TRUE(commandWord) << row.Code;
        if (row.Skip)
            EXPECT_TRUE(commandWord) << row.Code;
        if (!row.Execute)
            EXPECT_EQ(row.Stage, TChainStage::BeforeValues) << row.Code;
    }
}

} // namespace
} // namespace tamrie
