// Moving over one argument without describing it: where the editor's argument ends, and the
// empty fields before a statement.
#include "language/describer_support.h"
#include "language/describers.h"

namespace tamrie {

using namespace describe;

namespace {

// The item number alone decides, whatever the bank: 205147 leaves 147 and is taken, while 205143
// leaves 143 and is not.
bool IsPositionVariable(TIconCode code)
{
    const int item = static_cast<int>(code % 1000);
    return InBanks(code, 203, 299) && item >= 144 && item <= 150;
}

} // namespace

// How far to move depends on the item. Items 120, 148 and 150 are followed by one value as their
// index, items 121 to 135 may be followed by a bracketed list, and for the others passing the icon
// itself is enough.
void PassIndexedValue()
{
    TTokenState &s = S();
    const int item = static_cast<int>(s.TokenCode % 1000);
    ScanNext();
    if (item == 120 || item == 148 || item == 150) {
        ScanValueArgument();
        ScanIcon();
        return;
    }
    if (item >= 121 && item <= 135 && ScanAccept(ParenOpen)) {
        for (int guard = 0; guard < MaxWalk; ++guard) {
            const int32_t before = s.ScanPos;
            ScanValueArgument();
            ScanIcon();
            // A list goes on only after a comma. The position check and MaxWalk bound the walk
            // when the program is damaged.
            if (!ScanAccept(CommaSeparator) || s.ScanPos == before)
                break;
        }
        ScanAccept(ParenClose);
    }
}

void PassPositionTerm()
{
    TTokenState &s = S();
    ScanIcon();
    const TIconCode code = s.TokenCode;
    if (code == PixelsPrefix || code == CellsPrefix) {
        ScanNext();
        if (IsPositionVariable(s.TokenCode)) {
            PassIndexedValue();
        } else if (s.TokenCode == AniIDDef || s.TokenCode == Area) {
            ScanNext();
            if (ScanAccept(ParenOpen)) {
                ReadValueAt(false);
                ScanAccept(ParenClose);
            } else {
                ReadValueAt(true);
                Back();
            }
        } else {
            Back();
        }
        ScanNext();
        return;
    }
    if (IsPositionVariable(code)) {
        if (code / 1000 == 203)
            PassIndexedValue();
        ScanNext();
        return;
    }
    if (code >= MouseLeftButton && code <= TheMouse) {
        ScanNext();
        return;
    }
    // Single coordinates may follow one another, such as CellX with its number and then PixelY
    // with its number, so they are passed as one term.
    for (int guard = 0; guard < MaxWalk && OneOf(s.TokenCode, {CellX, CellY, PixelX, PixelY}); ++guard) {
        ScanNext();
        ReadValueAt(true);
        ScanIcon();
    }
}

// Passes terms joined by plain operators. An operator with no position behind it belongs to
// whatever follows, so the scan goes back onto it before returning.
void PassPositionExpression()
{
    TTokenState &s = S();
    for (int guard = 0; guard < MaxWalk; ++guard) {
        ScanIcon();
        if (!IsPositionToken())
            return;
        const int32_t before = s.ScanPos;
        PassPositionTerm();
        // A term that moved nothing must still cost one icon, otherwise the loop would look at the
        // same place until MaxWalk runs out.
        if (s.ScanPos == before)
            ScanNext();
        ScanIcon();
        if (!IsPlainOperator(s.TokenCode))
            return;
        ScanNext();
        if (!IsPositionToken()) {
            Back();
            return;
        }
    }
}

// Leaves ScanPos where it was when no text term stands there; PassTextExpression relies on this to
// find its end.
void PassTextTerm()
{
    TTokenState &s = S();
    ScanIcon();
    if (InBanks(s.TokenCode, 209, 210)) {
        ScanNext();
    } else if (s.TokenCode == Num2Str) {
        ScanNext();
        ScanValueArgument();
        ScanIcon();
    }
}

void PassTextExpression()
{
    TTokenState &s = S();
    for (int guard = 0; guard < MaxWalk; ++guard) {
        const int32_t before = s.ScanPos;
        PassTextTerm();
        if (s.ScanPos == before)
            return;
        if (!ScanAccept(PlusOp))
            return;
    }
}

// The result is false in every case; the effect is that ScanPos moves behind the run of empty
// fields.
bool SkipEmptyCells()
{
    while (ScanAccept(EmptyField)) {
    }
    return false;
}

// Works on the shared scan state but puts ScanPos, TokenCode and TokenClass back, so the caller's
// own scan is undisturbed. The end is handed over both in `position` and as the result. Other
// fields that the readers change, such as ScanValue, are not restored.
int32_t SkipArgumentAt(int32_t &position)
{
    TTokenState &s = S();
    const int32_t savedPos = s.ScanPos;
    const TIconCode savedCode = s.TokenCode;
    const TTokenClass savedClass = s.TokenClass;
    s.ScanPos = position;
    ScanIcon();
    const TIconCode code = s.TokenCode;
    if (IsPositionToken()) {
        PassPositionExpression();
    } else if (code / 1000 == 201) {
        ScanNext();
    } else if (IsTextToken()) {
        PassTextExpression();
    } else if (s.TokenClass == TokenItem) {
        // An item outside the command bank is a single icon. Inside the bank only AnyObject is
        // passed, together with its number; another command icon is not stepped over, as it starts
        // something new.
        if (code < CommandCodeBase || code > CommandCodeBase + static_cast<TIconCode>(CommandBankSize)) {
            ScanNext();
        } else if (code == AnyObject) {
            ScanNext();
            ScanValueArgument();
        }
    } else {
        ReadValueAt(false);
    }
    position = s.ScanPos;
    s.ScanPos = savedPos;
    s.TokenCode = savedCode;
    s.TokenClass = savedClass;
    return position;
}

} // namespace tamrie
