// Variable files ("stosy"): a running program saves its variables into numbered files beside
// the program (prog.V00 .. prog.V99), loads them back and deletes them. The file is a stream of
// little-endian records written in blocks of 4096 bytes whose last byte is a filler that is
// never read.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/program_buffer.h"
#include "language/exp_tree.h"
#include "platform/short_string.h"
#include "runtime/variables.h"

namespace tamrie {

inline constexpr int VarFileBlockSize = 4096;
inline constexpr char VarFileHeader[] = "Tamrie's varfile 1.0";

// Record kind bits.
inline constexpr int32_t VarKindReal = 0x04;
inline constexpr int32_t VarKindText = 0x20;
inline constexpr int32_t VarKindElement = 0x02;
inline constexpr int32_t VarKindPoint = 0x08;
inline constexpr int32_t VarKindArea = 0x18;

// One record: a variable (or one element of an indexed variable or array) and its value.
struct TVarFileRecord {
    TIconCode code = 0;
    int32_t index = 0;
    int32_t kind = 0;
    // Array elements: the array's sizes, -1 after the last.
    std::array<int32_t, 10> sizes{};
    std::array<double, 4> values{};
    std::string text;
    int components() const
    {
        return (kind & VarKindArea) == VarKindArea ? 4 : ((kind & VarKindPoint) ? 2 : 1);
    }
};

// The file of stack n: program folder, base name, ".V" and abs(n) mod 100 in two digits.
ShortString VariableFileName(int32_t n);
bool VariableFileExists(int32_t n);
void DeleteVariableFile(int32_t n);

// The stream bytes of a variable file (without the block fillers), and the blocked file bytes.
std::string EncodeVariableRecords(const std::vector<TVarFileRecord> &records);
std::string BlockVariableStream(const std::string &stream);
// Decodes file bytes (with fillers). False for a damaged file (cut short, impossible counts or
// sizes); a file with another header gives true and no records.
bool DecodeVariableFile(const std::string &fileBytes, std::vector<TVarFileRecord> &records);

// Writes stack n (replacing it whole); EStackFileError with the file name when it cannot.
void WriteVariableFile(int32_t n, const std::vector<TVarFileRecord> &records);
// Reads stack n; EStackFileError when it cannot be opened or is damaged.
std::vector<TVarFileRecord> ReadVariableFile(int32_t n);

// The defined variables of the blocks (locals may be null) as records, in the file's order.
void ListVariables(TVariableBlock *globals, TVariableBlock *locals, std::vector<TVarFileRecord> &records);
// One record of a variable's cells (count components of the bank's type; a text keeps the
// first component's text only).
void AddValueRecord(std::vector<TVarFileRecord> &records, TIconCode code, int32_t index, int32_t kind,
                    const std::array<void *, 4> &cells, int count, uint8_t type);
// Stores one record into the blocks, declaring an array when it is missing.
void StoreVariableRecord(const TVarFileRecord &record, TVariableBlock *globals, TVariableBlock *locals);
// Stores every record in turn. A stop of the running program ends it (ERunAborted) every so
// many records, as it ends the listing, reading and writing of records.
void StoreVariableRecords(const std::vector<TVarFileRecord> &records, TVariableBlock *globals,
                          TVariableBlock *locals);
// Called with the number of records done so far: lets a running program's stop end a statement
// that handles millions of records (ERunAborted), every so many of them.
void PumpAfterRecords(size_t done);

} // namespace tamrie
