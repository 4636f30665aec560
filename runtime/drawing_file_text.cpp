/*
 * Turns records of a data file into lines of text and paints them downwards on a raster.
 * DrawFileText rewinds the file's slot, calls FileRecordLine once per line and hands the text to
 * DrawTextLine; the slot's position is what moves the loop on, since reading a record advances it.
 * The position and the cursor flag are shared state, so both are put back on the normal way out
 * and on an exception.
 */
#include "runtime/drawing_file_text.h"

#include <cctype>

#include "interpreter/output_argument.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "language/evaluation_errors.h"
#include "platform/file_system.h"
#include "runtime/data_files.h"
#include "runtime/text_output.h"
#include "runtime/variables.h"

namespace tamrie {

namespace {

bool IsFieldLetter(uint8_t letter)
{
    switch (std::toupper(letter)) {
    case 'B': case 'I': case 'L': case 'R': case 'S': case 'T': case 'W':
        return true;
    default:
        return false;
    }
}

} // namespace

std::string FileRecordLine(int32_t n)
{
    TFileSlot &slot = FileSlot(n);
    // A slot without a format of its own falls back on the one FileFormatOfNumber gives.
    const ShortString format = slot.Format.empty() ? FileFormatOfNumber(n) : slot.Format;
    std::string line;
    for (int i = 0; i < format.length(); ++i) {
        const uint8_t letter = static_cast<uint8_t>(format[i]);
        if (IsFieldLetter(letter)) {
            ReadTypedFileValueText(n, letter);
            line += RunValueBuffer().texts[0].chars;
        } else {
            line.push_back(static_cast<char>(letter));
        }
    }
    // The cut comes after the whole record is read, so the position still lands on the next
    // record.
    if (line.size() > MaxFileTextLine)
        line.resize(MaxFileTextLine);
    return line;
}

void DrawFileText(TRaster &target, int32_t n, int32_t left, int32_t top, int32_t right, int32_t bottom, bool clip,
                  const TOutputStyle &style, int32_t layer, int32_t &y)
{
    // Set before the file is looked up, so a missing file hands back y equal to top.
    y = top;
    CheckFileNumber(n);
    const ShortString name = FileNameOfNumber(n);
    if (name.empty() || !FileExistsShort(name)) {
        EvaluationErrors().TrappedErrorNumber = -103;
        return;
    }
    TFileSlot &slot = FileSlot(n);
    const int32_t savedPosition = slot.Position;
    slot.Position = 0;
    const bool scene = &target == &RunSceneState().SceneBackground;
    const int32_t lineHeight = TextHeightIn(TextOutputState().OutputFont);
    const int32_t size = FileSizeOfNumber(n);
    const int32_t lineRight = clip ? right : NoOutputLimit;
    // Each record is one line: nothing scrolls and the cursor stays where it was.
    TTextOutputState &st = TextOutputState();
    const uint8_t savedFollows = st.CursorFollowsOutput;
    st.CursorFollowsOutput = 0;
    try {
        // The sum is made in 64 bits so that a y near the int32 limit cannot wrap. With top 0,
        // bottom 100 and a line height of 16, lines start at 0 to 80 and the loop ends at 96, as
        // 112 is past the bottom.
        while (slot.Position < size && static_cast<int64_t>(y) + lineHeight <= bottom) {
            const int32_t before = slot.Position;
            const std::string line = FileRecordLine(n);
            DataFileState().LastFileRead = n;
            const int32_t lineTop = y;
            int32_t x = left;
            // The layer forgets the scene under an earlier output once, not under each line.
            DrawTextLine(target, line, x, y, layer, style, lineRight, bottom, clip, left, lineTop == top);
            y += lineHeight;
            if (scene) {
                AddDirtyRect(left, lineTop, clip ? right : SceneWidth, y);
                FlushScene();
            }
            PumpOrAbort();
            // A format without field letters reads nothing: every line would be the same.
            if (slot.Position <= before)
                break;
        }
    } catch (...) {
        slot.Position = savedPosition;
        st.CursorFollowsOutput = savedFollows;
        throw;
    }
    slot.Position = savedPosition;
    st.CursorFollowsOutput = savedFollows;
}

} // namespace tamrie
