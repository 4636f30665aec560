// Texts of the value icons whose arguments a describer reads: sizes and counts of files,
// distances, pixel colours, "number of", stopwatch, date and time values.
#include <string>

#include "core/icon_codes.h"
#include "language/describer_support.h"
#include "language/describers.h"
#include "language/position_text.h"
#include "language/value_text.h"

namespace tamrie {

using describe::PeekCode;

namespace {

// "number of" 200059 and what it counts. ScanPos ends on the last icon taken.
void NumberOfText(ShortString &text)
{
    TTokenState &s = TokenState();
    ShortString piece;
    auto stepBack = [&]() {
        s.ScanPos -= 1;
        ScanIcon();
    };
    ScanNext();
    const TIconCode what = s.TokenCode;
    if (what != 200010 && what != 200120 && what != 200111 && what != 200130 && what != 200059)
        text += GetCommandWord(47);
    if (what == 200111) {
        text += GetCommandWord(380);
    } else if (what == 200059) {
        ScanNext();
        text += ShortString(std::to_string(s.TokenCode));
    } else if (what == 200052) {
        text += GetCommandWord(357);
    } else if (what == 200061 || what == 200097) {
        DescribeCollisionValue(piece, true);
        text += piece;
        stepBack();
    } else if (what == 200130) {
        ScanNext();
        DescribeTextExpression(piece, false, 0);
        text += GetCommandWord(328) + piece;
        stepBack();
    } else if (IsTextColourCode(what) || IsBackColourCode(what)) {
        DescribeColourArgument(piece, false);
        text += piece;
        stepBack();
    } else if (what == 200120) {
        DescribeTextExpression(piece, false, 0);
        text += GetCommandWord(262) + piece;
        stepBack();
    } else if (what == 200045) {
        ScanNext();
        if (s.TokenClass == 6) {
            PositionExpressionTextPast(piece, true);
            text += GetCommandWord(56) + GetCommandWord(6) + piece;
            stepBack();
        } else if (IsValueStart(false)) {
            stepBack();
        } else {
            text += GetCommandWord(56) + GetCommandWord(13);
            stepBack();
        }
    } else if (what == 200105) {
        text += GetCommandWord(67);
    } else if (what == 200147) {
        text += GetCommandWord(66);
    } else if (what == 200148) {
        text += GetCommandWord(138);
    } else if (what / 1000 == 201) {
        CommandNameText(piece);
        text += piece;
    } else if (what / 1000 < 200 && s.TokenClass == 4) {
        text += ShortString(std::to_string(what));
    } else if (what == 200010) {
        text += GetCommandWord(89);
    } else if (s.TokenClass == 6) {
        PositionText(piece, false);
        text += GetCommandWord(56) + GetCommandWord(6) + piece;
        stepBack();
    } else if ((what >= 200112 && what <= 200115) || what == 200117) {
        text.append(" <- ");
        stepBack();
    } else if (IsValueStart(false)) {
        stepBack();
    } else {
        text += GetCommandWord(56) + GetCommandWord(13);
        stepBack();
    }
}

} // namespace

bool DescribedValueIconText(ShortString &text, TIconCode code)
{
    TTokenState &s = TokenState();
    ShortString piece;
    auto stepBack = [&]() {
        s.ScanPos -= 1;
        ScanIcon();
    };
    switch (code) {
    case 200260:
        DescribeInverseFunction(piece);
        text += piece;
        return true;
    case 200145:
        DescribeStringPosition(piece);
        text += piece;
        return true;
    case 200149:
        DescribeDateTimeValue(piece);
        text += piece;
        return true;
    case 200272:
        DescribeDateTimeConversion(piece);
        text += piece;
        return true;
    case 200117: {
        text += GetCommandWord(102);
        const TIconCode next = PeekCode();
        if (next == 200054 || next == 200055 || next == 200226) {
            ScanNext();
            DescribeTextExpression(piece, false, 0);
            text += ", " + piece;
            stepBack();
        } else {
            text += GetCommandWord(110);
        }
        return true;
    }
    case 200109: {
        ScanNext();
        if (!IsValueStart(false) && s.TokenClass != 6) {
            text += GetCommandWord(357);
            stepBack();
            return true;
        }
        text += GetCommandWord(109);
        if (IsValueStart(false)) {
            const int32_t start = s.ScanPos;
            const TValueKind kind = ScanValueArgument();
            const double value = s.ScanValue;
            if (NumericKinds(kind) || kind == 1) {
                text += GetCommandWord(value == 0 ? 106 : 107);
            } else {
                RenderExpressionText(piece, kind, start, value);
                text += piece;
            }
            ScanIcon();
        }
        if (IsAreaVariableCode(s.TokenCode)) {
            DescribeAreaArgument(piece);
            text += piece;
        } else {
            PositionExpressionTextPast(piece, true);
            text += piece;
            text.append(" ,");
            PositionExpressionTextPast(piece, true);
            text += piece;
        }
        if (!text.empty() && text[text.length() - 1] == ',') {
            text += GetCommandWord(10) + "X " + GetCommandWord(13) + GetCommandWord(11) + "Y " + GetCommandWord(13) +
                    GetCommandWord(12);
        }
        stepBack();
        return true;
    }
    case 200127: {
        ScanNext();
        if (IsTextColourCode(s.TokenCode)) {
            if (s.TokenCode != 200078)
                text += GetCommandWord(202);
            DescribeColourArgument(piece, false);
        }
        text += GetCommandWord(179) + GetCommandWord(6);
        PositionExpressionTextPast(piece, true);
        text += piece;
        if (IsPositionStart()) {
            PositionExpressionTextPast(piece, true);
            text += ", " + piece;
        }
        stepBack();
        return true;
    }
    case 200119:
    case 200121: {
        ScanNext();
        const bool doubled = ScanAccept(code);
        const ShortString doubling = doubled ? GetCommandWord(264) : ShortString();
        ScanIcon();
        if (s.TokenCode == 200120) {
            ShortString chain, properties;
            int word = 259;
            if (code == 200121) {
                bool minus = false;
                const uint8_t result = DescribeFolderChain(chain, true, true, minus);
                word = result == 2 ? 263 : chain.view().find(", ") != std::string_view::npos ? 261 : 262;
            } else {
                DescribeTextExpression(chain, false, 2);
            }
            DescribeFileProperties(properties);
            text += GetCommandWord(word) + chain + doubling + properties;
        } else {
            DescribeOperandValue(piece, false, true);
            text += GetCommandWord(code == 200119 ? 258 : 260) + piece + doubling;
        }
        stepBack();
        return true;
    }
    case 200059:
        NumberOfText(text);
        return true;
    default:
        return false;
    }
}

} // namespace tamrie
