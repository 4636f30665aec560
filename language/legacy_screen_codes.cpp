#include "core/legacy_conversion.h"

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
        if (s.TokenCode == 200111) {
            ScanNext();
            ShortString area;
            DescribeAreaArgument(area);
            ScanIcon();
            if (s.TokenCode == 200085)
                program[at] = 200029;
            SetProgramModified(true);
            // The area reader always takes at least the command; this keeps the walk going
            // whatever it does with a damaged argument.
            if (s.ScanPos <= at)
                s.ScanPos = at + 1;
        } else if (s.TokenCode == 200090) {
            program[at] = 200029;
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
