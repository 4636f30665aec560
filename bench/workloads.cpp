#include "bench/workloads.h"

#include "core/document.h"
#include "core/resource_table.h"
#include "core/text_table.h"

namespace tamrie::bench {

TWorkload &TWorkload::add(std::initializer_list<TIconCode> c)
{
    codes.insert(codes.end(), c.begin(), c.end());
    return *this;
}

TWorkload &TWorkload::number(int64_t n)
{
    for (char ch : std::to_string(n))
        codes.push_back(DigitIcon(ch - '0'));
    return *this;
}

TWorkload &TWorkload::literal(const std::string &text)
{
    // A word's text key is the code mod 100000; literals use keys from 10000.
    const int32_t key = 10000 + static_cast<int32_t>(texts.size()) + 1;
    texts.emplace_back(key, text);
    codes.push_back(300000 + key);
    return *this;
}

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

void TWorkload::install() const
{
    TDocument &doc = Document();
    doc.Program.clear();
    doc.TextTable.clear();
    for (size_t i = 0; i < codes.size(); ++i)
        doc.Program.words[i] = codes[i];
    doc.Program.count = static_cast<int16_t>(codes.size());
    for (const auto &t : texts)
        doc.TextTable.add(t.first, ShortString(t.second));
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
    p.add({CmdSpeed, CmdInfinity, EndOfLine});
    return p;
}

} // namespace

TWorkload W1(const std::string &resultFile)
{
    TWorkload p = Begin("w1");
    p.number(1000000).add({BlockOpen, I, AssignOp, I, PlusOp, DigitIcon(1), EndOfLine, S, AssignOp, S, PlusOp, I,
                           ModuloOp, DigitIcon(7), BlockClose});
    p.result = S;
    for (int64_t i = 1; i <= 1000000; ++i)
        p.expected += static_cast<double>(i % 7);
    return p.writeResult(resultFile);
}

TWorkload W2(const std::string &resultFile)
{
    TWorkload p = Begin("w2");
    p.number(1000).add(
        {BlockOpen, A, AssignOp, A, PlusOp, DigitIcon(1), EndOfLine, B, AssignOp, DigitIcon(0), EndOfLine});
    p.number(1000).add({BlockOpen, B, AssignOp, B, PlusOp, DigitIcon(1), EndOfLine});
    p.add({CmdIf, ParenOpen, A, TimesOp, B, ParenClose, ModuloOp, DigitIcon(3), CmdEqual, DigitIcon(0), C, AssignOp, C,
           PlusOp, DigitIcon(1), EndOfLine, BlockClose, BlockClose});
    p.result = C;
    for (int64_t a = 1; a <= 1000; ++a)
        for (int64_t b = 1; b <= 1000; ++b)
            p.expected += (a * b) % 3 == 0 ? 1 : 0;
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
    p.writeResult(resultFile);
    p.add({EndOfLine, HelperHeader, DigitIcon(1), EndOfLine, Sum, AssignOp, Sum, PlusOp, L});
    return p;
}

TWorkload W4(const std::string &resultFile)
{
    TWorkload p = Begin("w4");
    p.number(10000).add({BlockOpen, T, AssignOp, T, PlusOp});
    p.literal("\"a");
    p.add({BlockClose});
    p.result = T;
    p.expected = 10000;
    return p.writeResult(resultFile);
}

TWorkload W5(const std::string &resultFile)
{
    TWorkload p = Begin("w5");
    p.add({Arr, CmdEqual}).number(10000).add({EndOfLine, I, AssignOp, DigitIcon(0), EndOfLine});
    p.number(10000).add({BlockOpen, I, AssignOp, I, PlusOp, DigitIcon(1), EndOfLine, Arr, IndexOpen, I, IndexClose,
                         AssignOp, I, TimesOp, I, BlockClose, EndOfLine});
    p.number(100).add({BlockOpen, I, AssignOp, DigitIcon(0), EndOfLine});
    // The sum outgrows whole numbers: it is a real.
    p.number(10000).add({BlockOpen, I, AssignOp, I, PlusOp, DigitIcon(1), EndOfLine, Sum, AssignOp, Sum, PlusOp, Arr,
                         IndexOpen, I, IndexClose, BlockClose});
    p.add({BlockClose});
    p.result = Sum;
    for (int64_t i = 1; i <= 10000; ++i)
        p.expected += static_cast<double>(i * i);
    p.expected *= 100;
    return p.writeResult(resultFile);
}

} // namespace tamrie::bench
