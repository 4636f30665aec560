/*
 * Builds small programs for the interpreter as sequences of icon codes, each paired with the
 * result it has to leave. A maker starts from Begin, appends codes in program order through the
 * chained calls and loop helpers, sets result and expected, and then calls writeResult, which
 * reads result and so has to come after it. The same few computations are written with repeats,
 * for loops, while loops and compound assignments, so the shapes share one expected value. install
 * puts a finished workload into the shared Document, replacing the program and texts there, and
 * AllWorkloads lists the makers for a caller to go through.
 */
#include "bench/workloads.h"

#include "core/document.h"
#include "core/resource_table.h"
#include "core/text_table.h"

namespace tamrie::bench {

// Appends in place and hands back the same object, so the order of the chained calls is the order
// of the codes in the program.
TWorkload &TWorkload::add(std::initializer_list<TIconCode> c)
{
    codes.insert(codes.end(), c.begin(), c.end());
    return *this;
}

// A number is spelled as one digit icon per decimal digit: 1000 becomes the icons of 1, 0, 0, 0.
// It has to be zero or more, since a minus sign would be turned into a digit index of -3.
TWorkload &TWorkload::number(int64_t n)
{
    for (char ch : std::to_string(n))
        codes.push_back(DigitIcon(ch - '0'));
    return *this;
}

// The key follows from how many texts there are already: the first literal gets 10001 and its code
// is 310001, which mod 100000 gives the key back.
TWorkload &TWorkload::literal(const std::string &text)
{
    // A word's text key is the code mod 100000; literals use keys from 10000.
    const int32_t key = 10000 + static_cast<int32_t>(texts.size()) + 1;
    texts.emplace_back(key, text);
    codes.push_back(300000 + key);
    return *this;
}

// Appends the row that stores the result in a file. It tests the code in result, so that has to be
// set first. With an empty name the program stays as it is and its result is left in the variable.
TWorkload &TWorkload::writeResult(const std::string &resultFile)
{
    if (resultFile.empty())
        return *this;
    resultEntry = resultFile + " R";
    // A text's result is its length.
    if (result / 1000 == 209) {
        add({EndOfLine, I, AssignOp, StrLen, ParenOpen, result, ParenClose});
        add({EndOfLine, Files, DigitIcon(0), CommaSeparator, DigitIcon(1), AssignOp, I});
    } else {
        add({EndOfLine, Files, DigitIcon(0), CommaSeparator, DigitIcon(1), AssignOp, result});
    }
    return *this;
}

// Leaves the workload itself unchanged, so the same one can be installed again before each run, as
// the benchmark loop does.
void TWorkload::install() const
{
    TDocument &doc = Document();
    doc.Program.clear();
    doc.TextTable.clear();
    for (size_t i = 0; i < codes.size(); ++i)
        doc.Program.words[i] = codes[i];
    // The count is cast to 16 bits, so a program has to stay within 32767 codes.
    doc.Program.count = static_cast<int16_t>(codes.size());
    for (const auto &t : texts)
        doc.TextTable.add(t.first, ShortString(t.second));
    // Written even when there is no result file, so an entry from an earlier workload does not
    // stay in the first cell.
    doc.ResourceTable.cell(ColumnFiles, 0) = ShortString(resultEntry);
}

namespace {

// Each program says first that it runs at full speed, as a program that wants speed does: at the
// default speed the statements that show something (declaring an array is one) wait a step's
// time, which is not the interpreter's work.
TWorkload Begin(const char *name)
{
    TWorkload p;
    p.name = name;
    // The speed setting gets a row of its own; makers go on with a repeat count, whose digits
    // would otherwise stand directly behind CmdInfinity.
    p.add({CmdSpeed, CmdInfinity, EndOfLine});
    return p;
}

// A for loop over var from `from` to `to`, its body a block the caller closes.
TWorkload &For(TWorkload &p, TIconCode var, int64_t from, int64_t to)
{
    // Emits the header up to and including BlockOpen and returns p, so a call can be wrapped in
    // another: For(For(p, A, 1, 1000), B, 1, 1000) puts the A loop outside, and the caller then
    // owes two BlockClose.
    p.add({ForCycle, var, AssignOp}).number(from).add({CommaSeparator}).number(to).add({BlockOpen});
    return p;
}

// A while loop as long as var < bound, its body a block the caller closes.
TWorkload &WhileBelow(TWorkload &p, TIconCode var, int64_t bound)
{
    // The header neither sets nor changes var. The body has to raise it, and when it does so
    // first, a var starting at 0 with bound 1000 shows the rest of the body the values 1 to 1000.
    p.add({WhileCycle, var, CmdLess}).number(bound).add({BlockOpen});
    return p;
}

// Compound assignments: var +:= ..., var -:= ...
TWorkload &AddTo(TWorkload &p, TIconCode var) { return p.add({var, PlusOp, AssignOp}); }
TWorkload &TakeFrom(TWorkload &p, TIconCode var) { return p.add({var, MinusOp, AssignOp}); }

// The remainders of seven numbers in a row add up to 21. A million holds 142857 such groups,
// giving 2999997, and the last number leaves 1, so the sum is 2999998.
double W1Expected()
{
    double sum = 0;
    for (int64_t i = 1; i <= 1000000; ++i)
        sum += static_cast<double>(i % 7);
    return sum;
}

// A product is divisible by 3 unless both factors are not. Of 1 to 1000, 667 are not, so the count
// is 1000000 - 667 * 667 = 555111.
double W2Expected()
{
    double count = 0;
    for (int64_t a = 1; a <= 1000; ++a)
        for (int64_t b = 1; b <= 1000; ++b)
            count += (a * b) % 3 == 0 ? 1 : 0;
    return count;
}

// The squares add up to 333383335000, and a hundred rounds make 33338333500000. Such whole values
// are exact in a double, which matters because the benchmark compares the result with !=.
double W5Expected()
{
    double sum = 0;
    for (int64_t i = 1; i <= 10000; ++i)
        sum += static_cast<double>(i * i);
    return sum * 100;
}

// W2 with for loops, counting into the whole number or the real `counter`.
TWorkload W2ForLoops(const char *name, TIconCode counter, const std::string &resultFile)
{
    TWorkload p = Begin(name);
    For(For(p, A, 1, 1000), B, 1, 1000);
    // The condition and the counting share one row; its EndOfLine comes before the two closes,
    // which belong to the B loop and then the A loop.
    p.add({CmdIf, ParenOpen, A, TimesOp, B, ParenClose, ModuloOp, DigitIcon(3), CmdEqual, DigitIcon(0)});
    AddTo(p, counter).add({DigitIcon(1), EndOfLine, BlockClose, BlockClose});
    p.result = counter;
    p.expected = W2Expected();
    return p.writeResult(resultFile);
}

// The helper of W3, adding its local L to the real Sum, behind the result line.
TWorkload &W3Helper(TWorkload &p, bool compound)
{
    // The leading EndOfLine ends whatever stands before the label, be it the result row or,
    // without a result file, the loop's block close. This has to be appended after writeResult, or
    // the result row would fall into the helper's range.
    p.add({EndOfLine, HelperHeader, DigitIcon(1), EndOfLine});
    if (compound)
        return AddTo(p, Sum).add({L});
    return p.add({Sum, AssignOp, Sum, PlusOp, L});
}

} // namespace

TWorkload W1(const std::string &resultFile)
{
    TWorkload p = Begin("w1");
    p.number(1000000).add({BlockOpen, I, AssignOp, I, PlusOp, DigitIcon(1), EndOfLine, S, AssignOp, S, PlusOp, I,
                           ModuloOp, DigitIcon(7), BlockClose});
    p.result = S;
    p.expected = W1Expected();
    // writeResult returns a reference to the local p; the maker returns by value, so the caller
    // gets its own copy.
    return p.writeResult(resultFile);
}

TWorkload W2(const std::string &resultFile)
{
    TWorkload p = Begin("w2");
    // B goes back to 0 in each round of A, so the inner repeat again covers 1 to 1000. A is set
    // nowhere and has to start at zero.
    p.number(1000).add(
        {BlockOpen, A, AssignOp, A, PlusOp, DigitIcon(1), EndOfLine, B, AssignOp, DigitIcon(0), EndOfLine});
    p.number(1000).add({BlockOpen, B, AssignOp, B, PlusOp, DigitIcon(1), EndOfLine});
    p.add({CmdIf, ParenOpen, A, TimesOp, B, ParenClose, ModuloOp, DigitIcon(3), CmdEqual, DigitIcon(0), C, AssignOp, C,
           PlusOp, DigitIcon(1), EndOfLine, BlockClose, BlockClose});
    p.result = C;
    p.expected = W2Expected();
    return p.writeResult(resultFile);
}

TWorkload W3(const std::string &resultFile)
{
    TWorkload p = Begin("w3");
    // The argument is given to the helper's local 1; the helper is the range behind its label.
    // The sum outgrows whole numbers: it is a real.
    p.number(200000).add({BlockOpen, K, AssignOp, K, PlusOp, DigitIcon(1), EndOfLine, CmdCallHelper, DigitIcon(1),
                          ParenOpen, L, AssignOp, K, ParenClose, BlockClose});
    p.result = Sum;
    p.expected = 200000.0 * 200001.0 / 2;
    // The reference returned here is not needed, as p is changed in place. The helper comes last,
    // behind the result row.
    p.writeResult(resultFile);
    return W3Helper(p, false);
}

TWorkload W4(const std::string &resultFile)
{
    TWorkload p = Begin("w4");
    p.number(10000).add({BlockOpen, T, AssignOp, T, PlusOp});
    // The expected length of 10000 after 10000 rounds means one character per round: the leading
    // quote mark is part of the literal's notation and is not counted.
    p.literal("\"a");
    p.add({BlockClose});
    p.result = T;
    p.expected = 10000;
    return p.writeResult(resultFile);
}

TWorkload W5(const std::string &resultFile)
{
    TWorkload p = Begin("w5");
    // Arr is declared with 10000 elements before the fill, which uses the indexes 1 to 10000.
    p.add({Arr, CmdEqual}).number(10000).add({EndOfLine, I, AssignOp, DigitIcon(0), EndOfLine});
    p.number(10000).add({BlockOpen, I, AssignOp, I, PlusOp, DigitIcon(1), EndOfLine, Arr, IndexOpen, I, IndexClose,
                         AssignOp, I, TimesOp, I, BlockClose, EndOfLine});
    p.number(100).add({BlockOpen, I, AssignOp, DigitIcon(0), EndOfLine});
    // The sum outgrows whole numbers: it is a real.
    p.number(10000).add({BlockOpen, I, AssignOp, I, PlusOp, DigitIcon(1), EndOfLine, Sum, AssignOp, Sum, PlusOp, Arr,
                         IndexOpen, I, IndexClose, BlockClose});
    p.add({BlockClose});
    p.result = Sum;
    p.expected = W5Expected();
    return p.writeResult(resultFile);
}

TWorkload W1For(const std::string &resultFile)
{
    TWorkload p = Begin("w1_for");
    For(p, I, 1, 1000000).add({S, AssignOp, S, PlusOp, I, ModuloOp, DigitIcon(7), BlockClose});
    p.result = S;
    p.expected = W1Expected();
    return p.writeResult(resultFile);
}

TWorkload W1Compound(const std::string &resultFile)
{
    TWorkload p = Begin("w1_compound");
    p.number(1000000).add({BlockOpen});
    AddTo(p, I).add({DigitIcon(1), EndOfLine});
    AddTo(p, S).add({I, ModuloOp, DigitIcon(7), BlockClose});
    p.result = S;
    p.expected = W1Expected();
    return p.writeResult(resultFile);
}

TWorkload W1While(const std::string &resultFile)
{
    // Counting down: the while loop's test, and a decrease, on whole numbers.
    TWorkload p = Begin("w1_while");
    p.add({I, AssignOp}).number(1000000).add({EndOfLine, WhileCycle, I, CmdGreater, DigitIcon(0), BlockOpen});
    AddTo(p, S).add({I, ModuloOp, DigitIcon(7), EndOfLine});
    TakeFrom(p, I).add({DigitIcon(1), BlockClose});
    p.result = S;
    p.expected = W1Expected();
    return p.writeResult(resultFile);
}

TWorkload W1Real(const std::string &resultFile)
{
    TWorkload p = Begin("w1_real");
    For(p, I, 1, 1000000);
    AddTo(p, Sum).add({I, ModuloOp, DigitIcon(7), BlockClose});
    p.result = Sum;
    p.expected = W1Expected();
    return p.writeResult(resultFile);
}

TWorkload W1RealDown(const std::string &resultFile)
{
    // A real taken from: the sum counted below zero and turned at the end.
    TWorkload p = Begin("w1_real_down");
    For(p, I, 1, 1000000);
    // The loop leaves Sum at -2999998, and the row behind the block makes it 0 - Sum, the 2999998
    // expected. The EndOfLine after BlockClose keeps that row out of the loop.
    TakeFrom(p, Sum).add({I, ModuloOp, DigitIcon(7), BlockClose, EndOfLine, Sum, AssignOp, DigitIcon(0), MinusOp, Sum});
    p.result = Sum;
    p.expected = W1Expected();
    return p.writeResult(resultFile);
}

TWorkload W2For(const std::string &resultFile) { return W2ForLoops("w2_for", C, resultFile); }

TWorkload W2While(const std::string &resultFile)
{
    TWorkload p = Begin("w2_while");
    // A is raised as the first thing in the body, so the test A < 1000 still lets the value 1000
    // through. B has to be reset in here: left at 1000, the inner loop would run for A = 1 only.
    WhileBelow(p, A, 1000).add({A, IncreaseOp, EndOfLine, B, AssignOp, DigitIcon(0), EndOfLine});
    WhileBelow(p, B, 1000).add({B, IncreaseOp, EndOfLine});
    p.add({CmdIf, ParenOpen, A, TimesOp, B, ParenClose, ModuloOp, DigitIcon(3), CmdEqual, DigitIcon(0), C, AssignOp, C,
           PlusOp, DigitIcon(1), EndOfLine, BlockClose, BlockClose});
    p.result = C;
    p.expected = W2Expected();
    return p.writeResult(resultFile);
}

TWorkload W2Real(const std::string &resultFile) { return W2ForLoops("w2_real", Sum, resultFile); }

TWorkload W3For(const std::string &resultFile)
{
    TWorkload p = Begin("w3_for");
    For(p, K, 1, 200000).add({CmdCallHelper, DigitIcon(1), ParenOpen, L, AssignOp, K, ParenClose, BlockClose});
    p.result = Sum;
    p.expected = 200000.0 * 200001.0 / 2;
    p.writeResult(resultFile);
    return W3Helper(p, true);
}

TWorkload W3While(const std::string &resultFile)
{
    TWorkload p = Begin("w3_while");
    // K is raised before the call, so the helper is given 1 to 200000, as in the for shape.
    WhileBelow(p, K, 200000).add({K, IncreaseOp, EndOfLine});
    p.add({CmdCallHelper, DigitIcon(1), ParenOpen, L, AssignOp, K, ParenClose, BlockClose});
    p.result = Sum;
    p.expected = 200000.0 * 200001.0 / 2;
    p.writeResult(resultFile);
    return W3Helper(p, false);
}

TWorkload W4For(const std::string &resultFile)
{
    TWorkload p = Begin("w4_for");
    For(p, I, 1, 10000).add({T, AssignOp, T, PlusOp});
    p.literal("\"a");
    p.add({BlockClose});
    p.result = T;
    p.expected = 10000;
    return p.writeResult(resultFile);
}

TWorkload W4While(const std::string &resultFile)
{
    TWorkload p = Begin("w4_while");
    WhileBelow(p, I, 10000).add({I, IncreaseOp, EndOfLine, T, AssignOp, T, PlusOp});
    p.literal("\"a");
    p.add({BlockClose});
    p.result = T;
    p.expected = 10000;
    return p.writeResult(resultFile);
}

TWorkload W5For(const std::string &resultFile)
{
    TWorkload p = Begin("w5_for");
    p.add({Arr, CmdEqual}).number(10000).add({EndOfLine});
    For(p, I, 1, 10000).add({Arr, IndexOpen, I, IndexClose, AssignOp, I, TimesOp, I, BlockClose, EndOfLine});
    For(For(p, K, 1, 100), I, 1, 10000);
    AddTo(p, Sum).add({Arr, IndexOpen, I, IndexClose, BlockClose, BlockClose});
    p.result = Sum;
    p.expected = W5Expected();
    return p.writeResult(resultFile);
}

TWorkload W5While(const std::string &resultFile)
{
    TWorkload p = Begin("w5_while");
    p.add({Arr, CmdEqual}).number(10000).add({EndOfLine});
    WhileBelow(p, I, 10000).add({I, IncreaseOp, EndOfLine});
    p.add({Arr, IndexOpen, I, IndexClose, AssignOp, I, TimesOp, I, BlockClose, EndOfLine});
    WhileBelow(p, K, 100).add({K, IncreaseOp, EndOfLine, I, AssignOp, DigitIcon(0), EndOfLine});
    WhileBelow(p, I, 10000).add({I, IncreaseOp, EndOfLine});
    AddTo(p, Sum).add({Arr, IndexOpen, I, IndexClose, BlockClose, BlockClose});
    p.result = Sum;
    p.expected = W5Expected();
    return p.writeResult(resultFile);
}

TWorkload W1ForInRepeat(const std::string &resultFile)
{
    // A one-statement for body inside a counted repeat: round K * 1000 + J.
    TWorkload p = Begin("w1_for_in_repeat");
    // The for header is spelled out here because For would open a block, and this body is only the
    // rest of the row.
    p.add({K, AssignOp, DigitIcon(0), EndOfLine}).number(1000).add({BlockOpen, ForCycle, J, AssignOp, DigitIcon(1),
                                                                    CommaSeparator});
    p.number(1000);
    // K goes up in thousands, so the number is K + J: the second round has K at 1000 and starts
    // with 1001, the last ends at 999000 + 1000. The EndOfLine ends the loop's body, which leaves
    // the raising of K to happen once per round.
    AddTo(p, S).add({ParenOpen, K, PlusOp, J, ParenClose, ModuloOp, DigitIcon(7), EndOfLine});
    AddTo(p, K).number(1000).add({BlockClose});
    p.result = S;
    p.expected = W1Expected();
    return p.writeResult(resultFile);
}

TWorkload W1RepeatInFor(const std::string &resultFile)
{
    // A counted repeat with a block body inside a for loop.
    TWorkload p = Begin("w1_repeat_in_for");
    For(p, K, 1, 1000).number(1000).add({BlockOpen, I, AssignOp, I, PlusOp, DigitIcon(1), EndOfLine, S, AssignOp, S,
                                         PlusOp, I, ModuloOp, DigitIcon(7), BlockClose, BlockClose});
    p.result = S;
    p.expected = W1Expected();
    return p.writeResult(resultFile);
}

TWorkload W2Else(const std::string &resultFile)
{
    // Block bodies on both sides of the condition, the other side counting into a real.
    TWorkload p = Begin("w2_else");
    For(For(p, A, 1, 1000), B, 1, 1000);
    // C gets the 555111 pairs whose product is divisible by 3 and D the other 444889. The result
    // is read from C.
    p.add({CmdIf, ParenOpen, A, TimesOp, B, ParenClose, ModuloOp, DigitIcon(3), CmdEqual, DigitIcon(0), BlockOpen, C,
           IncreaseOp, BlockClose, CmdElse, BlockOpen, D, PlusOp, AssignOp, DigitIcon(1), BlockClose, EndOfLine,
           BlockClose, BlockClose});
    p.result = C;
    p.expected = W2Expected();
    return p.writeResult(resultFile);
}

TWorkload W2RepeatInFor(const std::string &resultFile)
{
    // The inner loop a counted repeat with its own counter, inside a for loop.
    TWorkload p = Begin("w2_repeat_in_for");
    // The reset of B and the repeat count are rows of the A loop's body, so each A meets B from 1
    // to 1000.
    For(p, A, 1, 1000).add({B, AssignOp, DigitIcon(0), EndOfLine}).number(1000);
    p.add({BlockOpen, B, IncreaseOp, EndOfLine, CmdIf, ParenOpen, A, TimesOp, B, ParenClose, ModuloOp, DigitIcon(3),
           CmdEqual, DigitIcon(0), C, PlusOp, AssignOp, DigitIcon(1), EndOfLine, BlockClose, BlockClose});
    p.result = C;
    p.expected = W2Expected();
    return p.writeResult(resultFile);
}

TWorkload W3Locals(const std::string &resultFile)
{
    // The argument computed, and a local of the helper's own between it and the real global.
    TWorkload p = Begin("w3_locals");
    // Adding 0 leaves the value of K alone but makes the argument an expression, not a plain
    // variable.
    For(p, K, 1, 200000).add({CmdCallHelper, DigitIcon(1), ParenOpen, L, AssignOp, K, PlusOp, DigitIcon(0), ParenClose,
                              BlockClose});
    p.result = Sum;
    p.expected = 200000.0 * 200001.0 / 2;
    p.writeResult(resultFile);
    // The helper is written out here, not by W3Helper, as it has the extra row that copies L to
    // L2. It still has to follow the result row.
    p.add({EndOfLine, HelperHeader, DigitIcon(1), EndOfLine, L2, AssignOp, L, EndOfLine});
    AddTo(p, Sum).add({L2});
    return p;
}

TWorkload W5ForInRepeat(const std::string &resultFile)
{
    // The summing loop a one-statement for body inside a counted repeat.
    TWorkload p = Begin("w5_for_in_repeat");
    p.add({Arr, CmdEqual}).number(10000).add({EndOfLine});
    For(p, I, 1, 10000).add({Arr, IndexOpen, I, IndexClose, AssignOp, I, TimesOp, I, BlockClose, EndOfLine});
    p.number(100).add({BlockOpen, ForCycle, J, AssignOp, DigitIcon(1), CommaSeparator}).number(10000);
    AddTo(p, Sum).add({Arr, IndexOpen, J, IndexClose, EndOfLine, BlockClose});
    p.result = Sum;
    p.expected = W5Expected();
    return p.writeResult(resultFile);
}

// The list is a local static, built at the first call. The interpreter benchmark registers from it
// while its own globals are being initialized, when a global vector of this file might not exist
// yet. A new maker is run there only once it is listed here.
const std::vector<TWorkloadMaker> &AllWorkloads()
{
    static const std::vector<TWorkloadMaker> all = {
        &W1, &W1For, &W1Compound, &W1While, &W1Real, &W1RealDown, &W2, &W2For, &W2While,
        &W2Real, &W3, &W3For,     &W3While, &W4,     &W4For,  &W4While, &W5, &W5For, &W5While,
        &W1ForInRepeat, &W1RepeatInFor, &W2Else, &W2RepeatInFor, &W3Locals, &W5ForInRepeat};
    return all;
}

} // namespace tamrie::bench
