// Writes the workloads of bench/workloads.h as program files for the end-to-end bench:
//   write_workloads FOLDER
// gives FOLDER/w1.TPR .. w5.TPR and the other shapes of each (w1_for.TPR, ...), each writing its
// result into NAME.res beside it, an empty program FOLDER/empty.TPR, and FOLDER/expected.txt with
// one line "NAME value" for each, in the order of the workloads; and FOLDER/icons32000.TPR, a
// program of the full 32000 icons that ends at its first statement, for the cost of loading
// and starting a program as large as a program can be; and FOLDER/statements32000.TPR, as large,
// every statement of which runs once.
#include <QString>
#include <cstdio>
#include <fstream>
#include <iomanip>

#include "bench/workloads.h"
#include "core/document.h"
#include "core/program_file.h"
#include "platform/codepage.h"

using namespace tamrie;

namespace {

bool Write(const bench::TWorkload &workload, const QString &folder)
{
    TCurrent<TDocument>::Scoped document;
    workload.install();
    const QString path = folder + "/" + QString::fromStdString(workload.name) + ".TPR";
    if (!WriteProgramFile(ToShortString(path))) {
        std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
        return false;
    }
    return true;
}

// The largest program: its first line ends the run, and the rest is a long list of
// assignments a child could write, `i := 1` line after line, filling the 32000 words.
bench::TWorkload LargestProgram()
{
    bench::TWorkload p;
    p.name = "icons32000";
    p.add({CmdExit, EndOfLine});
    while (p.codes.size() + 4 <= static_cast<size_t>(MaxProgramWords))
        p.add({bench::I, AssignOp, DigitIcon(1), EndOfLine});
    while (p.codes.size() < static_cast<size_t>(MaxProgramWords))
        p.add({EndOfLine});
    return p;
}

// A program as large as a program can be whose every statement runs, once: assignments, ifs and
// compound assignments line after line, for what keeping every statement costs in memory and
// time.
bench::TWorkload RunningProgram()
{
    bench::TWorkload p;
    p.name = "statements32000";
    p.add({CmdSpeed, CmdInfinity, EndOfLine});
    for (int line = 0; p.codes.size() + 8 <= static_cast<size_t>(MaxProgramWords); ++line) {
        switch (line % 3) {
        case 0: p.add({bench::I, AssignOp, bench::I, PlusOp, DigitIcon(1), EndOfLine}); break;
        case 1: p.add({CmdIf, bench::I, CmdGreater, DigitIcon(0), bench::S, PlusOp, AssignOp, DigitIcon(1), EndOfLine}); break;
        default: p.add({bench::Sum, PlusOp, AssignOp, bench::I, EndOfLine}); break;
        }
    }
    while (p.codes.size() < static_cast<size_t>(MaxProgramWords))
        p.add({EndOfLine});
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    std::ofstream expected((folder + "/expected.txt").toStdString());
    bench::TWorkload empty;
    empty.name = "empty";
    bool ok = Write(empty, folder);
    ok = Write(LargestProgram(), folder) && ok;
    ok = Write(RunningProgram(), folder) && ok;
    for (bench::TWorkloadMaker make : bench::AllWorkloads()) {
        const bench::TWorkload workload = make("");
        const bench::TWorkload written = make(workload.name + ".res");
        ok = Write(written, folder) && ok;
        expected << workload.name << ' ' << std::setprecision(17) << workload.expected << '\n';
    }
    return ok && expected ? 0 : 1;
}
