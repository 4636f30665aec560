#include "fuzz/fuzz_targets.h"

#include <QDateTime>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/program_file.h"
#include "runtime/variable_files.h"

namespace tamrie::fuzz {

namespace {

std::string Bytes(const uint8_t *data, size_t size) { return {reinterpret_cast<const char *>(data), size}; }

// A finding must stop the fuzzer even in a build without sanitizers.
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

void ProgramFile(const uint8_t *data, size_t size)
{
    TCurrent<TDocument>::Scoped document;
    TProgramLoadNotes notes;
    // A date after every legacy fix-up, so that the bytes alone decide what is loaded.
    LoadProgramBytes(Bytes(data, size), QDateTime(QDate(2020, 1, 1), QTime(12, 0)), &notes);
    Require(Document().Program.count <= 32000);
}

void VariableFile(const uint8_t *data, size_t size)
{
    std::vector<TVarFileRecord> records;
    if (!DecodeVariableFile(Bytes(data, size), records))
        return;
    std::vector<TVarFileRecord> again;
    Require(DecodeVariableFile(BlockVariableStream(EncodeVariableRecords(records)), again));
    Require(again.size() == records.size());
}

} // namespace tamrie::fuzz
