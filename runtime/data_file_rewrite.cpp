// Changing a data file in its middle: the file is written anew through a temporary file beside
// it and replaces the old one only when complete; deleting files and naming temporary files.
#include "runtime/data_files.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/document.h"
#include "core/interfaces/run_host.h"
#include "core/run_flags.h"
#include "core/shared_helpers.h"
#include "interpreter/step_loop.h"
#include "interpreter/file_arguments.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "interpreter/error_trapping.h"
#include "language/evaluation_errors.h"
#include "language/value_format.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "runtime/data_file_services.h"
#include "runtime/variables.h"
#include "runtime/data_file_parts.h"

namespace tamrie {

namespace {

// The length of the record at the slot's position, without extending the file.
int32_t RecordLengthAtPosition(int32_t n)
{
    TFileSlot &slot = FileSlot(n);
    const int32_t start = slot.Position;
    const uint8_t savedReadOnly = slot.ReadOnlyPositioning;
    // With positioning set to read only, the walk over a format with a text field stops at the end
    // of the file, where it would otherwise append empty records. A format without field letters
    // moves nothing and gives length 0.
    slot.ReadOnlyPositioning = 1;
    SkipFileRecords(n, 1);
    const int32_t length = slot.Position - start;
    slot.Position = start;
    slot.ReadOnlyPositioning = savedReadOnly;
    return length;
}

// Cuts behind the last separator of either kind and keeps it: "data/list.dat" gives "data/". A
// bare name gives an empty folder, so the temporary name has no folder either.
ShortString FolderOf(const ShortString &path)
{
    int cut = -1;
    for (int i = 0; i < path.length(); ++i)
        if (path[i] == '\\' || path[i] == '/')
            cut = i;
    return cut < 0 ? ShortString() : path.mid(0, cut + 1);
}

} // namespace

// Tries temp0 to temp9999 and gives the first name not yet taken. When all are taken it gives
// temp10000 unchecked; opening with NewOnly in RewriteFileViaTemp then decides whether that name
// can be used.
ShortString FindFreeTempName(const ShortString &folder)
{
    ShortString base = folder;
    if (!base.empty() && base[base.length() - 1] != '\\' && base[base.length() - 1] != '/')
        base += '\\';
    for (int i = 0; i <= 9999; ++i) {
        const ShortString candidate = base + ShortString("temp" + std::to_string(i));
        if (!PathExists(ToQString(candidate)))
            return candidate;
    }
    return base + ShortString("temp10000");
}

// The new content is the old bytes before the position, then data, then the old bytes behind the
// skipped part. Replacing a 3-byte record at position 4 of a 10-byte file copies 4 bytes, writes
// data, skips 3 and copies the last 3. An insert skips nothing, a delete writes nothing, and
// without recordMode the skipped part is a single byte.
void RewriteFileViaTemp(int32_t n, const uint8_t *data, int32_t count, bool recordMode,
                        TRewriteOperation operation)
{
    TFileSlot &slot = FileSlot(n);
    const ShortString name = FileNameOfNumber(n);
    if (name.empty())
        RaiseCreateError(name, n);
    const QString target = NativePath(name);
    const int64_t size = SizeOfFile(name);
    const int64_t position = slot.Position < 0 ? 0 : slot.Position;
    int64_t skip = 0;
    if (operation != RewriteInsert)
        skip = recordMode ? RecordLengthAtPosition(n) : 1;
    const ShortString tempName = FindFreeTempName(FolderOf(name));
    const QString tempPath = NativePath(tempName);
    if (IsReadOnly(target))
        RaiseCreateError(name, n);
    QFile temp(tempPath);
    // NewOnly fails when the file exists, so a file that took the name after the search is not
    // overwritten.
    if (!temp.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        RaiseCreateError(tempName, n);
    bool ok = true;
    QFile old(target);
    const bool haveOld = size >= 0 && old.open(QIODevice::ReadOnly);
    // An old file with content that cannot be opened must end the rewrite here: going on would
    // replace it with data alone. A missing or empty file goes on.
    if (size > 0 && !haveOld) {
        temp.close();
        QFile::remove(tempPath);
        EvaluationErrors().ProgramErrorCode = 12;
        RaiseOrRecordRuntimeError(-102);
        return;
    }
    char chunk[FileBlockSize];
    const bool stoppable = RunFlags().RunActive;
    bool stopped = false;
    int64_t chunks = 0;
    // The byte count is only an upper limit, as reading ends at the end of the file. Messages are
    // processed every 256 blocks, and only when a program was running at the start, so that it can
    // be stopped during a long copy.
    auto copy = [&](int64_t bytes) {
        while (ok && !stopped && bytes > 0) {
            const int64_t want = bytes < FileBlockSize ? bytes : FileBlockSize;
            const int64_t got = old.read(chunk, want);
            if (got <= 0)
                break;
            ok = temp.write(chunk, got) == got;
            bytes -= got;
            if (stoppable && ++chunks % 256 == 0) {
                RunHost().ProcessMessages();
                stopped = !RunFlags().RunActive;
            }
        }
    };
    // A position behind the end copies the whole file, and data follows directly without a gap.
    if (haveOld)
        copy(position < size ? position : size);
    if (haveOld && skip > 0)
        old.skip(skip);
    if (operation != RewriteDelete && count > 0)
        ok = ok && temp.write(reinterpret_cast<const char *>(data), count) == count;
    // The full size is more than what is left, so this copies everything up to the end.
    if (haveOld)
        copy(size);
    ok = ok && temp.flush();
    temp.close();
    old.close();
    if (stopped) {
        // Stopped while copying a large file: the old file stays as it was.
        QFile::remove(tempPath);
        throw ERunAborted();
    }
    if (!ok) {
        // Nothing of the old file has been touched.
        QFile::remove(tempPath);
        RaiseCreateError(tempName, n);
    }
    // The new file takes the old one's place in one step: until then the old file stays whole,
    // and when the rename fails both remain for the user.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target).constData()) != 0)
        RaiseCreateError(name, n);
    // Records behind the change may have moved. Stale makes the next SeekFileRecord start at byte
    // 0 and drop the remembered position.
    slot.Stale = 1;
    slot.KnownSize = -1;
}

void DeleteFileOfNumber(int32_t n)
{
    CheckFileNumber(n);
    const ShortString name = FileNameOfNumber(n);
    if (!name.empty())
        DeleteFile(NativePath(name));
    FileSlot(n).Stale = 1;
}

ShortString TempFileNameIn(const ShortString &folder, const ShortString &prefix)
{
    ShortString base = folder;
    if (!base.empty() && base[base.length() - 1] != '\\' && base[base.length() - 1] != '/')
        base += '/';
    for (int i = 0; i < 10000; ++i) {
        const ShortString candidate = base + prefix + ShortString(std::to_string(i) + ".tmp");
        QFile file(NativePath(candidate));
        // Opening creates the file, so the name given back is already taken by an empty file.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        // In a folder that does not exist every further number would fail too, so the search ends
        // with an empty name.
        if (!QFileInfo(NativePath(base)).isDir())
            break;
    }
    return {};
}

} // namespace tamrie
