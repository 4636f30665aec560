// The five speed workloads as Tamrie programs, shared by the in-process bench (which runs them
// in the step loop) and the generator of program files for the end-to-end bench:
//   W1 a counted loop of 1,000,000 rounds of i = i + 1, s = s + i % 7;
//   W2 loops 1000 x 1000 with if (a * b) % 3 = 0 then c = c + 1;
//   W3 a helper called with k for k = 1 .. 200,000, adding it to a global;
//   W4 a text built by 10,000 appends of one character;
//   W5 an array of 10,000 integers filled with i * i and summed 100 times;
// each at full speed. Each is also written in the other shapes a child writes it in (the name
// after the underscore): with for loops, with while loops, with compound assignments (+:=, -:=)
// and with a real accumulator, added to or taken from (-:=), with one-statement and block bodies,
// a for loop inside a counted repeat and the reverse, and a helper with locals of its own; every
// shape of a workload gives its result.
// A program written to a file also writes its result as a real into record 1 of a file beside
// it (format R: eight bytes, a little-endian double), so a script can check the run.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/command_codes.h"

namespace tamrie::bench {

// Global variables of the workloads: whole numbers, a text, an array, a real and a helper's local.
inline constexpr TIconCode I = 203001, S = 203002, A = 203003, B = 203004, C = 203005, K = 203006;
inline constexpr TIconCode Arr = 203121;
inline constexpr TIconCode T = 209001;
inline constexpr TIconCode Sum = 206001;
inline constexpr TIconCode L = 204001;
// A second whole number, a real counter and a second local, for the shapes that need them.
inline constexpr TIconCode J = 203007, D = 206002, L2 = 204002;

struct TWorkload {
    std::string name;
    std::vector<TIconCode> codes;
    std::vector<std::pair<int32_t, std::string>> texts;
    // The file entry (file number 0) the result is written to, empty when it is not written.
    std::string resultEntry;
    // The variable that holds the result (a text: its length) and the value it must have.
    TIconCode result = 0;
    double expected = 0;

    TWorkload &add(std::initializer_list<TIconCode> c);
    // The digits of a non-negative whole number.
    TWorkload &number(int64_t n);
    // A literal word whose text is `text` (code page 1250 bytes).
    TWorkload &literal(const std::string &text);
    // When resultFile is not empty: a line that writes the result into record 1 of that file.
    TWorkload &writeResult(const std::string &resultFile);
    // Puts the program into the current document, replacing its program, texts and file table.
    void install() const;
};

// resultFile names the file the program writes its result to; empty writes nothing.
TWorkload W1(const std::string &resultFile = {});
TWorkload W2(const std::string &resultFile = {});
TWorkload W3(const std::string &resultFile = {});
TWorkload W4(const std::string &resultFile = {});
TWorkload W5(const std::string &resultFile = {});
TWorkload W1For(const std::string &resultFile = {});
TWorkload W1Compound(const std::string &resultFile = {});
TWorkload W1While(const std::string &resultFile = {});
TWorkload W1Real(const std::string &resultFile = {});
TWorkload W1RealDown(const std::string &resultFile = {});
TWorkload W2For(const std::string &resultFile = {});
TWorkload W2While(const std::string &resultFile = {});
TWorkload W2Real(const std::string &resultFile = {});
TWorkload W3For(const std::string &resultFile = {});
TWorkload W3While(const std::string &resultFile = {});
TWorkload W4For(const std::string &resultFile = {});
TWorkload W4While(const std::string &resultFile = {});
TWorkload W5For(const std::string &resultFile = {});
TWorkload W5While(const std::string &resultFile = {});
TWorkload W1ForInRepeat(const std::string &resultFile = {});
TWorkload W1RepeatInFor(const std::string &resultFile = {});
TWorkload W2Else(const std::string &resultFile = {});
TWorkload W2RepeatInFor(const std::string &resultFile = {});
TWorkload W3Locals(const std::string &resultFile = {});
TWorkload W5ForInRepeat(const std::string &resultFile = {});

using TWorkloadMaker = TWorkload (*)(const std::string &resultFile);
// Every workload in every shape, each workload's shapes together, its first shape first.
const std::vector<TWorkloadMaker> &AllWorkloads();

} // namespace tamrie::bench
