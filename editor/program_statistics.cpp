#include "editor/program_statistics.h"

#include <algorithm>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "core/resource_table.h"

namespace tamrie {

namespace {

// A line end as the view breaks lines, on the given program rather than the document's.
bool EndsLine(const TProgramBuffer &p, int32_t i)
{
    if (i < 0)
        return true;
    if (i >= p.count)
        return false;
    return IsLineBreakCode(p[i]) || i == p.count - 1 || p.at(i + 1) == HelperHeader;
}

} // namespace

TLinesAndHelpers CountLinesAndHelpers(const TProgramBuffer &program, int32_t limit)
{
    TLinesAndHelpers r;
    const int32_t n = std::min<int32_t>(program.count, limit);
    bool lineRemark = false;
    int32_t depth = 0;
    for (int32_t i = 0; i < n; ++i) {
        const TIconCode c = program[i];
        const bool lineEnd = EndsLine(program, i);
        if (lineEnd && i < n - 1)
            ++r.Lines;
        if (c == HelperHeader && depth == 0 && !lineRemark)
            ++r.Helpers;
        // A remark that stands last on its line still hides a header that follows it.
        if (c == LineCommentIcon)
            lineRemark = true;
        else if (lineEnd)
            lineRemark = false;
        else if (c == BlockCommentBegin)
            ++depth;
        else if (c == BlockCommentEnd && depth > 0)
            --depth;
    }
    if (n > 0)
        ++r.Lines;
    return r;
}

int32_t ScanElements(const TProgramBuffer &program, bool limited, int32_t max, int32_t &endIndex)
{
    int32_t count = 0;
    int32_t i = 0;
    while (i < program.count && (!limited || count < max)) {
        const TIconCode c = program[i];
        if (c == BlockCommentBegin) {
            int32_t depth = 1;
            for (++i; i < program.count && depth > 0; ++i) {
                if (program[i] == BlockCommentBegin)
                    ++depth;
                else if (program[i] == BlockCommentEnd)
                    --depth;
            }
            continue; // i stands after the matching end
        }
        if (c == LineCommentIcon) {
            while (i < program.count && !IsLineBreakCode(program[i]))
                ++i;
        } else if (IsLineBreakCode(c) || IsCommentCode(c)) {
        } else if (c == LiteralIcon || c == BlockCommentEnd || c == CommentIcon || c == EmptyField ||
                   c == BlockCommentPair || c == ContinuationIcon || c == EmptyFieldMark) {
        } else {
            ++count;
        }
        ++i;
    }
    endIndex = std::min<int32_t>(i, program.count);
    return count;
}

int32_t CountProgramElements(const TProgramBuffer &program)
{
    int32_t end = 0;
    return ScanElements(program, false, 0, end);
}

int32_t IndexAfterElements(const TProgramBuffer &program, int32_t n)
{
    int32_t end = 0;
    ScanElements(program, true, n, end);
    return end;
}

uint16_t ProgramDangerFlags(const TProgramBuffer &program, int32_t limit, const TResourceTable &resources)
{
    uint16_t flags = 0;
    const int32_t n = std::min<int32_t>(program.count, limit);
    for (int32_t i = 0; i < n; ++i) {
        if (program[i] == Files)
            flags |= DangerFiles;
        else if (program[i] == Folders)
            flags |= DangerFolders;
        else if (program[i] == MultimediaTable)
            flags |= DangerMultimedia;
    }
    if (flags & DangerMultimedia) {
        bool any = false;
        for (int row = 0; row < ResourceRows && !any; ++row)
            any = !CellText(resources, ColumnFiles, row).empty();
        if (!any)
            flags &= static_cast<uint16_t>(~DangerMultimedia);
    }
    return flags;
}

TProgramStatistics ComputeProgramStatistics(const TProgramBuffer &program, int64_t fileSize)
{
    TProgramStatistics s;
    s.FileSize = fileSize;
    s.Elements = CountProgramElements(program);
    s.Cells = program.count;
    const TLinesAndHelpers lh = CountLinesAndHelpers(program, program.count);
    s.Lines = lh.Lines;
    s.Helpers = lh.Helpers;
    return s;
}

} // namespace tamrie
