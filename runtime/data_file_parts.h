// The pieces the data-file files share (data_files.cpp, data_file_records.cpp,
// data_file_rewrite.cpp): paths, sizes, the record data buffer and growing a file.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "platform/short_string.h"

namespace tamrie {

// The file system path of a file-table name (quotes removed).
QString NativePath(const ShortString &name);
// The record data buffer (RunValueBuffer().texts[0]).
std::string &RecordData();
// The size of the named file in bytes, -1 when it is no file.
int64_t SizeOfFile(const ShortString &name);
int32_t ClampSize(int64_t size);
[[noreturn]] void RaiseCreateError(const ShortString &name, int32_t n);
// Appends count copies of the pattern to file n (created when missing).
void AppendPattern(int32_t n, int64_t count, const char *pattern, int patternSize);

} // namespace tamrie
