/*
 * Decides which block of a switch runs by reading the program token by token. ExecuteSwitch puts
 * the switch value and its kind into the shared switch value state, CaseLineMatches compares each
 * case line with them, and blocks that do not match are stepped over. On a match the reader is
 * left at the start of that block for the caller to carry out. SkipSwitch and SkipCaseValues walk
 * the same grammar without deciding anything, so a change to the form of a case line has to be
 * made in both paths. Each function relies on the token position the previous one left.
 */
#include "interpreter/switch_statement.h"

#include <cmath>

#include "core/icon_codes.h"
#include "core/key_constants.h"
#include "interpreter/lookups.h"
#include "interpreter/numbers.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/program_walk.h"
#include "interpreter/statement_skip.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "runtime/coordinates.h"
#include "runtime/drawing_fonts.h"
#include "runtime/event_queue.h"
#include "runtime/text_values.h"

namespace tamrie {

namespace {

void SwitchSkipLineEnds() { SkipLineEnds(); }

void SwitchSkipStatements() { SkipStatements(); }

// The font icon at RunPos and its arguments as one packed font.
double FontValue()
{
    NextToken();
    return EvalFontValue();
}

TIconCode ItemInFront()
{
    return FirstItemAhead(false);
}

TIconCode ItemAtPosition()
{
    int32_t item = 0;
    ReadItemAtPosition(item, false);
    return item;
}

// The case text at RunPos (empty when no text stands there).
void ReadCaseText(TStringValue &text)
{
    StringValueClear(text);
    FetchToken();
    if (TokenState().TokenClass == TokenText)
        ReadTextExpression(text);
}

// c is the sign of switch value against case value: 3 against 7 gives -1, which fits when less is
// set. With no flag set nothing fits.
bool Matches(int c, bool less, bool equal, bool greater)
{
    return (equal && c == 0) || (greater && c > 0) || (less && c < 0);
}

// Values that cannot be ordered (NaN) come out as 0, that is, as equal.
int Compare(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

} // namespace

void ReadTextExpression(TStringValue &value)
{
    EvalStringExpression(value, false, false, false);
}

// Tries a numeric expression first and turns to texts, fonts, keys and items when that finds
// nothing. KindNone tells the caller that no value stands here; value is then 1 and must not be
// taken for a real operand.
TValueKind ReadComparisonOperand(double &value)
{
    TSwitchValueState &s = SwitchValueState();
    s.ComparisonFormat = 'r';
    value = 0;
    TValueKind kind = ReadNumericExpression(0, value, 0, 1, 1, false, -1);
    // A bad number is reported and then counts as integer 0, so the reader can go on.
    if (kind == KindBad) {
        ReportBadNumber();
        value = 0;
        return KindInteger;
    }
    if (kind == KindText)
        return KindInteger;
    if (kind != KindNone)
        return kind;

    FetchToken();
    const TIconCode code = TokenState().TokenCode;
    tMessageQueue *q = EventQueueState().EventQueue.get();
    const uint16_t key = q ? q->KeyCode() : 0;
    if (TokenState().TokenClass == TokenText) {
        s.ComparisonFormat = 's';
        ReadTextExpression(s.ComparisonText);
        // The number is just the first character; the whole text stays in ComparisonText until the
        // next text operand overwrites it.
        value = StringValueCharAt(s.ComparisonText, 0);
        return KindText;
    }
    if (code == OTFont) {
        value = FontValue();
        return KindInteger;
    }
    if (code == Objects) {
        value = ReadKeyOrItemArgument();
        return KindInteger;
    }
    if (code == CmdKey || code == MouseAnyButton || (code >= MouseLeftButton && code <= MouseRightButton) ||
        code == MouseNoButton || code / 1000 == KeyConstantBank) {
        NextToken();
        if (code == CmdKey) {
            // Key constants count from 1, so 0 is left to mean that no key of the table's first 80
            // entries was pressed.
            const int entry = key != 0 ? FindKeyConstant(key) : -1;
            value = entry >= 0 && entry < 80 ? entry + 1 : 0;
        } else if (code == MouseAnyButton) {
            // Key codes 1, 2 and 4 become 76, 78 and 77, the scale on which MouseLeftButton is 76
            // in the branch below.
            value = key == 1 ? 76 : key == 2 ? 78 : key == 4 ? 77 : 0;
        } else if (code >= MouseLeftButton && code <= MouseRightButton) {
            value = 76 + static_cast<double>(code - MouseLeftButton);
        } else if (code == MouseNoButton) {
            value = 0;
        } else {
            value = code % 1000;
        }
        return KindInteger;
    }
    // Noted before NextToken replaces the token class.
    const bool atEnd = TokenState().TokenClass == TokenEnd;
    NextToken();
    if (code == AnyObject) {
        if (TokenState().TokenCode == TamriesDirection) {
            NextToken();
            value = ItemInFront();
            return KindInteger;
        }
        int32_t n = 0;
        // A number after the icon is optional; without one the item at the position is used.
        value = ReadIntArgument(0, n) ? n : ItemAtPosition();
        return KindInteger;
    }
    if (atEnd || code / 1000 == CommandBank) {
        // The icon belongs to whatever follows the missing value, so it is put back unread.
        StepBack();
        value = 1;
        return KindNone;
    }
    // Any other icon stands for its own code.
    value = code;
    return KindInteger;
}

// Accepts one or two comparison icons, so less followed by equal sets both flags. The reader stops
// on the last of them, and the caller has to call NextToken to reach the value. If no comparison
// stands here, all flags are false and the reader does not move.
void ReadCaseComparison(bool &less, bool &equal, bool &greater)
{
    less = equal = greater = false;
    FetchToken();
    if (TokenState().TokenClass != TokenComparison)
        return;
    auto add = [&](TIconCode code) {
        equal = equal || code == CmdEqual;
        less = less || code == CmdLess;
        greater = greater || code == CmdGreater;
    };
    add(TokenState().TokenCode);
    NextToken();
    if (TokenState().TokenClass == TokenComparison)
        add(TokenState().TokenCode);
    else
        StepBack();
}

// Expects the reader on the comparison and consumes the whole line, including lines joined by and
// or or.
bool CaseLineMatches()
{
    TSwitchValueState &s = SwitchValueState();
    bool less = false, equal = false, greater = false;
    ReadCaseComparison(less, equal, greater);
    const bool exactEqual = equal && !less && !greater;
    const bool exactNotEqual = less && greater && !equal;
    const bool textSwitch = s.SwitchKind == KindText;
    const bool integerSwitch = s.SwitchKind == KindInteger;
    // The start value suits the way results are combined below: false for a chain of or, true for
    // a chain of and.
    bool result = !equal;

    for (;;) {
        NextToken();
        bool match = false;
        // lower and upper: -1, 0, 1 as the switch compares with the case value.
        int lower = 0;
        bool caseMissing = false;
        if (textSwitch) {
            TStringValue caseText;
            ReadCaseText(caseText);
            lower = StringValueCompare(s.SwitchText, caseText);
        } else {
            double caseValue = 0;
            const TValueKind kind = ReadComparisonOperand(caseValue);
            caseMissing = kind == KindNone;
            double sw = s.SwitchNumber;
            if (integerSwitch) {
                // Both sides lose their fraction, so an integer switch on 3 fits a case value of
                // 3.7.
                sw = std::trunc(sw);
                caseValue = std::trunc(caseValue);
            }
            lower = Compare(sw, caseValue);
        }
        // A missing value fits unless the comparison includes equal.
        match = caseMissing ? !equal : Matches(lower, less, equal, greater);
        FetchToken();
        if ((exactEqual || exactNotEqual) && TokenState().TokenCode == CmdInterval) {
            NextToken();
            int upper = 0;
            if (textSwitch) {
                TStringValue caseText;
                ReadCaseText(caseText);
                upper = StringValueCompare(s.SwitchText, caseText);
            } else {
                double caseValue = 0;
                ReadComparisonOperand(caseValue);
                double sw = s.SwitchNumber;
                if (integerSwitch) {
                    sw = std::trunc(sw);
                    caseValue = std::trunc(caseValue);
                }
                upper = Compare(sw, caseValue);
            }
            // Both bounds belong to the interval: for 3 to 7, a switch value of 7 gives lower 1
            // and upper 0, which is inside.
            const bool inside = lower >= 0 && upper <= 0;
            match = exactEqual ? inside : !inside;
        }
        // With equal, one fitting value is enough; otherwise all must fit. For the list 3, 7 and a
        // switch value of 7, equal gives true and not-equal gives false.
        result = equal ? (result || match) : (result && match);
        FetchToken();
        // Lists are read just for plain equal and plain not-equal; other comparisons take a single
        // value.
        if (TokenState().TokenCode != CommaSeparator || !(exactEqual || exactNotEqual))
            break;
    }

    FetchToken();
    if (TokenState().TokenCode == CmdAnd) {
        NextToken();
        if (TokenState().TokenClass == TokenComparison) {
            // The rest is read before combining, even if the result is already settled, because
            // reading it moves the reader past the line. The recursion groups to the right: for 5,
            // the line "= 1 and = 5 or = 5" is false and (true or true), hence false.
            const bool more = CaseLineMatches();
            result = result && more;
        } else {
            result = false;
        }
    } else if (TokenState().TokenCode == CmdOr) {
        NextToken();
        if (TokenState().TokenClass == TokenComparison) {
            const bool more = CaseLineMatches();
            result = result || more;
        } else {
            StepBack();
        }
    }
    return result;
}

// Starts on the switch icon. Returns true with the reader at the chosen block, or false with it
// behind the last case when nothing fits and there is no else.
bool ExecuteSwitch()
{
    TSwitchValueState &s = SwitchValueState();
    NextToken();
    if (TokenState().TokenClass == TokenText) {
        s.SwitchKind = KindText;
        ReadTextExpression(s.SwitchText);
    } else {
        const TValueKind kind = ReadComparisonOperand(s.SwitchNumber);
        // Kinds other than real and date-time are compared as integers, fractions cut off.
        s.SwitchKind = (kind == KindReal || kind == KindDateTime) ? kind : KindInteger;
    }
    SwitchSkipLineEnds();
    bool selected = false;
    while (TokenState().TokenClass == TokenComparison || TokenState().TokenCode == CmdElse) {
        // An else is taken as soon as it is reached, so cases written after it are not tried.
        if (TokenState().TokenCode == CmdElse) {
            NextToken();
            selected = true;
            break;
        }
        if (CaseLineMatches()) {
            selected = true;
            break;
        }
        SwitchSkipLineEnds();
        {
            // The guard ends with these braces, before the next case line is evaluated.
            TEffectsOff scan;
            SwitchSkipStatements();
        }
        SwitchSkipLineEnds();
    }
    SwitchSkipLineEnds();
    StringValueClear(s.SwitchText);
    StringValueClear(s.ComparisonText);
    return selected;
}

// Must start on the first value, behind the comparison icons.
void SkipCaseValues()
{
    TEffectsOff scan;
    for (;;) {
        FetchToken();
        if (TokenState().TokenClass == TokenText) {
            // A local text takes the value, which leaves SwitchText and ComparisonText alone.
            TStringValue skipped;
            ReadTextExpression(skipped);
        } else {
            double ignored = 0;
            ReadComparisonOperand(ignored);
        }
        FetchToken();
        const TIconCode code = TokenState().TokenCode;
        if (code == CommaSeparator || code == CmdInterval) {
            NextToken();
            continue;
        }
        // A further case line joined with and or or.
        if (code == CmdAnd || code == CmdOr) {
            NextToken();
            if (TokenState().TokenClass == TokenComparison) {
                bool less = false, equal = false, greater = false;
                ReadCaseComparison(less, equal, greater);
                // ReadCaseComparison stops on its last icon; without this step the loop would meet
                // the comparison instead of the value.
                NextToken();
                continue;
            }
            StepBack();
        }
        break;
    }
}

// Starts on the switch icon like ExecuteSwitch but stores neither switch value nor kind. An else
// does not end the loop here: every block is passed, and the reader ends behind the last one.
void SkipSwitch()
{
    TEffectsOff scan;
    NextToken();
    if (TokenState().TokenClass == TokenText) {
        TStringValue skipped;
        ReadTextExpression(skipped);
    } else {
        double ignored = 0;
        ReadComparisonOperand(ignored);
    }
    SwitchSkipLineEnds();
    while (TokenState().TokenClass == TokenComparison || TokenState().TokenCode == CmdElse) {
        if (TokenState().TokenCode == CmdElse) {
            NextToken();
        } else {
            bool less = false, equal = false, greater = false;
            ReadCaseComparison(less, equal, greater);
            NextToken();
            SkipCaseValues();
        }
        SwitchSkipLineEnds();
        SwitchSkipStatements();
        SwitchSkipLineEnds();
    }
}

} // namespace tamrie
