// The switch statement (two if icons followed by case lines) and the comparison operands that
// switches, the for loop and the Esc switch read. A case line is a comparison (one or two of =,
// <, >), a list of values or a range, and a statement; the first line that matches runs.
#pragma once

#include <cstdint>

#include "language/exp_tree.h"
#include "platform/state.h"
#include "runtime/text_values.h"

namespace tamrie {

struct TSwitchValueState {
    // The value of the switch being read: kind 0 integer, 15 or 16 real, 14 text.
    TValueKind SwitchKind = KindInteger;
    double SwitchNumber = 0;
    TStringValue SwitchText;
    // The last text a comparison operand read, and its record format: "r" for numbers, "s" for
    // texts (the file comparisons read it).
    TStringValue ComparisonText;
    char ComparisonFormat = 'r';
};

inline TSwitchValueState &SwitchValueState() { return Current<TSwitchValueState>(); }

// The text expression at RunPos into value; RunPos ends behind it.
void ReadTextExpression(TStringValue &value);

// Entered on the second if icon: reads the switch value and its case lines and leaves RunPos on
// the statement of the first line that matches or of the else icon (true), or behind the last
// case line (false).
bool ExecuteSwitch();
// The case line at RunPos (its comparison icons) matches the switch value.
bool CaseLineMatches();
// The comparison icons at RunPos; RunPos ends on the last of them.
void ReadCaseComparison(bool &less, bool &equal, bool &greater);
// One operand of a comparison: a number, a text (its first character's code), an item, a key
// constant or a mouse button compared with the last event. 1 when none stands there.
TValueKind ReadComparisonOperand(double &value);
// Scan-mode passes over a switch (at its second if icon) and over the values of a case line
// (after its comparison icons).
void SkipSwitch();
void SkipCaseValues();

} // namespace tamrie
