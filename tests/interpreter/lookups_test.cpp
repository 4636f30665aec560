#include "interpreter/lookups.h"

#include <QDate>
#include <gtest/gtest.h>

#include "core/document.h"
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

constexpr TIconCode Open = 200068;
constexpr TIconCode Close = 200069;
constexpr TIconCode Times = 200026;
constexpr TIconCode Plus = 200042;
constexpr TIconCode Point = 200131;
constexpr TIconCode Step = 200001;
constexpr TIconCode TimeIcon = 200113;
constexpr TIconCode DateIcon = 200115;

double Days(int y, int m, int d) { return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

TEST(DaysInMonth, FollowsTheCalendarAndTreatsOddMonthsAsFebruary)
{
    struct Case {
        int month, year, days;
    } cases[] = {{1, 2021, 31}, {2, 2021, 28}, {2, 2020, 29}, {2, 1900, 28}, {2, 2000, 29},
                 {4, 2021, 30}, {11, 2021, 30}, {12, 2021, 31}, {0, 2020, 29}, {13, 2021, 28}};
    for (const Case &c : cases)
        EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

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
    std::array<int64_t, 3> parts{2000, 1, 1 + 146097 * 3};
    NormalizeDate(parts);
    EXPECT_EQ(parts, (std::array<int64_t, 3>{3200, 1, 1}));
}

TEST(ParseDateTimeText, ReadsDatesTimesAndBoth)
{
    TCurrent<TEvaluationErrors>::Scoped errors;
    struct Case {
        const char *text;
        uint8_t kind;
        double value;
    } cases[] = {
        {"2020/1/2", 16, Days(2020, 1, 2)},
        {"2020/1/2&12:00", 16, Days(2020, 1, 2) + 0.5},
        {"2020/1/2/6", 16, Days(2020, 1, 2) + 0.25},
        {"6:30", 16, 6.5 / 24},
        {"18&0&36", 16, (18 * 3600 + 36) / 86400.0},
        {"0:0:1.500", 16, 1.5 / 86400},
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
        EvaluationErrors().TrappedErrorNumber = 0;
        double value = 7;
        EXPECT_EQ(ParseDateTimeText(value, ShortString(text)), 2) << text;
        EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, -5) << text;
        EXPECT_EQ(value, 7) << text;
    }
}

TEST(ParseDateTimeText, TextLeftOverIsBad)
{
    TCurrent<TEvaluationErrors>::Scoped errors;
    double value = 0;
    EXPECT_EQ(ParseDateTimeText(value, ShortString("10:30x")), 2);
    EXPECT_EQ(ParseDateTimeText(value, ShortString("2020/1/2 ")), 2);
}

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
        {{0, 2}, {0, 2}, true},
        {{0, 2}, {15, 2.7}, true},
        {{15, 2.7}, {0, 2}, true},
        {{15, 2.7}, {15, 2.7}, true},
        {{15, 2.7}, {15, 2.5}, false},
        {{0, 2}, {3, 2}, false},
        {{3, 5001}, {3, 5001}, true},
        {{14, 310001}, {14, 310002}, true}, // same text after the kind character
        {{14, 310001}, {14, 310003}, false},
        {{1, 0}, {1, 0}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LabelValuesEqual(c.a, c.b), c.equal) << int(c.a.Kind) << " " << c.a.Value << " / "
                                                       << int(c.b.Kind) << " " << c.b.Value;
}

class NumberArguments : public test::NumberArgumentsTest {};

