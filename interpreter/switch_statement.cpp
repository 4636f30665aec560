#include "interpreter/switch_statement.h"

#include <cmath>

#include "core/key_constants.h"
#include "interpreter/lookups.h"
#include "interpreter/numbers.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_support.h"
#include "interpreter/statement_skip.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "runtime/coordinates.h"
#include "runtime/drawing_fonts.h"
#include "runtime/event_queue.h"
#include "runtime/text_values.h"

namespace tamrie {

namespace {

TTokenState &Tok() { return TokenState(); }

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

// Effects off for the lifetime of the object: what is read is only passed over.
struct TScanMode {
    uint8_t saved = EvaluationErrors().EffectsEnabled;
    TScanMode() { EvaluationErrors().EffectsEnabled = 0; }
    ~TScanMode() { EvaluationErrors().EffectsEnabled = saved; }
};

// The case text at RunPos (empty when no text stands there).
void ReadCaseText(TStringValue &text)
{
    StringValueClear(text);
    FetchToken();
    if (Tok().TokenClass == 21)
        ReadTextExpression(text);
}

bool Matches(int c, bool less, bool equal, bool greater)
{
    return (equal && c == 0) || (greater && c > 0) || (less && c < 0);
}

int Compare(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

} // namespace

void ReadTextExpression(TStringValue &value)
{
    EvalStringExpression(value, false, false, false);
}

TValueKind ReadComparisonOperand(double &value)
{
    TSwitchValueState &s = SwitchValueState();
    s.ComparisonFormat = 'r';
    value = 0;
    TValueKind kind = ReadNumericExpression(0, value, 0, 1, 1, false, -1);
    if (kind == 2) {
        ReportBadNumber();
        value = 0;
        return 0;
    }
    if (kind == 14)
        return 0;
    if (kind != 1)
        return kind;

    FetchToken();
    const TIconCode code = Tok().TokenCode;
    tMessageQueue *q = EventQueueState().EventQueue.get();
    const uint16_t key = q ? q->KeyCode() : 0;
    if (Tok().TokenClass == 21) {
        s.ComparisonFormat = 's';
        ReadTextExpression(s.ComparisonText);
        value = StringValueCharAt(s.ComparisonText, 0);
        return 14;
    }
    if (code == 200130) {
        value = FontValue();
        return 0;
    }
    if (code == 200209) {
        value = ReadKeyOrItemArgument();
        return 0;
    }
    if (code == 200147 || code == 200105 || (code >= 200102 && code <= 200104) || code == 200106 ||
        code / 1000 == 201) {
        NextToken();
        if (code == 200147) {
            const int entry = key != 0 ? FindKeyConstant(key) : -1;
            value = entry >= 0 && entry < 80 ? entry + 1 : 0;
        } else if (code == 200105) {
            value = key == 1 ? 76 : key == 2 ? 78 : key == 4 ? 77 : 0;
        } else if (code >= 200102 && code <= 200104) {
            value = 76 + static_cast<double>(code - 200102);
        } else if (code == 200106) {
            value = 0;
        } else {
            value = code % 1000;
        }
        return 0;
    }
    const bool atEnd = Tok().TokenClass == 9;
    NextToken();
    if (code == 200045) {
        if (Tok().TokenCode == 200052) {
            NextToken();
            value = ItemInFront();
            return 0;
        }
        int32_t n = 0;
        value = ReadIntArgument(0, n) ? n : ItemAtPosition();
        return 0;
    }
    if (atEnd || code / 1000 == 200) {
        StepBack();
        value = 1;
        return 1;
    }
    value = code;
    return 0;
}

void ReadCaseComparison(bool &less, bool &equal, bool &greater)
{
    less = equal = greater = false;
    FetchToken();
    if (Tok().TokenClass != 19)
        return;
    auto add = [&](TIconCode code) {
        equal = equal || code == 200082;
        less = less || code == 200083;
        greater = greater || code == 200084;
    };
    add(Tok().TokenCode);
    NextToken();
    if (Tok().TokenClass == 19)
        add(Tok().TokenCode);
    else
        StepBack();
}

bool CaseLineMatches()
{
    TSwitchValueState &s = SwitchValueState();
    bool less = false, equal = false, greater = false;
    ReadCaseComparison(less, equal, greater);
    const bool exactEqual = equal && !less && !greater;
    const bool exactNotEqual = less && greater && !equal;
    const bool textSwitch = s.SwitchKind == 14;
    const bool integerSwitch = s.SwitchKind == 0;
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
            caseMissing = kind == 1;
            double sw = s.SwitchNumber;
            if (integerSwitch) {
                sw = std::trunc(sw);
                caseValue = std::trunc(caseValue);
            }
            lower = Compare(sw, caseValue);
        }
        match = caseMissing ? !equal : Matches(lower, less, equal, greater);
        FetchToken();
        if ((exactEqual || exactNotEqual) && Tok().TokenCode == 200096) {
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
            const bool inside = lower >= 0 && upper <= 0;
            match = exactEqual ? inside : !inside;
        }
        result = equal ? (result || match) : (result && match);
        FetchToken();
        if (Tok().TokenCode != 200110 || !(exactEqual || exactNotEqual))
            break;
    }

