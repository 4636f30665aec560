// How big a program is: its lines, helpers and elements, and the feature flags that the upload
// reports with them. The statistics dialog and the upload both count through these routines,
// so the numbers a child sees are the numbers the service gets.
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/program_buffer.h"

namespace tamrie {

struct TResourceTable;

struct TLinesAndHelpers {
    int32_t Lines = 0;
    int32_t Helpers = 0;
};

// Over the first min(count, limit) cells: the lines (the line ends before the last cell, plus
// one for a program that is not empty) and the helper headers that stand outside comments.
TLinesAndHelpers CountLinesAndHelpers(const TProgramBuffer &program, int32_t limit);

// The element scan: block comments, line remarks, line breaks, comments and the layout words
// count nothing; every other cell counts one. With limited set the scan stops once max
// elements are counted; endIndex is where it stopped.
int32_t ScanElements(const TProgramBuffer &program, bool limited, int32_t max, int32_t &endIndex);
int32_t CountProgramElements(const TProgramBuffer &program);
// The program index at which the scan has counted n elements.
int32_t IndexAfterElements(const TProgramBuffer &program, int32_t n);

// Bit 0: the program uses the file command, bit 1 the folder command, bit 2 the multimedia
// table (only when the resource table lists files or applications).
enum : uint16_t { DangerFiles = 1, DangerFolders = 2, DangerMultimedia = 4 };
uint16_t ProgramDangerFlags(const TProgramBuffer &program, int32_t limit, const TResourceTable &resources);

// The figures of the statistics dialog.
struct TProgramStatistics {
    int64_t FileSize = 0; // 0 for a program never saved
    int32_t Elements = 0;
    int32_t Cells = 0;
    int32_t Lines = 0;
    int32_t Helpers = 0;
};
TProgramStatistics ComputeProgramStatistics(const TProgramBuffer &program, int64_t fileSize);

} // namespace tamrie