TEST_F(NumberArguments, ReadsBracketedAndPlainNumbersAndRepeatCounts)
{
    struct Case {
        std::vector<TIconCode> words;
        bool allowTimes;
        uint8_t result;
        double value;
        int32_t posAfter;
    } cases[] = {
        {{Digit(2), Step}, false, 1, 2, 1},
        {{Digit(2), Times, Step}, true, 6, 2, 2},           // a repeat count
        {{Digit(2), Times, Digit(3)}, false, 1, 6, 3},      // a product
        {{Digit(2), Times, Digit(3)}, true, 6, 2, 2},       // the count stops before the times icon
        {{Digit(2), Point, Digit(5), Step}, false, 2, 2.5, 3},
        {{Open, Digit(1), Plus, Digit(2), Close, Times, Digit(3)}, false, 1, 3, 5},
        {{200222, Digit(5)}, false, 1, -5, 2},
        {{Step, Digit(5)}, false, 0, 7, 0}, // nothing read: the value stays
        {{Plus, Digit(5)}, false, 0, 7, 0}, // an operator does not begin an argument
    };
    for (const Case &c : cases) {
        ProgramBuilder program;
        for (TIconCode w : c.words)
            program.add(w);
        load(program);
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
        int32_t posAfter;
    } cases[] = {
        {{Digit(3), 203149, Step}, 1},
        {{Digit(1), Digit(2), Step}, 2},
        {{Digit(2), Plus, Digit(3), Step}, 3},
        {{Open, Digit(1), Plus, Digit(2), Close, Step}, 5},
        {{203001, Step}, 1},
        {{200222, Digit(5), Step}, 2},
        {{Step, Digit(5)}, 0},
        {{Digit(3), 200074, Digit(4)}, 1},
        {{Digit(3), 5001}, 1},
        {{Digit(3), 200061, Step}, 1},
        {{Digit(3), 200065, Digit(2)}, 1},
        {{Digit(3), 200015, Step}, 1},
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
        if (static_cast<size_t>(c.posAfter) < c.words.size()) {
            EXPECT_EQ(TokenState().TokenCode, c.words[static_cast<size_t>(c.posAfter)]) << testing::PrintToString(c.words);
        }
        EvaluationErrors().EffectsEnabled = 1;
    }
}

TEST_F(NumberArguments, MissingClosingBracketIsReportedWhereItWasExpected)
{
    load(ProgramBuilder().add({Open, Digit(1), Digit(2), Step}));
    double value = 0;
    EXPECT_THROW(ReadNumberArgument(0, false, value), ESyntaxError);
    EXPECT_EQ(RunPos(), 3);
}

TEST_F(NumberArguments, MissingClosingBracketInScanModeRaisesNothing)
{
    load(ProgramBuilder().add({Open, Digit(1), Step}));
    scanMode();
    double value = 4;
    EXPECT_EQ(ReadNumberArgument(0, false, value), 0);
    EXPECT_EQ(value, 4);
}

TEST_F(NumberArguments, IntegerReadersTruncateOrTakeTheDefault)
{
    load(ProgramBuilder().add({Digit(7), Point, Digit(9), Step}));
    int32_t n = 0;
    EXPECT_TRUE(ReadIntArgument(0, n));
    EXPECT_EQ(n, 7);
    ReadOptionalIntArg(0, n, -1); // on the step word
    EXPECT_EQ(n, -1);
    EXPECT_EQ(RunPos(), 3);
}

class RepeatCounts : public ArgumentsTest {};

TEST_F(RepeatCounts, NumberMayNotBeFollowedByPartsOfAnExpression)
{
    struct Case {
        TIconCode word;
        bool can;
    } cases[] = {{Step, true},  {5003, true},  {201001, true}, {Digit(0), false}, {Plus, false},
                 {Open, false}, {200015, false}, {200201, false}, {200149, false}, {200004, true}};
    for (const Case &c : cases) {
        load(ProgramBuilder().add(c.word));
        EXPECT_EQ(CanFollowRepeatCount(), c.can) << c.word;
        EXPECT_EQ(RunPos(), 0);
    }
    load(ProgramBuilder().add(Step));
    RunPos() = 1; // past the end
    EXPECT_FALSE(CanFollowRepeatCount());
}

class ConjureItems : public ArgumentsTest {
protected:
    TCurrent<TEventQueueState>::Scoped queue;
};

TEST_F(ConjureItems, AnyItemTakesTheNumber)
{
    load(ProgramBuilder().add({Step, Step}));
    struct Case {
        int32_t number;
        TIconCode code;
        bool opaque;
    } cases[] = {{5003, 5003, false}, {-5003, 5003, true}, {0, -1, false}};
    for (const Case &c : cases) {
        TIconCode code = 200045;
        bool opaque = false;
        ResolveConjureItem(code, c.number, &opaque);
        EXPECT_EQ(code, c.code) << c.number;
        EXPECT_EQ(opaque, c.opaque) << c.number;
    }
    TIconCode code = 200045;
    try {
        ResolveConjureItem(code, 5151);
        ADD_FAILURE() << "no item error";
    } catch (const EItemError &e) {
        EXPECT_EQ(e.itemCode(), 5151);
    }
}