    FetchToken();
    if (Tok().TokenCode == 200037) {
        NextToken();
        if (Tok().TokenClass == 19) {
            const bool more = CaseLineMatches();
            result = result && more;
        } else {
            result = false;
        }
    } else if (Tok().TokenCode == 200038) {
        NextToken();
        if (Tok().TokenClass == 19) {
            const bool more = CaseLineMatches();
            result = result || more;
        } else {
            StepBack();
        }
    }
    return result;
}

bool ExecuteSwitch()
{
    TSwitchValueState &s = SwitchValueState();
    NextToken();
    if (Tok().TokenClass == 21) {
        s.SwitchKind = 14;
        ReadTextExpression(s.SwitchText);
    } else {
        const TValueKind kind = ReadComparisonOperand(s.SwitchNumber);
        s.SwitchKind = (kind == 15 || kind == 16) ? kind : 0;
    }
    SwitchSkipLineEnds();
    bool selected = false;
    while (Tok().TokenClass == 19 || Tok().TokenCode == 200035) {
        if (Tok().TokenCode == 200035) {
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
            TScanMode scan;
            SwitchSkipStatements();
        }
        SwitchSkipLineEnds();
    }
    SwitchSkipLineEnds();
    StringValueClear(s.SwitchText);
    StringValueClear(s.ComparisonText);
    return selected;
}

void SkipCaseValues()
{
    TScanMode scan;
    for (;;) {
        FetchToken();
        if (Tok().TokenClass == 21) {
            TStringValue skipped;
            ReadTextExpression(skipped);
        } else {
            double ignored = 0;
            ReadComparisonOperand(ignored);
        }
        FetchToken();
        const TIconCode code = Tok().TokenCode;
        if (code == 200110 || code == 200096) {
            NextToken();
            continue;
        }
        // A further case line joined with and or or.
        if (code == 200037 || code == 200038) {
            NextToken();
            if (Tok().TokenClass == 19) {
                bool less = false, equal = false, greater = false;
                ReadCaseComparison(less, equal, greater);
                NextToken();
                continue;
            }
            StepBack();
        }
        break;
    }
}

void SkipSwitch()
{
    TScanMode scan;
    NextToken();
    if (Tok().TokenClass == 21) {
        TStringValue skipped;
        ReadTextExpression(skipped);
    } else {
        double ignored = 0;
        ReadComparisonOperand(ignored);
    }
    SwitchSkipLineEnds();
    while (Tok().TokenClass == 19 || Tok().TokenCode == 200035) {
        if (Tok().TokenCode == 200035) {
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
