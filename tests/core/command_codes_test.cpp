// The command table: every word of the command bank named once, with the classes the two
// readers give it and the help page it opens.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/text_table.h"

namespace tamrie {
namespace {

// Turns the output parameter into a std::string, so that EXPECT_EQ compares the text with a
// literal by content.
std::string KeywordOf(TIconCode code)
{
    ShortString keyword;
    HelpKeywordOfCode(code, keyword);
    return keyword.str();
}

// A set's insert reports false in second when the value is already there, which is how a repeated
// name or code is caught.
TEST(CommandTable, EveryNameAndCodeOnce)
{
    std::set<std::string> names;
    std::set<TIconCode> codes;
    for (const TCommandInfo &row : CommandTable) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        EXPECT_TRUE(codes.insert(row.code).second) << row.code;
        // The addresses are compared, so the lookup must return the table's own row. With a
        // duplicated code it could return an earlier row.
        EXPECT_EQ(FindCommand(row.code), &row);
    }
    // Fixed numbers pin the codes themselves. The loop above would still pass if every code in the
    // table moved together.
    EXPECT_EQ(CmdStep, 200001);
    EXPECT_EQ(EmptyField, 200201);
    EXPECT_EQ(DigitIcon(7), 200023);
}

TEST(CommandTable, CodesWithoutARow_AreOrdinaryCommands)
{
    // These codes lie in the command bank but have no row. The lookup gives null, and both class
    // functions must fall back to TokenCommand.
    for (TIconCode code : {200000, 200046, 200143, 200999}) {
        EXPECT_EQ(FindCommand(code), nullptr) << code;
        EXPECT_EQ(CommandScanClass(code), TokenCommand) << code;
        EXPECT_EQ(CommandRunClass(code), TokenCommand) << code;
    }
    // Just outside the bank, on either side and for a negative code, only the lookup is checked;
    // no class is expected here.
    for (TIconCode code : {199999, 201000, -1})
        EXPECT_EQ(FindCommand(code), nullptr) << code;
}

// Scan and run can class the same word differently. LiteralIcon is a literal command for the scan
// and an ordinary one for the run, and EmptyField is the reverse. The last three rows have equal
// classes, so agreement is covered too.
TEST(CommandTable, ClassesWhereTheReadersDiffer)
{
    struct Case {
        TIconCode code;
        TTokenClass scan;
        TTokenClass run;
    } cases[] = {
        {CmdTurnEast, TokenItem, TokenStateQuery},
        {LiteralIcon, TokenLiteralCommand, TokenCommand},
        {EmptyField, TokenCommand, TokenLiteralCommand},
        {EndOfLine, TokenLineEnd, TokenCommand},
        {CmdElse, TokenElse, TokenCommand},
        {CmdWaitTime, TokenFlowStatement, TokenCommand},
        {ShiftLeft, TokenOperator, TokenCommand},
        {Heap, TokenNumeric, TokenStackLookAhead},
        {CmdKbdInput, TokenInputLookAhead, TokenInputLookAhead},
        {ParenOpen, TokenOpenParen, TokenOpenParen},
        {Files, TokenText, TokenText},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CommandScanClass(c.code), c.scan) << c.code;
        EXPECT_EQ(CommandRunClass(c.code), c.run) << c.code;
    }
}

// Many cases are neighbours on purpose, to catch a range that is off by one. For example, 200045
// has its own page, 200046 falls back to "Programming" and 200047 has a page again, while 200287
// still belongs to "ExprBitOp" and 200288 does not.
TEST(HelpKeywordOfCode, CommandsByTheTableAndUnlistedOnesAsProgramming)
{
    struct Case {
        TIconCode code;
        const char *keyword;
    } cases[] = {
        {200001, "CmdStep"},         {200006, "CmdTurn"},        {200009, "CmdTurn"},
        {200010, "CmdSpeed"},        {200045, "AnyObject"},      {200046, "Programming"},
        {200047, "Procedures"},      {200142, "FceReal"},        {200143, "Programming"},
        {200144, "LogicalRow"},      {200150, "Programming"},    {200201, "CmdSpace"},
        {200202, "Programming"},     {200230, "UnderConstruction"}, {200233, "Programming"},
        {200245, "ExprBitOp"},       {200287, "ExprBitOp"},      {200288, "CmdNot"},
        {200291, "WhileCycle"},      {200292, "Programming"},    {200502, "MultimediaTable"},
        {200000, "Programming"},     {200999, "Programming"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeywordOf(c.code), c.keyword) << c.code;
}

// The thousands give the bank and the rest the item, so 202134 is item 134 of bank 202. The
// system's constants start at a different item in each constant bank: 134 in bank 202, 126 in 205
// and 133 in 208. Both sides of each border are listed.
TEST(HelpKeywordOfCode, ValueBanksByBankAndTheSystemsOwnConstants)
{
    struct Case {
        TIconCode code;
        const char *keyword;
    } cases[] = {
        {201001, "CmdKey"},    {201080, "CmdKey"},          {202001, "Constants"},
        {202133, "Constants"}, {202134, "SystemConstants"}, {202150, "SystemConstants"},
        {205125, "Constants"}, {205126, "SystemConstants"}, {208132, "Constants"},
        {208133, "SystemConstants"}, {203001, "Variables"}, {204150, "Variables"},
        {206001, "Variables"}, {207001, "Variables"},       {209001, "Variables"},
        {210150, "Variables"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeywordOf(c.code), c.keyword) << c.code;
}

TEST(HelpKeywordOfCode, OtherWordsByWhatTheyAre)
{
    TCurrent<TDocument>::Scoped doc;
    // Entry 10001 belongs to code 310001, and so on. Only the capital "C4" counts as a colour; the
    // lower-case, quoted and plain number texts are literals. Code 310005 gets no text here and
    // must still come out as a literal.
    TextTableEntry(10001).text = "C4";
    TextTableEntry(10002).text = "c4";
    TextTableEntry(10003).text = "\"Ala";
    TextTableEntry(10004).text = "012";
    struct Case {
        TIconCode code;
        const char *keyword;
    } cases[] = {
        {310001, "Colors"},  {310002, "CmdLiteral"}, {310003, "CmdLiteral"}, {310004, "CmdLiteral"},
        {310005, "CmdLiteral"}, {300005, "Comment"}, {309999, "Comment"},  {5003, "Objects"},
        {1, "Objects"},      {199150, "Objects"},    {0, "Objects"},       {-1, "Objects"},
        {211001, "Objects"}, {299001, "Objects"},
    };
    // Codes from 300005 to 309999 expect "Comment", while zero, negative codes and those past the
    // value banks, such as 211001, expect "Objects".
    for (const Case &c : cases)
        EXPECT_EQ(KeywordOf(c.code), c.keyword) << c.code;
}

} // namespace
} // namespace tamrie