TEST_F(ConjureItems, KeyAndMouseIconsTakeTheLastEvent)
{
    EventQueueState().EventQueue = std::make_unique<tMessageQueue>(100);
    tMessageQueue &q = *EventQueueState().EventQueue;
    q.SetLastEvent({1, 65}); // the key A
    TIconCode code = 200147;
    ResolveConjureItem(code, 0);
    EXPECT_EQ(code, 201001 + FindKeyConstant(65));

    struct Case {
        int32_t key;
        TIconCode icon;
    } buttons[] = {{1, 200102}, {2, 200104}, {4, 200103}, {65, 200105}};
    for (const Case &c : buttons) {
        q.SetLastEvent({1, c.key});
        code = 200105;
        ResolveConjureItem(code, 0);
        EXPECT_EQ(code, c.icon) << c.key;
    }
    q.SetLastEvent({1, static_cast<int32_t>(KeyConstantTable[75])}); // the left button as a key constant
    code = 200147;
    ResolveConjureItem(code, 0);
    EXPECT_EQ(code, 200102);
}

TEST_F(ConjureItems, ItemCodesStayAndCommandsAreUnexpected)
{
    load(ProgramBuilder().add({Step, Step, Step}));
    for (TIconCode item : {5003, 199150, 201005, 250001}) {
        TIconCode code = item;
        ResolveConjureItem(code, 0);
        EXPECT_EQ(code, item);
    }
    RunPos() = 2;
    RunItemsLeft() = 1;
    TIconCode code = 200001;
    EXPECT_THROW(ResolveConjureItem(code, 0), ESyntaxError);
    EXPECT_EQ(RunPos(), 1);
    EXPECT_EQ(RunItemsLeft(), 2);
    code = 310001;
    EXPECT_THROW(ResolveConjureItem(code, 0), ESyntaxError);
}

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
    Document().ProgramName.clear();
    EXPECT_EQ(ItemErrorText(5003).Name, ".b05");
}

class DateTimeValues : public test::NumberArgumentsTest {};

TEST_F(DateTimeValues, TimeAndDatePartsFollowTheirIcons)
{
    struct Case {
        std::vector<TIconCode> words; // the words after the first number
        double first;
        TValueKind kind;
        double value;
        int32_t posAfter;
    } cases[] = {
        {{TimeIcon, Step}, 2, 4, 2 * 3600000.0, 0},
        {{TimeIcon, Digit(3), Digit(0), TimeIcon, Step}, 1, 5, 5400000.0, 3},
        {{TimeIcon, Digit(2), Digit(5), TimeIcon}, 25, 5, 3600000.0 + 25 * 60000.0, 3},
        {{TimeIcon, Digit(5), Step}, 1, 4, 3600000.0, 0}, // 5 not followed by the icon
        {{TimeIcon}, -1, 4, -3600000.0, 0},
        {{DateIcon, Digit(1), Digit(3), DateIcon, Digit(1), DateIcon}, 2021, 11, Days(2022, 1, 1), 5},
        {{DateIcon, Digit(3), DateIcon, Digit(0), DateIcon}, 2021, 11, Days(2021, 2, 28), 4},
        {{DateIcon}, 2021, 9, Days(2021, 1, 1), 0},
        {{DateIcon, Digit(6), DateIcon, Digit(1), DateIcon, TimeIcon, Digit(1), Digit(2), TimeIcon},
         2021, 16, Days(2021, 6, 1) + 0.5, 8},
    };
    for (const Case &c : cases) {
        ProgramBuilder program;
        for (TIconCode w : c.words)
            program.add(w);
        load(program);
        double value = 0;
        EXPECT_EQ(ComposeDateTimeSuffix(value, c.first), c.kind) << testing::PrintToString(c.words);
        EXPECT_NEAR(value, c.value, 1e-9) << testing::PrintToString(c.words);
        EXPECT_EQ(RunPos(), c.posAfter) << testing::PrintToString(c.words);
    }
}

TEST_F(DateTimeValues, DateThatCannotBeFormedIsCodedErrorSix)
{
    load(ProgramBuilder().add({DateIcon}));
    double value = 0;
    EXPECT_THROW(ComposeDateTimeSuffix(value, 10000), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 6);
    load(ProgramBuilder().add({DateIcon}));
    scanMode();
    EXPECT_EQ(ComposeDateTimeSuffix(value, 10000), 2);
}

class AreaAssignments : public test::NumberArgumentsTest {
protected:
    void SetUp() override
    {
        NumberArgumentsTest::SetUp();
        // The character in column 2, row 3, facing east: the cell ahead is (78, 58).
        TSceneRecord &scene = RunSceneRecord();
        scene.column = 2;
        scene.row = 3;
        scene.direction = SceneEast;
    }
    TAreaRecord &area(int n) { return Document().Areas[static_cast<size_t>(n - 1)]; }

