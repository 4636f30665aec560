/*
 * Walks the program from its first icon to its last and overwrites old picture words in place, so
 * its length and the positions of other icons stay the same. The walk borrows the shared token
 * state, which is saved before and put back after.
 */
#include "core/legacy_conversion.h"

#include "core/command_codes.h"
#include "core/document.h"
#include "core/program_file.h"
#include "language/describers.h"
#include "language/scanner.h"
#include "core/token_state.h"

namespace tamrie {

void RemapLegacyScreenCodes()
{
    TTokenState &s = TokenState();
    const int32_t savedPos = s.ScanPos;
    const TIconCode savedCode = s.TokenCode;
    const TTokenClass savedClass = s.TokenClass;
    TProgramBuffer &program = ProgramBuffer();
    s.ScanPos = 0;
    while (s.ScanPos < program.count) {
        ScanIcon();
        const int32_t at = s.ScanPos;
        if (s.TokenCode == CmdTransparent) {
            // The area is described just to move ScanPos behind it; its text is dropped. The icon
            // found there decides whether the word at the remembered position is replaced.
            ScanNext();
            ShortString area;
            DescribeAreaArgument(area);
            ScanIcon();
            if (s.TokenCode == AssignOp)
                program[at] = Screen;
            SetProgramModified(true);
            // The area reader always takes at least the command; this keeps the walk going
            // whatever it does with a damaged argument.
            if (s.ScanPos <= at)
                s.ScanPos = at + 1;
        } else if (s.TokenCode == CmdPicture) {
            program[at] = Screen;
            SetProgramModified(true);
            s.ScanPos = at + 1;
        } else {
            s.ScanPos = at + 1;
        }
    }
    s.ScanPos = savedPos;
    s.TokenCode = savedCode;
    s.TokenClass = savedClass;
}

} // namespace tamrie
