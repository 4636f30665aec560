/*
 * Exercises the helpers that turn text, raw numbers and program words into dates, times,
 * arguments, items and areas. The plain functions are called with tables of inputs and results.
 * The readers work on a word list that ProgramBuilder makes and load() puts in place, and the
 * tests then compare the returned kind, the value and the run position. That position matters as
 * much as the value, because the next reader starts from it. Scan mode follows the same words
 * without computing: a missing bracket or an impossible date, which throws in a run, raises
 * nothing there.
 */
#include "interpreter/lookups.h"

#include <QDate>
#include <gtest/gtest.h>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/key_constants.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "language/evaluation_errors.h"
#include "interpreter/run_errors.h"
#include "platform/state.h"
#include "interpreter/positions.h"
#include "interpreter/run_scene.h"
#include "runtime/coordinates.h"
#include "runtime/event_queue.h"
#include "support/arguments_number_fixture.h"

namespace tamrie {
namespace {

using test::ArgumentsTest;

// Counts from 30 December 1899 as day 0, so 1 January 1900 gives 2. The cases add the time of day
// as a fraction, 0.5 for 12:00.
double Days(int y, int m, int d) { return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

// A month outside 1 to 12 gets the length of February in the given year: month 0 of 2020 gives 29,
// month 13 of 2021 gives 28. The years 1900 and 2000 pin down the century rule, since 1900 divides
// by 100 but not by 400 and so keeps 28 days.
TEST(DaysInMonth, FollowsTheCalendarAndTreatsOddMonthsAsFebruary)
{
    struct Case {
        int month, year, days;
    } cases[] = {{1, 2021, 31}, {2, 2021, 28}, {2, 2020, 29}, {2, 1900, 28}, {2, 2000, 29},
                 {4, 2021, 30}, {11, 2021, 30}, {12, 2021, 31}, {0, 2020, 29}, {13, 2021, 28}};
    for (const Case &c : cases)
        EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

// The parts are hours, minutes, seconds and milliseconds, changed in place. The sign is returned
// apart from them, so the parts themselves come out non-negative. One hour less one millisecond is
// 3599999 ms, which gives 0, 59, 59, 999. Whole days are dropped: 25 hours leave 1.
TEST(NormalizeTime, CarriesAndBorrowsIntoLargerParts)
{
    struct Case {
        std::array<int64_t, 4> in, out;
        int sign;
    } cases[] = {
        {{25, 0, 0, 0}, {1, 0, 0, 0}, 1},       // hours above 23 wrap
        {{-1, 0, 0, 0}, {1, 0, 0, 0}, -1},      // minus one hour
        {{0, 0, 59, 1500}, {0, 1, 0, 500}, 1},  // ms into seconds into minutes
        {{1, 0, 0, -1}, {0, 59, 59, 999}, 1},   // borrowing
        {{0, 90, 0, 0}, {1, 30, 0, 0}, 1},
    };
    for (const Case &c : cases) {
        std::array<int64_t, 4> parts = c.in;
        EXPECT_EQ(NormalizeTime(parts), c.sign);
        EXPECT_EQ(parts, c.out);
    }
}

// The parts are year, month and day, changed in place. Day 0 means the last day of the month
// before, so 2021/3/0 gives 28 February and 2020/3/0 gives the 29th. Day 60 of January 2021 passes
// 31 and 28 days, 59 together, and lands on 1 March. There is no year zero: 0 becomes 1 and -3
// becomes 3, both with sign -1.
TEST(NormalizeDate, MovesDaysAndMonthsIntoRange)
{
    struct Case {
        std::array<int64_t, 3> in, out;
        int sign;
    } cases[] = {
        {{2021, 13, 1}, {2022, 1, 1}, 1},
        {{2021, 3, 0}, {2021, 2, 28}, 1},
        {{2020, 3, 0}, {2020, 2, 29}, 1},
        {{2021, 12, 32}, {2022, 1, 1}, 1},
        {{2021, 1, 0}, {2020, 12, 31}, 1}, // the day before 1 January is 31 December
        {{2021, 0, 15}, {2020, 12, 15}, 1},
        {{2021, 1, 60}, {2021, 3, 1}, 1},
        {{0, 5, 5}, {1, 5, 5}, -1},
        {{-3, 5, 5}, {3, 5, 5}, -1},
    };
    for (const Case &c : cases) {
        std::array<int64_t, 3> parts = c.in;
        EXPECT_EQ(NormalizeDate(parts), c.sign);
        EXPECT_EQ(parts, c.out) << c.in[0] << "/" << c.in[1] << "/" << c.in[2];
    }
}

TEST(NormalizeDate, HugeDayCountEndsOnTheSameCalendarDate)
{
    // 400 Gregorian years have 146097 days, so three such cycles after 1 January 2000 the calendar
    // stands at 1 January 3200.
    std::array<int64_t, 3> parts{2000, 1, 1 + 146097 * 3};
    NormalizeDate(parts);
    EXPECT_EQ(parts, (std::array<int64_t, 3>{3200, 1, 1}));
}

// A fourth part after a date is the hour, so the 6 in 2020/1/2/6 adds 6 / 24 = 0.25. The & joins a
// date to a time and also parts the time itself: 18&0&36 is 18:00:36. The tolerance of 1e-9 day is
// about 0.09 ms, finer than the milliseconds a text can give.
TEST(ParseDateTimeText, ReadsDatesTimesAndBoth)
{
    TCurrent<TEvaluationErrors>::Scoped errors;
    struct Case {
        const char *text;
        TValueKind kind;
        double value;
    } cases[] = {
        {"2020/1/2", KindDateTime, Days(2020, 1, 2)},
        {"2020/1/2&12:00", KindDateTime, Days(2020, 1, 2) + 0.5},
        {"2020/1/2/6", KindDateTime, Days(2020, 1, 2) + 0.25},
        {"6:30", KindDateTime, 6.5 / 24},
        {"18&0&36", KindDateTime, (18 * 3600 + 36) / 86400.0},
        {"0:0:1.500", KindDateTime, 1.5 / 86400},
    };
    for (const Case &c : cases) {
        double value = -1;
        EXPECT_EQ(ParseDateTimeText(value, ShortString(c.text)), c.kind) << c.text;
        EXPECT_NEAR(value, c.value, 1e-9) << c.text;
    }
}

TEST(ParseDateTimeText, ImpossibleDateOrTimeIsBadWithTrappedNumber)
{
    TCurrent<TEvaluationErrors>::Scoped errors;
    for (const char *text : {"2020/2/30", "2020/13/1", "1/2", "25:00", "10:60", "2020/1/2&24:0"}) {
        // Cleared for each text, because a -5 left by the one before would let the check pass
        // without a new error.
        EvaluationErrors().TrappedErrorNumber = 0;
        double value = 7;
        EXPECT_EQ(ParseDateTimeText(value, ShortString(text)), KindBad) << text;
        EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, -5) << text;
        // A failed parse must leave the caller's value alone; the 7 put there beforehand shows
        // that it did.
        EXPECT_EQ(value, 7) << text;
    }
}

// The text has to be used up to its end: a letter behind a good time or a single space behind a
// good date is enough to make the whole KindBad.
TEST(ParseDateTimeText, TextLeftOverIsBad)
{
    TCurrent<TEvaluationErrors>::Scoped errors;
    double value = 0;
    EXPECT_EQ(ParseDateTimeText(value, ShortString("10:30x")), KindBad);
    EXPECT_EQ(ParseDateTimeText(value, ShortString("2020/1/2 ")), KindBad);
}

// A cell is 39 by 29 pixels, so its last pixel lies 38 to the right of and 28 below its first: 78,
// 58 becomes 116, 86. The larger corner is widened whether it comes first or second. 2147483647
// stands for a missing coordinate and must stay as it is; adding to it would overflow int32_t.
TEST(ExtendRectToCellCorners, WidensTheFarCornerAndKeepsMissingOnes)
{
    struct Case {
        std::array<int32_t, 4> in, out;
    } cases[] = {
        {{0, 0, 78, 58}, {0, 0, 116, 86}},
        {{78, 58, 0, 0}, {116, 86, 0, 0}},
        {{10, 20, 2147483647, 2147483647}, {10, 20, 2147483647, 2147483647}},
    };
    for (const Case &c : cases) {
        std::array<int32_t, 4> r = c.in;
        ExtendRectToCellCorners(r[0], r[1], r[2], r[3]);
        EXPECT_EQ(r, c.out);
    }
}

// A text value is 300000 plus the number in the text table, so 310001 is entry 10001; its first
// character is left out of the comparison. An integer against a real compares with the real
// truncated, so 2 equals 2.7, while two reals are compared in full. KindNone is not equal even to
// itself.
TEST(LabelValuesEqual, ComparesByKindAsHelperCallsDo)
{
    TCurrent<TDocument>::Scoped document;
    TextTableAdd(10001, ShortString("\"abc"));
    TextTableAdd(10002, ShortString("'abc"));
    TextTableAdd(10003, ShortString("\"abd"));
    struct Case {
        TLabelValue a, b;
        bool equal;
    } cases[] = {
        {{KindInteger, 2}, {KindInteger, 2}, true},
        {{KindInteger, 2}, {KindReal, 2.7}, true},
        {{KindReal, 2.7}, {KindInteger, 2}, true},
        {{KindReal, 2.7}, {KindReal, 2.7}, true},
        {{KindReal, 2.7}, {KindReal, 2.5}, false},
        {{KindInteger, 2}, {KindRunTime, 2}, false},
        {{KindRunTime, 5001}, {KindRunTime, 5001}, true},
        {{KindText, 310001}, {KindText, 310002}, true}, // same text after the kind character
        {{KindText, 310001}, {KindText, 310003}, false},
        {{KindNone, 0}, {KindNone, 0}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LabelValuesEqual(c.a, c.b), c.equal) << int(c.a.Kind) << " " << c.a.Value << " / "
                                                       << int(c.b.Kind) << " " << c.b.Value;
}

class NumberArguments : public test::NumberArgumentsTest {};

// The results are 0 for nothing read, 1 for a whole number, 2 for one with a fraction and 6 for a
// repeat count. With allowTimes off, 2 TimesOp 3 is the product 6 and reading ends at 3; with it
// on, the same words give the count 2 and reading ends at 2, with TimesOp passed. A bracketed
// number ends with its closing bracket, so the sum 1 + 2 gives 3 at position 5 and the
// multiplication behind it is not read.
TEST_F(NumberArguments, ReadsBracketedAndPlainNumbersAndRepeatCounts)
{
    struct Case {
        std::vector<TIconCode> words;
        bool allowTimes;
        uint8_t result;
        double value;
        int32_t posAfter;
    } cases[] = {
        {{Digit(2), CmdStep}, false, 1, 2, 1},
        {{Digit(2), TimesOp, CmdStep}, true, 6, 2, 2},           // a repeat count
        {{Digit(2), TimesOp, Digit(3)}, false, 1, 6, 3},      // a product
        {{Digit(2), TimesOp, Digit(3)}, true, 6, 2, 2},       // the count stops before the times icon
        {{Digit(2), DecimalPointIcon, Digit(5), CmdStep}, false, 2, 2.5, 3},
        {{ParenOpen, Digit(1), PlusOp, Digit(2), ParenClose, TimesOp, Digit(3)}, false, 1, 3, 5},
        {{UnaryMinus, Digit(5)}, false, 1, -5, 2},
        {{CmdStep, Digit(5)}, false, 0, 7, 0}, // nothing read: the value stays
        {{PlusOp, Digit(5)}, false, 0, 7, 0}, // an operator does not begin an argument
    };
    for (const Case &c : cases) {
        ProgramBuilder program;
        for (TIconCode w : c.words)
            program.add(w);
        load(program);
        // Set anew for each case, since the two cases with result 0 expect to find this 7
        // untouched.
        double value = 7;
        EXPECT_EQ(ReadNumberArgument(0, c.allowTimes, value), c.result) << testing::PrintToString(c.words);
        EXPECT_DOUBLE_EQ(value, c.value) << testing::PrintToString(c.words);
        EXPECT_EQ(RunPos(), c.posAfter) << testing::PrintToString(c.words);
    }
}

TEST_F(NumberArguments, InScanModeTheReaderEndsBehindTheNumberItPassed)
{
    // Scan mode computes nothing, but the reader moves over the number just as a run does, so
    // that the words behind it are read where they stand.
    struct Case {
        std::vector<TIconCode> words;
        // An index into words: the digits 1 and 2 form one number and give 2, a bracketed sum of
        // five words gives 5, and a command at the start gives 0 because nothing is passed.
        int32_t posAfter;
    } cases[] = {
        {{Digit(3), 203149, CmdStep}, 1},
        {{Digit(1), Digit(2), CmdStep}, 2},
        {{Digit(2), PlusOp, Digit(3), CmdStep}, 3},
        {{ParenOpen, Digit(1), PlusOp, Digit(2), ParenClose, CmdStep}, 5},
        {{203001, CmdStep}, 1},
        {{UnaryMinus, Digit(5), CmdStep}, 2},
        {{CmdStep, Digit(5)}, 0},
        {{Digit(3), PixelX, Digit(4)}, 1},
        {{Digit(3), 5001}, 1},
        {{Digit(3), AniIDDef, CmdStep}, 1},
        {{Digit(3), CmdAniVisibility, Digit(2)}, 1},
        {{Digit(3), EndOfLine, CmdStep}, 1},
        {{Digit(3)}, 1},
    };
    for (const Case &c : cases) {
        ProgramBuilder program;
        for (TIconCode w : c.words)
            program.add(w);
        load(program);
        scanMode();
        int32_t n = -7;
        ReadIntArgument(0, n);
        EXPECT_EQ(RunPos(), c.posAfter) << testing::PrintToString(c.words);
        // A number that ends the program leaves posAfter equal to the word count, and then there
        // is no word to compare with.
        if (static_cast<size_t>(c.posAfter) < c.words.size()) {
            EXPECT_EQ(TokenState().TokenCode, c.words[static_cast<size_t>(c.posAfter)]) << testing::PrintToString(c.words);
        }
        // Effects are enabled again so that the next program is loaded outside scan mode.
        EvaluationErrors().EffectsEnabled = 1;
    }
}

// Digits 1 and 2 form the number 12, so the bracket is expected at index 3, where CmdStep stands.
// The position must still be there after the throw for the error to point at that word.
TEST_F(NumberArguments, MissingClosingBracketIsReportedWhereItWasExpected)
{
    load(ProgramBuilder().add({ParenOpen, Digit(1), Digit(2), CmdStep}));
    double value = 0;
    EXPECT_THROW(ReadNumberArgument(0, false, value), ESyntaxError);
    EXPECT_EQ(RunPos(), 3);
}

// The same lack of a bracket gives result 0 here, and the caller's 4 is left as it was.
TEST_F(NumberArguments, MissingClosingBracketInScanModeRaisesNothing)
{
    load(ProgramBuilder().add({ParenOpen, Digit(1), CmdStep}));
    scanMode();
    double value = 4;
    EXPECT_EQ(ReadNumberArgument(0, false, value), 0);
    EXPECT_EQ(value, 4);
}

// 7.9 is cut to 7, not rounded to 8, and its three words leave the position at 3. The optional
// reader finds no number at CmdStep, so it stores the default -1 and does not move, which leaves
// the command to be read next.
TEST_F(NumberArguments, IntegerReadersTruncateOrTakeTheDefault)
{
    load(ProgramBuilder().add({Digit(7), DecimalPointIcon, Digit(9), CmdStep}));
    int32_t n = 0;
    EXPECT_TRUE(ReadIntArgument(0, n));
    EXPECT_EQ(n, 7);
    ReadOptionalIntArg(0, n, -1); // on the step word
    EXPECT_EQ(n, -1);
    EXPECT_EQ(RunPos(), 3);
}

class RepeatCounts : public ArgumentsTest {};

// The check only looks at the word under the run position and must not move it. Words that would
// carry an expression on, such as a digit, an operator or an opening bracket, rule out a repeat
// count; a position past the end does too.
TEST_F(RepeatCounts, NumberMayNotBeFollowedByPartsOfAnExpression)
{
    struct Case {
        TIconCode word;
        bool can;
    } cases[] = {{CmdStep, true}, {5003, true}, {201001, true}, {Digit(0), false}, {PlusOp, false},
                 {ParenOpen, false}, {EndOfLine, false}, {EmptyField, false}, {DateTime, false}, {CmdHide, true}};
    for (const Case &c : cases) {
        load(ProgramBuilder().add(c.word));
        EXPECT_EQ(CanFollowRepeatCount(), c.can) << c.word;
        EXPECT_EQ(RunPos(), 0);
    }
    load(ProgramBuilder().add(CmdStep));
    RunPos() = 1; // past the end
    EXPECT_FALSE(CanFollowRepeatCount());
}

class ConjureItems : public ArgumentsTest {
protected:
    TCurrent<TEventQueueState>::Scoped queue;
};

// A number other than zero replaces AnyObject. The sign is not part of the item code: -5003 gives
// code 5003 with opaque set. Zero gives the code -1.
TEST_F(ConjureItems, AnyItemTakesTheNumber)
{
    load(ProgramBuilder().add({CmdStep, CmdStep}));
    struct Case {
        int32_t number;
        TIconCode code;
        bool opaque;
    } cases[] = {{5003, 5003, false}, {-5003, 5003, true}, {0, -1, false}};
    for (const Case &c : cases) {
        TIconCode code = AnyObject;
        bool opaque = false;
        ResolveConjureItem(code, c.number, &opaque);
        EXPECT_EQ(code, c.code) << c.number;
        EXPECT_EQ(opaque, c.opaque) << c.number;
    }
    TIconCode code = AnyObject;
    // Caught by hand because the item code inside the exception is checked as well; the failure
    // line covers the case that nothing is thrown.
    try {
        ResolveConjureItem(code, 5151);
        ADD_FAILURE() << "no item error";
    } catch (const EItemError &e) {
        EXPECT_EQ(e.itemCode(), 5151);
    }
}

// With number 0 the key and mouse icons are resolved from the last event, so SetLastEvent() has to
// come before each call. A key becomes 201001 plus its index among the key constants. Key codes 1,
// 2 and 4 pick the left, right and middle button; 65 is no button, so MouseAnyButton stays.
TEST_F(ConjureItems, KeyAndMouseIconsTakeTheLastEvent)
{
    EventQueueState().EventQueue = std::make_unique<tMessageQueue>(100);
    // Refers to the queue that EventQueueState() owns, so it holds only as long as that pointer is
    // not replaced.
    tMessageQueue &q = *EventQueueState().EventQueue;
    q.SetLastEvent({1, 65}); // the key A
    TIconCode code = CmdKey;
    ResolveConjureItem(code, 0);
    EXPECT_EQ(code, 201001 + FindKeyConstant(65));

    struct Case {
        int32_t key;
        TIconCode icon;
    } buttons[] = {{1, MouseLeftButton}, {2, MouseRightButton}, {4, MouseMiddleButton}, {65, MouseAnyButton}};
    for (const Case &c : buttons) {
        q.SetLastEvent({1, c.key});
        code = MouseAnyButton;
        ResolveConjureItem(code, 0);
        EXPECT_EQ(code, c.icon) << c.key;
    }
    q.SetLastEvent({1, static_cast<int32_t>(KeyConstantTable[75])}); // the left button as a key constant
    code = CmdKey;
    ResolveConjureItem(code, 0);
    EXPECT_EQ(code, MouseLeftButton);
}

TEST_F(ConjureItems, ItemCodesStayAndCommandsAreUnexpected)
{
    load(ProgramBuilder().add({CmdStep, CmdStep, CmdStep}));
    for (TIconCode item : {5003, 199150, 201005, 250001}) {
        TIconCode code = item;
        ResolveConjureItem(code, 0);
        EXPECT_EQ(code, item);
    }
    // Position 2 with one item left is the state after the word at index 1 was taken. The error
    // steps back over that word, so the position becomes 1 and the items left become 2; the two
    // have to change together to agree.
    RunPos() = 2;
    RunItemsLeft() = 1;
    TIconCode code = CmdStep;
    EXPECT_THROW(ResolveConjureItem(code, 0), ESyntaxError);
    EXPECT_EQ(RunPos(), 1);
    EXPECT_EQ(RunItemsLeft(), 2);
    // A text code is refused just as a command is.
    code = 310001;
    EXPECT_THROW(ResolveConjureItem(code, 0), ESyntaxError);
}

// The thousands of the code give the number in the file extension: 5003 / 1000 is 5, hence b05.
// Codes above 100000 take the letter c and drop the 100000, so 104001 gives c04 and 150001 gives
// c50. For 12000, which has no remainder, the caption names 12 with text 2105 instead of the full
// code. The path comes out in lower case. Code 5151 is named by its number, with another prefix
// and suffix.
TEST(ItemErrorText, NamesTheMissingItemOrTheBankFile)
{
    TCurrent<TDocument>::Scoped document;
    Document().ProgramFolder = ShortString("/Hry/Tamrie/");
    Document().ProgramName = ShortString("MojeGra");
    TItemErrorText text = ItemErrorText(5151);
    EXPECT_EQ(text.Caption, GetUiText(2104) + "5151");
    EXPECT_EQ(text.Prefix, GetUiText(2242));
    EXPECT_EQ(text.Name, "5151");
    EXPECT_EQ(text.Suffix, GetUiText(2243));

    struct Case {
        int32_t code;
        const char *name;
        ShortString caption;
    } cases[] = {
        {5003, "/hry/tamrie/mojegra.b05", GetUiText(2104) + "5003"},
        {12000, "/hry/tamrie/mojegra.b12", GetUiText(2105) + "12"},
        {104001, "/hry/tamrie/mojegra.c04", GetUiText(2104) + "104001"},
        {150001, "/hry/tamrie/mojegra.c50", GetUiText(2104) + "150001"},
    };
    for (const Case &c : cases) {
        text = ItemErrorText(c.code);
        EXPECT_EQ(text.Name, c.name) << c.code;
        EXPECT_EQ(text.Caption, c.caption) << c.code;
        EXPECT_EQ(text.Prefix, GetUiText(2240));
        EXPECT_EQ(text.Suffix, GetUiText(2241));
    }
    // Without a program name the folder is left out too, and only the extension remains.
    Document().ProgramName.clear();
    EXPECT_EQ(ItemErrorText(5003).Name, ".b05");
}

class DateTimeValues : public test::NumberArgumentsTest {};

// The caller has already read the first number, so the words begin with the icon behind it. The
// icon and the count of parts choose the kind. The kinds for times give milliseconds, 12:30 being
// 43200000 + 1800000 = 45000000, and the kinds with a date give days.
TEST_F(DateTimeValues, PartsAreReadAsTheIconSeparatesThem)
{
    constexpr double Hour = 3600000.0, Minute = 60000.0;
    struct Case {
        std::vector<TIconCode> words; // the words after the first number
        double first;
        TValueKind kind;
        // A month or day that is not given counts as 1, and parts out of range carry over:
        // 2021/3/0 is 28 February, 2021/13/1 is 1 January 2022. A joined time adds its share of a
        // day, so 18:30 adds 0.75 + 30 / 1440.
        double value;
        // The position ends on the last word of the value, not behind it as with
        // ReadNumberArgument().
        int32_t lastWord; // where the value ends
    } cases[] = {
        {{TimeOf, CmdStep}, 2, KindHours, 2 * Hour, 0},
        {{TimeOf, Digit(3), Digit(0), CmdStep}, 12, KindHoursMinutes, 12 * Hour + 30 * Minute, 2},
        {{TimeOf, Digit(5), TimeOf, Digit(7), CmdStep}, 13, KindHoursMinutesSeconds,
         13 * Hour + 5 * Minute + 7000.0, 3},
        {{TimeOf, Digit(1), TimeOf, Digit(2), TimeOf, Digit(3), CmdStep}, 1, KindMilliseconds,
         Hour + Minute + 2000.0 + 3, 5},
        // The icon after the last part a time can take is left in place.
        {{TimeOf, Digit(1), TimeOf, Digit(2), TimeOf, Digit(3), TimeOf, Digit(4)}, 1, KindMilliseconds,
         Hour + Minute + 2000.0 + 3, 5},
        // An icon with no part after it ends the value.
        {{TimeOf, Digit(3), Digit(0), TimeOf, CmdStep}, 1, KindHoursMinutes, Hour + 30 * Minute, 3},
        {{TimeOf, Digit(2), Digit(5)}, 25, KindHoursMinutes, Hour + 25 * Minute, 2},
        {{TimeOf}, -1, KindHours, -Hour, 0},
        {{DateOf, Digit(3), DateOf, Digit(0)}, 2021, KindYearMonthDay, Days(2021, 2, 28), 3},
        {{DateOf, Digit(1), Digit(3), DateOf, Digit(1), CmdStep}, 2021, KindYearMonthDay, Days(2022, 1, 1), 4},
        {{DateOf, Digit(3), DateOf, Digit(5), DateOf}, 2021, KindYearMonthDay, Days(2021, 3, 5), 3},
        {{DateOf, Digit(6), CmdStep}, 2021, KindYearMonth, Days(2021, 6, 1), 1},
        {{DateOf}, 2021, KindYear, Days(2021, 1, 1), 0},
        // A time joined to the date by the time or the date-time icon.
        {{DateOf, Digit(6), DateOf, Digit(1), TimeOf, Digit(1), Digit(2)}, 2021, KindDateTime, Days(2021, 6, 1) + 0.5, 6},
        {{DateOf, Digit(6), DateOf, Digit(1), TimeOf, Digit(1), Digit(8), TimeOf, Digit(3), Digit(0), CmdStep}, 2021,
         KindDateTime, Days(2021, 6, 1) + 0.75 + 30.0 / 1440, 9},
        {{DateOf, Digit(6), DateOf, Digit(1), DateTime, Digit(6)}, 2021, KindDateTime, Days(2021, 6, 1) + 0.25, 5},
        {{DateOf, Digit(6), TimeOf, Digit(6)}, 2021, KindDateTime, Days(2021, 6, 1) + 0.25, 3},
        {{DateOf, Digit(6), DateOf, Digit(1), TimeOf}, 2021, KindDateTime, Days(2021, 6, 1), 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        ProgramBuilder program;
        for (TIconCode w : c.words)
            program.add(w);
        load(program);
        double value = 0;
        EXPECT_EQ(ComposeDateTimeSuffix(value, c.first), c.kind);
        EXPECT_NEAR(value, c.value, 1e-9);
        EXPECT_EQ(RunPos(), c.lastWord);
        // The current token must match the word at the position, or the next reader would start
        // from a stale one. The mask takes the code out of the buffer word before comparing.
        EXPECT_EQ(TokenState().TokenCode, ProgramBuffer()[c.lastWord] & CodeMask);
    }
}

// A year of 10000 forms no date here. A run records code 6 and throws, while scan mode returns
// KindBad for the same words.
TEST_F(DateTimeValues, DateThatCannotBeFormedIsCodedErrorSix)
{
    load(ProgramBuilder().add({DateOf}));
    double value = 0;
    EXPECT_THROW(ComposeDateTimeSuffix(value, 10000), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 6);
    load(ProgramBuilder().add({DateOf}));
    scanMode();
    EXPECT_EQ(ComposeDateTimeSuffix(value, 10000), KindBad);
}

class AreaAssignments : public test::NumberArgumentsTest {
protected:
    void SetUp() override
    {
        NumberArgumentsTest::SetUp();
        // The character in column 2, row 3, facing east: the cell ahead is (78, 58).
        TSceneRecord &scene = RunSceneRecord();
        // East of column 2 is column 3; counted from 0, the column and the row ahead are both 2,
        // which gives 2 * 39 = 78 and 2 * 29 = 58.
        scene.column = 2;
        scene.row = 3;
        scene.direction = SceneEast;
    }
    // Area numbers start at 1 and the table at 0. An n of 0 would turn into a huge index in the
    // cast.
    TAreaRecord &area(int n) { return Document().Areas[static_cast<size_t>(n - 1)]; }

    TCurrent<TRunSceneState>::Scoped runScene;
    TCurrent<TPositionState>::Scoped positions;
    TCurrent<TCoordinateState>::Scoped coordinates;
};

// Passing -1 makes the function read the area number from the program and return it, here 7. Cell
// position 3, 4 begins at pixel 3 * 39 = 117, 4 * 29 = 116 and as the far corner is widened by 38
// and 28; pixel positions are taken as given.
TEST_F(AreaAssignments, SetMoveAndShiftTheAreaOfTheTable)
{
    struct Case {
        const char *name;
        TAreaRecord before;
        ProgramBuilder words; // after the area number
        TAreaRecord after;
    };
    // The corners lie 39 and 28 apart, so moving the first one to 100, 200 puts the second at 139,
    // 228. Decreasing by two points takes 1, 2 from the first corner and 3, 4 from the second,
    // which gives 46, 44.
    const TAreaRecord defined{1, 10, 20, 49, 48};
    const std::vector<Case> cases = {
        {"two cell positions widen to whole cells",
         {},
         ProgramBuilder()
             .add({AssignOp, CellsPrefix}).number(1).add(CommaSeparator).number(2)
             .add(CellsPrefix).number(3).add(CommaSeparator).number(4)
             .add(CmdStep),
         {1, 39, 58, 117 + 38, 116 + 28}},
        {"two pixel positions stay exact",
         {},
         ProgramBuilder()
             .add({AssignOp, PixelsPrefix}).number(5).add(CommaSeparator).number(6)
             .add(PixelsPrefix).number(70).add(CommaSeparator).number(80)
             .add(CmdStep),
         {1, 5, 6, 70, 80}},
        {"one point moves the area, keeping its size",
         defined,
         ProgramBuilder().add({AssignOp, PixelsPrefix}).number(100).add(CommaSeparator).number(200).add(CmdStep),
         {1, 100, 200, 139, 228}},
        {"increase shifts both corners by a point",
         defined,
         ProgramBuilder().add({IncreaseOp, PixelsPrefix}).number(1).add(CommaSeparator).number(2).add(CmdStep),
         {1, 11, 22, 50, 50}},
        {"decrease with two points shifts each corner by its own",
         defined,
         ProgramBuilder()
             .add({DecreaseOp, PixelsPrefix}).number(1).add(CommaSeparator).number(2)
             .add(PixelsPrefix).number(3).add(CommaSeparator).number(4)
             .add(CmdStep),
         {1, 9, 18, 46, 44}},
        {"a coordinate that was never given stays so when moved",
         {1, 10, 20, AreaNotGiven, AreaNotGiven},
         ProgramBuilder().add({IncreaseOp, PixelsPrefix}).number(1).add(CommaSeparator).number(2).add(CmdStep),
         {1, 11, 22, AreaNotGiven, AreaNotGiven}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        area(7) = c.before;
        ProgramBuilder program = ProgramBuilder().number(7);
        // The case's words go behind the area number, which has to come first because it is read
        // from the program.
        for (TIconCode w : c.words.codes())
            program.add(w);
        load(program);
        EXPECT_EQ(ExecuteAreaAssignment(-1, Document().Areas), 7);
        EXPECT_EQ(area(7), c.after);
        EXPECT_EQ(token(), CmdStep);
    }
}

// With the number given, the program starts at the operator. 2147483000 + 1000000 would pass the
// int32_t limit of 2147483647, so both coordinates stop at AreaNotGiven - 1. One higher they would
// equal the marker, and a shifted coordinate would look like one that was never given.
TEST_F(AreaAssignments, GivenNumberIsUsedAndHugeShiftsStayInRange)
{
    area(3) = {1, 2147483000, 0, 2147483600, 10};
    load(ProgramBuilder().add({IncreaseOp, PixelsPrefix}).number(1000000).add(CommaSeparator).number(0).add(CmdStep));
    EXPECT_EQ(ExecuteAreaAssignment(3, Document().Areas), 3);
    EXPECT_EQ(area(3).x1, AreaNotGiven - 1);
    EXPECT_EQ(area(3).x2, AreaNotGiven - 1);
}

// Number 201 is refused with EAreaError. A word that is no assignment operator raises a syntax
// error with text 2120, and area 1 must still be undefined afterwards, so nothing may be stored
// before the operator is known.
TEST_F(AreaAssignments, BadNumberOrOperatorStopsTheRun)
{
    load(ProgramBuilder().number(201).add({AssignOp, PixelsPrefix}).number(1).add(CommaSeparator).number(2));
    EXPECT_THROW(ExecuteAreaAssignment(-1, Document().Areas), EAreaError);
    load(ProgramBuilder().number(1).add({CmdStep, PixelsPrefix}).number(1).add(CommaSeparator).number(2));
    try {
        ExecuteAreaAssignment(-1, Document().Areas);
        ADD_FAILURE() << "no error";
    } catch (const ESyntaxError &e) {
        EXPECT_EQ(std::string(e.what()), std::string(GetUiText(2120).view()));
    }
    EXPECT_FALSE(area(1).defined);
}

// The second program has no operator, so the skip must stay at 0 and leave the command for the
// next reader.
TEST_F(AreaAssignments, SkipPassesOverTheOperatorAndBothPositions)
{
    load(ProgramBuilder()
             .add({AssignOp, PixelsPrefix}).number(1).add(CommaSeparator).number(2)
             .add(CellsPrefix).number(3).add(CommaSeparator).number(4)
             .add(CmdStep));
    scanMode();
    SkipAreaAssignment();
    EXPECT_EQ(token(), CmdStep);
    load(ProgramBuilder().add({CmdStep}));
    SkipAreaAssignment();
    EXPECT_EQ(RunPos(), 0);
}

} // namespace
} // namespace tamrie
