/*
 * Checks the rewriting of programs from earlier numberings of commands, keys and value banks into
 * the present one. Most tests load a list of words into a program buffer, run a conversion in
 * place and compare the words up to the count. Old and new numbers overlap, so the conversions
 * depend on their order and on running once; the last test covers the dates up to which they
 * apply.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/legacy_conversion.h"
#include "core/text_table.h"

using namespace tamrie;

namespace {

using Words = std::vector<TIconCode>;

// Words past the new count keep what an earlier load left there, so results have to be read
// through the count, as WordsOf does.
void Load(TProgramBuffer &p, const Words &words)
{
    p.count = 0;
    for (TIconCode w : words)
        p[p.count++] = w;
}

Words WordsOf(const TProgramBuffer &p) { return Words(p.words.begin(), p.words.begin() + p.count); }

struct TConversionCase {
    const char *what;
    Words version1;
    Words converted;
};

} // namespace

// Old item 21 is digit 0, 24 is digit 3, 68 the multiplication sign and 42 a wait that counts as
// 100. So 101024, 101068, 101042 reads 3 times wait and becomes a time of 300. With more factors
// the wait merges into the last one alone: 1 times 2 times wait gives DigitOne, TimesOp and the
// digits of 200.
TEST(ConvertVersion1Program, RewritesWordsIntoPresentCommands)
{
    // Every converted program starts with CmdTransparent and LiteralIcon; LiteralIcon also ends a
    // number argument, and a wait becomes CmdWaitKeyTime with its time in digits. The old side is
    // in the numbering of version 1 (bank 101).
    const TConversionCase cases[] = {
        {"single step", {101037}, {CmdTransparent, LiteralIcon, CmdStep}},
        {"digits before a step are dropped", {101021, 101022, 101037}, {CmdTransparent, LiteralIcon, CmdStep}},
        {"lone wait gets a time of 100", {101042},
         {CmdTransparent, LiteralIcon, CmdWaitKeyTime, DigitOne, DigitZero, DigitZero}},
        {"wait before a step gets a separator",
         {101042, 101037},
         {CmdTransparent, LiteralIcon, CmdWaitKeyTime, DigitOne, DigitZero, DigitZero, LiteralIcon, CmdStep}},
        {"wait before an end of line needs no separator",
         {101042, 101083, 101037},
         {CmdTransparent, LiteralIcon, CmdWaitKeyTime, DigitOne, DigitZero, DigitZero, EndOfLine, CmdStep}},
        {"number times wait becomes the number times 100",
         {101024, 101068, 101042},
         {CmdTransparent, LiteralIcon, CmdWaitKeyTime, DigitThree, DigitZero, DigitZero}},
        {"number times wait before a step",
         {101024, 101068, 101042, 101037},
         {CmdTransparent, LiteralIcon, CmdWaitKeyTime, DigitThree, DigitZero, DigitZero, LiteralIcon, CmdStep}},
        {"product of groups keeps its sign between them",
         {101022, 101068, 101023, 101068, 101042},
         {CmdTransparent, LiteralIcon, CmdWaitKeyTime, DigitOne, TimesOp, DigitTwo, DigitZero, DigitZero}},
        {"zero times wait is a wait of 0",
         {101021, 101068, 101042, 101037},
         {CmdTransparent, LiteralIcon, CmdWaitKeyTime, DigitZero, LiteralIcon, CmdStep}},
        {"second wait is replaced in place", {101043}, {CmdTransparent, LiteralIcon, CmdWaitKeyTime}},
        {"speed digit before a step gets a separator",
         {101015, 101023, 101037},
         {CmdTransparent, LiteralIcon, CmdSpeed, DigitTwo, LiteralIcon, CmdStep}},
        {"speed digit at the end", {101015, 101023}, {CmdTransparent, LiteralIcon, CmdSpeed, DigitTwo}},
        {"lone multiplication sign is removed", {101037, 101068, 101037},
         {CmdTransparent, LiteralIcon, CmdStep, CmdStep}},
        {"scene 5 becomes bank picture 1005",
         {101044, 101026},
         {CmdTransparent, LiteralIcon, Screen, DigitOne, DigitZero, DigitZero, DigitFive, LiteralIcon}},
        {"scene 205 becomes scene 5", {101044, 101023, 101021, 101026},
         {CmdTransparent, LiteralIcon, Screen, DigitFive, LiteralIcon}},
        {"scene 300 loses its digits", {101044, 101024, 101021, 101021},
         {CmdTransparent, LiteralIcon, Screen, LiteralIcon}},
        {"scene without digits stays", {101044, 101037}, {CmdTransparent, LiteralIcon, Screen, CmdStep}},
        {"program beginning with a line break gets no separator", {101083, 101037},
         {CmdTransparent, EndOfLine, CmdStep}},
        {"empty field and unknown items", {101082, 101001, 5}, {CmdTransparent, LiteralIcon, EmptyField, 101001, 5}},
        {"empty program", {}, {CmdTransparent, LiteralIcon}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto p = std::make_unique<TProgramBuffer>();
        Load(*p, c.version1);
        EXPECT_TRUE(ConvertVersion1Program(*p));
        EXPECT_EQ(WordsOf(*p), c.converted);
    }
}

// CommentIcon leads because a program that begins with old item 83, the line break, gets no
// LiteralIcon; behind it every pair has the same two-word prefix.
TEST(ConvertVersion1Program, MapsEveryCommandOfTheOldNumbering)
{
    // Item numbers: version 1's bank 101 on the left, bank 200 on the right.
    const std::pair<int, int> pairs[] = {{82, 201}, {37, 1},  {38, 2},  {39, 3},  {40, 4},  {41, 5},  {43, 273},
                                         {88, 11},  {89, 12}, {45, 30}, {72, 6},  {73, 7},  {74, 8},  {75, 9},
                                         {71, 14},  {69, 27}, {70, 28}, {83, 15}};
    for (auto [oldItem, newItem] : pairs) {
        SCOPED_TRACE(oldItem);
        auto p = std::make_unique<TProgramBuffer>();
        Load(*p, {CommentIcon, 101000 + oldItem});
        ASSERT_TRUE(ConvertVersion1Program(*p));
        EXPECT_EQ(WordsOf(*p), (Words{CmdTransparent, LiteralIcon, CommentIcon, CommandCodeBase + newItem}));
    }
}

TEST(ConvertVersion1Program, FailsAtTheWordLimit)
{
    auto p = std::make_unique<TProgramBuffer>();
    // 31998 words leave room for the two-word prefix.
    Load(*p, Words(31998, 101037));
    EXPECT_TRUE(ConvertVersion1Program(*p));
    EXPECT_EQ(p->count, MaxProgramWords);

    // 31999 words fail at the prefix.
    Load(*p, Words(31999, 101037));
    EXPECT_FALSE(ConvertVersion1Program(*p));
    EXPECT_LE(p->count, MaxProgramWords);

    // A wait near the limit cannot grow; the buffer never passes its end.
    Words words(31999, 101037);
    // The wait needs several more words where one is free. The call fails with this word already
    // renamed to CmdWaitTime, so a false result leaves the buffer partly converted, not as it was
    // loaded.
    words[0] = 101042;
    Load(*p, words);
    EXPECT_FALSE(ConvertVersion1Program(*p));
    EXPECT_LE(p->count, MaxProgramWords);
    EXPECT_EQ(p->words[0], CmdWaitTime);

    Words scenes(31999, 101037);
    // Turning scene 5 into 1005 adds three digits and a closing LiteralIcon, and 31999 + 4 passes
    // the limit of 32000.
    scenes[31997] = 101044;
    scenes[31998] = 101026;
    Load(*p, scenes);
    EXPECT_FALSE(ConvertVersion1Program(*p));
    EXPECT_LE(p->count, MaxProgramWords);
}

// Each word is mapped a single time: 201072 becomes 201070 and must not go on to 201054, which is
// the result for an original 201070.
TEST(RemapLegacyKeyCodes, MovesKeyItemsOnce)
{
    auto p = std::make_unique<TProgramBuffer>();
    Load(*p, {201070, 201071, 201072, 201069, 202070, 201054});
    RemapLegacyKeyCodes(*p);
    EXPECT_EQ(WordsOf(*p), (Words{201054, 201050, 201070, 201069, 202070, 201054}));
}

// Bank 202 moves to 203 while 203 moves to 204, so a word must not be moved twice. A second run
// over the same program would take 202005 on from 203005 to 204005.
TEST(UpgradeValueBankCodes, MovesValueBanksAndKeyWords)
{
    auto p = std::make_unique<TProgramBuffer>();
    // The words in the numbering before the value banks moved.
    Load(*p, {202005, 203150, 204001, 205010, 206020, 207030, 208001, 209001, 201071, 201070, 201072, 200147, -1});
    EXPECT_TRUE(UpgradeValueBankCodes(*p));
    EXPECT_EQ(WordsOf(*p), (Words{203005, 204150, 206001, 207010, 209020, 210030, 208001, 209001, KbdChar, CmdKey,
                                  201072, CmdKey, -1}));

    Load(*p, {});
    EXPECT_TRUE(UpgradeValueBankCodes(*p));
}

// The order matters: the upgrade leaves 201072 alone, and it is the remap that turns it into the
// 201070 which the upgrade makes CmdKey.
TEST(LegacyFixUps, KeyCodeRemapThenUpgradeTurnsOldKeyIntoKeyConstant)
{
    auto p = std::make_unique<TProgramBuffer>();
    Load(*p, {201072});
    RemapLegacyKeyCodes(*p);
    EXPECT_EQ(p->words[0], 201070);
    Load(*p, {201070});
    UpgradeValueBankCodes(*p);
    EXPECT_EQ(p->words[0], CmdKey);
}

TEST(ReplaceEmptyLiterals, EmptyLiteralsBecomeEmptyFields)
{
    TCurrent<TDocument>::Scoped doc;
    TextTableEntry(10005).text = "\"abc";
    TextTableEntry(10006).text = "";
    TextTableEntry(1).text = "";
    auto &p = ProgramBuffer();
    // A literal's code is 300000 plus its text table number. 310006 has an empty text and 310007
    // none; with LiteralIcon that makes three replacements. The EmptyField already there is not
    // counted, and 300001 stays although entry 1 is empty.
    Load(p, {310005, 310006, 310007, LiteralIcon, EmptyField, 300001, CmdStep});
    EXPECT_EQ(ReplaceEmptyLiterals(p), 3);
    EXPECT_EQ(WordsOf(p), (Words{310005, EmptyField, EmptyField, EmptyField, EmptyField, 300001, CmdStep}));
    // Asking about a literal without a text made an empty entry for it.
    EXPECT_TRUE(TextTableHas(10007));
    EXPECT_EQ(ReplaceEmptyLiterals(p), 0);
}

// The limits follow each other in time, so a file old enough for the key code remap is also due
// for the value bank upgrade.
TEST(LegacyFixUps, DateLimitsIncludeTheLimitItself)
{
    struct TCase {
        QDateTime limit;
        QDateTime date;
        bool applies;
    };
    const TCase cases[] = {
        {KeyCodeFixUpLimit(), {QDate(1998, 8, 27), QTime(21, 30)}, true},
        {KeyCodeFixUpLimit(), {QDate(1998, 8, 27), QTime(21, 31)}, false},
        {ValueBankFixUpLimit(), {QDate(1998, 11, 10), QTime(2, 30)}, true},
        {ValueBankFixUpLimit(), {QDate(1998, 11, 11), QTime(0, 0)}, false},
        {ScreenCodeFixUpLimit(), {QDate(1999, 2, 3), QTime(19, 59)}, true},
        {EmptyLiteralFixUpLimit(), {QDate(1999, 2, 28), QTime(0, 0)}, true},
        {EmptyLiteralFixUpLimit(), {QDate(1999, 2, 28), QTime(0, 0, 1)}, false},
        {EmptyLiteralFixUpLimit(), {QDate(2024, 1, 1), QTime(12, 0)}, false},
        {KeyCodeFixUpLimit(), QDateTime(), false}, // unknown date: a present-day file
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.isValid() ? c.date.toString(Qt::ISODate).toStdString() : "unknown");
        EXPECT_EQ(FileDatedUpTo(c.date, c.limit), c.applies);
    }
}