    TCurrent<TRunSceneState>::Scoped runScene;
    TCurrent<TPositionState>::Scoped positions;
    TCurrent<TCoordinateState>::Scoped coordinates;
};

constexpr TIconCode Assign = 200085, Increase = 200094, Decrease = 200095, Sep = 200110;
constexpr TIconCode CellsPrefix = 200101, PixelsPrefix = 200099;

TEST_F(AreaAssignments, SetMoveAndShiftTheAreaOfTheTable)
{
    struct Case {
        const char *name;
        TAreaRecord before;
        ProgramBuilder words; // after the area number
        TAreaRecord after;
    };
    const TAreaRecord defined{1, 10, 20, 49, 48};
    const std::vector<Case> cases = {
        {"two cell positions widen to whole cells",
         {},
         ProgramBuilder().add({Assign, CellsPrefix}).number(1).add(Sep).number(2).add(CellsPrefix).number(3).add(Sep).number(4).add(Step),
         {1, 39, 58, 117 + 38, 116 + 28}},
        {"two pixel positions stay exact",
         {},
         ProgramBuilder().add({Assign, PixelsPrefix}).number(5).add(Sep).number(6).add(PixelsPrefix).number(70).add(Sep).number(80).add(Step),
         {1, 5, 6, 70, 80}},
        {"one point moves the area, keeping its size",
         defined,
         ProgramBuilder().add({Assign, PixelsPrefix}).number(100).add(Sep).number(200).add(Step),
         {1, 100, 200, 139, 228}},
        {"increase shifts both corners by a point",
         defined,
         ProgramBuilder().add({Increase, PixelsPrefix}).number(1).add(Sep).number(2).add(Step),
         {1, 11, 22, 50, 50}},
        {"decrease with two points shifts each corner by its own",
         defined,
         ProgramBuilder().add({Decrease, PixelsPrefix}).number(1).add(Sep).number(2).add(PixelsPrefix).number(3).add(Sep).number(4).add(Step),
         {1, 9, 18, 46, 44}},
        {"a coordinate that was never given stays so when moved",
         {1, 10, 20, AreaNotGiven, AreaNotGiven},
         ProgramBuilder().add({Increase, PixelsPrefix}).number(1).add(Sep).number(2).add(Step),
         {1, 11, 22, AreaNotGiven, AreaNotGiven}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        area(7) = c.before;
        ProgramBuilder program = ProgramBuilder().number(7);
        for (TIconCode w : c.words.codes())
            program.add(w);
        load(program);
        EXPECT_EQ(ExecuteAreaAssignment(-1, Document().Areas), 7);
        EXPECT_EQ(area(7), c.after);
        EXPECT_EQ(token(), Step);
    }
}

TEST_F(AreaAssignments, GivenNumberIsUsedAndHugeShiftsStayInRange)
{
    area(3) = {1, 2147483000, 0, 2147483600, 10};
    load(ProgramBuilder().add({Increase, PixelsPrefix}).number(1000000).add(Sep).number(0).add(Step));
    EXPECT_EQ(ExecuteAreaAssignment(3, Document().Areas), 3);
    EXPECT_EQ(area(3).x1, AreaNotGiven - 1);
    EXPECT_EQ(area(3).x2, AreaNotGiven - 1);
}

TEST_F(AreaAssignments, BadNumberOrOperatorStopsTheRun)
{
    load(ProgramBuilder().number(201).add({Assign, PixelsPrefix}).number(1).add(Sep).number(2));
    EXPECT_THROW(ExecuteAreaAssignment(-1, Document().Areas), EAreaError);
    load(ProgramBuilder().number(1).add({Step, PixelsPrefix}).number(1).add(Sep).number(2));
    try {
        ExecuteAreaAssignment(-1, Document().Areas);
        ADD_FAILURE() << "no error";
    } catch (const ESyntaxError &e) {
        EXPECT_EQ(std::string(e.what()), std::string(GetUiText(2120).view()));
    }
    EXPECT_FALSE(area(1).defined);
}

TEST_F(AreaAssignments, SkipPassesOverTheOperatorAndBothPositions)
{
    load(ProgramBuilder().add({Assign, PixelsPrefix}).number(1).add(Sep).number(2).add(CellsPrefix).number(3).add(Sep).number(4).add(Step));
    scanMode();
    SkipAreaAssignment();
    EXPECT_EQ(token(), Step);
    load(ProgramBuilder().add({Step}));
    SkipAreaAssignment();
    EXPECT_EQ(RunPos(), 0);
}

} // namespace
} // namespace tamrie
