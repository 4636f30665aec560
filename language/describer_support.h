// Small steps every describer repeats: reading one value with its text, looking one icon
// ahead, telling icon groups apart. Only for the describer and renderer sources.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/icon_codes.h"
#include "core/shared_helpers.h"
#include "language/position_text.h"
#include "language/argument_text.h"
#include "language/describer.h"
#include "language/scanner.h"
#include "core/token_state.h"
#include "language/value_reader.h"
#include "language/value_text.h"
#include "platform/short_string.h"

namespace tamrie::describe {

inline TTokenState &S() { return TokenState(); }
// A bound for the walks that take one piece a pass: more passes than a program has icons.
inline constexpr int MaxWalk = 40000;
inline ShortString W(int n) { return GetCommandWord(n); }

inline bool OneOf(TIconCode code, std::initializer_list<TIconCode> codes)
{
    for (TIconCode c : codes)
        if (c == code)
            return true;
    return false;
}

// One value read by the common step: kind, number and text.
struct TReadValue {
    TValueKind kind = KindNone;
    double value = 0;
    ShortString text;
    bool moved = false;
    bool none() const { return kind == KindNone; }
    bool known() const { return NumericKinds(kind); }
    int32_t whole() const { return TruncSafe(value); }
};

// Reads a value with ReadValueAt (one operand when stopAtOperand) and renders its text.
inline TReadValue ReadValue(bool stopAtOperand)
{
    TReadValue r;
    const int32_t start = S().ScanPos;
    r.kind = ReadValueAt(stopAtOperand);
    r.value = S().ScanValue;
    r.moved = S().ScanPos != start;
    if (r.kind != KindNone)
        RenderExpressionText(r.text, r.kind, start, r.value);
    ScanIcon();
    return r;
}

// Reads a value with ScanValueArgument (a bracketed expression or one operand).
inline TReadValue ReadArgument()
{
    TReadValue r;
    const int32_t start = S().ScanPos;
    r.kind = ScanValueArgument();
    r.value = S().ScanValue;
    r.moved = S().ScanPos != start;
    if (r.kind != KindNone)
        RenderExpressionText(r.text, r.kind, start, r.value);
    ScanIcon();
    return r;
}

// The code of the icon after ScanPos; ScanPos and the token are unchanged.
inline TIconCode PeekCode(int ahead = 1)
{
    TTokenState &s = S();
    const int32_t at = s.ScanPos;
    s.ScanPos = at + ahead;
    ScanIcon();
    const TIconCode code = s.TokenCode;
    s.ScanPos = at;
    ScanIcon();
    return code;
}

inline TTokenClass PeekClass(int ahead = 1)
{
    TTokenState &s = S();
    const int32_t at = s.ScanPos;
    s.ScanPos = at + ahead;
    ScanIcon();
    const TTokenClass cls = s.TokenClass;
    s.ScanPos = at;
    ScanIcon();
    return cls;
}

inline void Back()
{
    S().ScanPos -= 1;
    ScanIcon();
}

inline void SetBad(ShortString &text)
{
    text = "???";
    MarkBad();
}

inline ShortString Number(int64_t n) { return ShortString(std::to_string(n)); }

inline ShortString NameOfToken()
{
    ShortString name;
    CommandNameText(name);
    return name;
}

inline bool IsItemIcon(TIconCode code) { return code / 1000 < CommandBank; }
inline bool InBanks(TIconCode code, int first, int last)
{
    const int bank = static_cast<int>(code / 1000);
    return bank >= first && bank <= last;
}
// A variable of banks 202-299 that is no constant.
inline bool IsVariableIcon(TIconCode code)
{
    return InBanks(code, 202, 299) && !IsConstantBank(static_cast<int>(code / 1000));
}
inline bool IsPositionToken() { return CurrentTokenClass() == TokenPosition; }
inline bool IsTextToken() { return CurrentTokenClass() == TokenText; }
inline bool IsAtValueStart() { return IsValueStart(false); }
inline bool IsPlainOperator(TIconCode code) { return OneOf(code, {PlusOp, MinusOp, TimesOp, DivideOp, ModuloOp}); }
inline const char *OperatorPiece(TIconCode code)
{
    switch (code) {
    case PlusOp: case IncreaseOp: return " + ";
    case MinusOp: case DecreaseOp: return " - ";
    case TimesOp: return " * ";
    case DivideOp: return " / ";
    case ModuloOp: return " % ";
    default: return "";
    }
}

} // namespace tamrie::describe
