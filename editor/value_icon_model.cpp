/*
 * Keeps the state behind the dialog and works out again, after an input, what the window should
 * show. Begin loads it from a program position or a bare code. A change of kind, name, value or
 * icon then goes through Refresh, which derives NewIcon, Existing, the field checks and the
 * pictures from tag_ (the chosen bank), Name and Values, and ends by deciding whether OK is
 * enabled; scope and role changes redo only that last step. Answer closes the input and builds the
 * entry text, and Definition packs the request afterwards, because Answer may still replace
 * NewIcon with Existing.
 */
#include "editor/value_icon_model.h"

#include <algorithm>
#include <string>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/item_drawing.h"
#include "core/named_icon_bank.h"
#include "core/program_words.h"
#include "core/shared_helpers.h"
#include "core/ui_text.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "language/number_text.h"
#include "platform/raster_draw.h"
#include "platform/raster_ops.h"
#include "runtime/variables.h"
#include "runtime/watch_panel.h"

namespace tamrie {

TAMRIE_USES_TEXTS(4834, 4839)

namespace {

// Cells of the second command sheet drawn for the kinds without an icon of their own.
constexpr TIconCode SheetCell(int cell) { return SecondSheetFirstCode - 1 + cell; }
constexpr TIconCode InvalidItemCell = SheetCell(46);
constexpr TIconCode InvalidKeyCell = SheetCell(47);
constexpr TIconCode NumberCell = SheetCell(49);

// Highest slot Refresh accepts for a key constant: 69 passes, 70 is invalid.
constexpr int LastKeySlot = 69;
const QRgb ButtonFace = MakePixel(192, 192, 192);

bool IsValueBank(int bank) { return bank >= FirstValueBank && bank <= LastValueBank; }

// The first built-in slot of a constant bank (106 for integers, 121 for reals and texts).
int FirstBuiltInConstant(int bank)
{
    int first = 0, last = 0;
    return PredefinedRange(bank, first, last) ? first : 121;
}

// The sign is tested along with the bank because a negative code would otherwise divide to a
// meaningless bank and slot.
bool IsBuiltInConstant(TIconCode code)
{
    const int bank = code / 1000, slot = code % 1000;
    return code >= 0 && IsConstantBank(bank) && slot >= FirstBuiltInConstant(bank) && slot <= 135;
}


// Gives KindNone and 0 for an empty text, so callers can tell a blank field from a bad one. A date
// or time counts as a real, which spares the callers a case of its own.
TValueKind ParseField(const ShortString &text, double &value)
{
    value = 0.0;
    if (text.empty())
        return KindNone;
    // Parsing a typed field is no run: the error numbers a bad text leaves stay untouched.
    const TEvaluationErrors saved = EvaluationErrors();
    const TValueKind kind = ParseNumberText(value, text, false, 0.0);
    EvaluationErrors() = saved;
    return kind == KindDateTime ? KindReal : kind;
}

TValueKind ParseField(const ShortString &text)
{
    double value = 0.0;
    return ParseField(text, value);
}

ShortString Number(int64_t n) { return ShortString(std::to_string(n)); }

// A number becomes digit icons: it may hold only the characters that have one (the digits,
// "-", "." and the exponent's "e"); "+5", "0x1F" or "5E+3" would leave cells without a picture.
// The values the banks define themselves (slots 1-30 and the coordinates 136-150 of banks
// 203-210 that no one may name): they have pictures of their own.
bool IsPredefinedVariable(TIconCode code)
{
    const int bank = code / 1000, slot = code % 1000;
    return bank >= 203 && bank <= 210 && !IsUserValueIcon(code) &&
           ((slot >= 1 && slot <= 30) || (slot >= 136 && slot <= 150));
}

// Looks at the characters before parsing, since the parser alone would accept texts that cannot be
// shown as digit icons. An empty text passes the loop and comes back as KindNone.
TValueKind ParseNumeralField(const ShortString &text)
{
    for (char ch : text.str())
        if (CharToNumeralIcon(ch) == LiteralIcon)
            return KindBad;
    return ParseField(text);
}

// The part of a "short|long" text.
ShortString HintPart(const ShortString &text, bool shortForm)
{
    // "Int|Integer" gives "Int" in the short form and "Integer" in the long one; a text without a
    // bar serves for both.
    const std::string_view v = text.view();
    const size_t bar = v.find('|');
    if (bar == std::string_view::npos)
        return text;
    return ShortString(shortForm ? v.substr(0, bar) : v.substr(bar + 1));
}

// Wraps the text in a temporary entry so that name and value are split by the same rule the name
// table uses.
ShortString EntryName(const ShortString &text)
{
    TIconNameEntry e;
    e.text = text;
    return IconEntryName(e);
}

ShortString EntryValue(const ShortString &text)
{
    TIconNameEntry e;
    e.text = text;
    return IconEntryValue(e);
}

// The bank is tested before the table is asked, so numbers, items and keys, which have no entry
// here, give an empty text in EntryTextOf.
bool HasNamedEntry(TIconCode code)
{
    return code >= 0 && code / 1000 > KeyConstantBank && IsNamedIcon(code / 1000, code % 1000);
}

ShortString EntryTextOf(TIconCode code)
{
    return HasNamedEntry(code) ? Document().IconNames.entry(code / 1000, code % 1000).text : ShortString();
}

// The name an unnamed definable icon starts with: the slot number of a constant, the plain
// name of a variable.
ShortString DefaultIconName(TIconCode code)
{
    const int slot = code % 1000;
    return IsConstantBank(code / 1000) ? Number(slot) : VariableDisplayName(slot);
}

} // namespace

// True for the slots IsIndexedSlot knows and, outside the constant banks, for 121 to 135.
// RefreshFields and Answer use it to leave out the initial value of such variables.
bool IsIndexedVariableCode(TIconCode code)
{
    if (code < 0)
        return false;
    const int bank = code / 1000, slot = code % 1000;
    if (!IsValueBank(bank))
        return false;
    if (IsIndexedSlot(slot))
        return true;
    return slot >= 121 && slot <= 135 && !IsConstantBank(bank);
}

// Moves through a grid of 3 columns and 4 rows and wraps at the edges: one step left from column 0
// gives (0 - 1 + 3) % 3 = 2, one step down from row 3 gives (3 + 1 + 4) % 4 = 0. Item banks count
// as ItemKind, and a kind that is not in the grid starts from its first cell.
int KindGridStep(int kind, int dx, int dy)
{
    if (kind < ItemKind)
        kind = ItemKind;
    const auto it = std::find(KindGrid.begin(), KindGrid.end(), kind);
    const int i = it == KindGrid.end() ? 0 : static_cast<int>(it - KindGrid.begin());
    const int column = (i % 3 + dx % 3 + 3) % 3;
    const int row = (i / 3 + dy % 4 + 4) % 4;
    return KindGrid[static_cast<size_t>(row * 3 + column)];
}

ShortString TypeDescription(int bank, bool shortForm)
{
    if (bank == KeyConstantBank)
        return GetUiText(2858);
    if (bank == NumberKind)
        return GetUiText(2869);
    if (bank < NumberKind)
        return GetUiText(2847);
    // The value banks form a 3 by 3 scheme, so two texts make up the description. The fifth bank
    // has n = 4 and joins text 2834 + 1 with text 2837 + 1.
    const int n = std::clamp(bank, FirstValueBank, LastValueBank) - FirstValueBank;
    return HintPart(GetUiText(2834 + n / 3), shortForm) + HintPart(GetUiText(2837 + n % 3), shortForm);
}

// The order of the tests matters: an empty field is white in any bank, and 208 and 209 are yellow
// whatever was typed, so the kind counts only after that. An integer in 205 or 206 gets lime, the
// colour of a real.
QRgb ValidityColour(int bank, TValueKind kind)
{
    const QRgb white = MakePixel(255, 255, 255), aqua = MakePixel(0, 255, 255), lime = MakePixel(0, 255, 0),
               yellow = MakePixel(255, 255, 0);
    if (kind == KindNone)
        return white;
    if (bank == 208 || bank == 209)
        return yellow;
    if (kind == KindInteger)
        return bank == 205 || bank == 206 ? lime : aqua;
    if (kind == KindReal)
        return lime;
    return yellow;
}

int32_t TValueIconModel::CountByRole(const TRoleCounts &pair) const
{
    switch (Role) {
    case TValueRole::AnyRole: return pair.others + pair.labels;
    case TValueRole::IsLabel: return pair.labels;
    default: return pair.others;
    }
}

void TValueIconModel::Begin(int32_t index, bool itemWindowVisible, bool newIconFlag)
{
    // Refreshing stays off until the whole state is loaded; otherwise it could run on a mix of the
    // previous icon and this one.
    updatesEnabled_ = false;
    LastKeyPrintable = false;
    PositionTag = index;
    NewIconFlag = newIconFlag;
    Values = {};
    Name = ShortString();
    Existing = -1;
    Invalid = false;
    NumberText = ShortString();
    NumberValue = 0.0;
    HelperItemLabel = -1;
    lastShownFields_ = 1;
    FieldCount = 1;

    const TProgramBuffer &program = ProgramBuffer();
    // A negative index carries the code itself: -203031 means code 203031 in bank 203, without a
    // place in the program.
    const TIconCode code = index < 0 ? -index : program.at(index) & CodeMask;
    const int bank = code / 1000;
    ShortString text;
    if (bank == CommandBank && !IsNumeralIcon(code)) {
        // A placeholder command: a new global integer variable.
        Code = -1;
        // Without an icon to start from, RefreshValueBank looks for a free slot in bank 203. Code
        // -1 also leaves OldShown false and makes Definition send PlaceholderOldCode.
        NewIcon = -1;
        LastValueCode = -1;
        tag_ = 203;
    } else {
        Code = code;
        NewIcon = code;
        LastValueCode = bank > KeyConstantBank ? code : -1;
        tag_ = bank;
        if (bank < FirstValueBank) {
            // The leading "=" leaves the name empty and puts the number in the value field: key
            // 201065 becomes "=65", item 12005 becomes "=12005".
            text = "=" + Number(bank == KeyConstantBank ? code % 1000 : code);
            if (!IsNumeralIcon(code) && bank < ItemKind)
                LastItemBank = bank;
        } else {
            text = EntryTextOf(code);
        }
    }
    StartCode = Code;

    TIconCode searchCode = code;
    if (IsNumeralIcon(code) && index >= 0) {
        // The index may point into the middle of a number, so go back to its first digit icon
        // before reading.
        int32_t first = index;
        while (first > 0 && IsNumeralIcon(program[first - 1] & CodeMask))
            --first;
        // The literal is read with the interpreter's own reader, which works on shared state.
        // Position, tokens and error numbers are saved here and put back below, so that opening
        // the dialog does not disturb them.
        TTokenReaderState savedReader = TokenReaderState();
        TTokenState savedTokens = TokenState();
        const TEvaluationErrors savedErrors = EvaluationErrors();
        TokenReaderState().RunSelectionOnly = 0;
        RunPos() = first;
        double value = 0.0;
        ReadNumericLiteral(value);
        // RunPos must be read before the reader state is restored. The loop below includes this
        // cell: digits 1, 2, 5 in cells 10 to 12 give first = 10, last = 12 and the text "125".
        // The maximum keeps at least the first digit.
        const int32_t last = std::max(RunPos(), first);
        TokenReaderState() = savedReader;
        TokenState() = savedTokens;
        EvaluationErrors() = savedErrors;
        NumberValue = value;
        for (int32_t i = first; i <= last; ++i)
            NumberText.append(NumeralIconChar(program[i] & CodeMask));
        text = "=" + NumberText;
        searchCode = -code;
    }

    Counts = CountValueOccurrences(searchCode, index, NumberValue);
    TotalCount = Counts.program.total();

    // The default name goes into StartEntry too, so an unnamed icon that is opened and left alone
    // still counts as unchanged in RefreshOk.
    if (NewIcon >= 0 && IsValueBank(NewIcon / 1000) && IsUserValueIcon(NewIcon) && text.empty())
        text = DefaultIconName(NewIcon);

    Name = EntryName(text);
    Values[0] = EntryValue(text);
    StartValueText = Values[0];
    LastTypedValue = ShortString();
    StartEntry = text;

    OldShown = Code >= 1;
    OnlyThisCaption = GetUiText(2828);
    InHelperCaption = GetUiText(2811);
    const int32_t label = Counts.helperLabel;
    // The caption depends on what the label is: -1 means there is none, a text is shown in quotes,
    // an item is handed over as HelperItemLabel if its bank loads, and anything else appears as a
    // number.
    if (label == -1) {
        InHelperCaption.append("???");
    } else if (Counts.labelKind == KindText) {
        InHelperCaption += "\"" + TextOfValueCode(label) + "\"";
    } else if (Counts.labelKind == KindRunTime) {
        if (label / 1000 < ItemKind + 1 && label % 1000 >= 1 && label % 1000 <= 150 &&
            EnsureBankLoaded(true, label / 1000))
            HelperItemLabel = label;
    } else {
        InHelperCaption = InHelperCaption + GetUiText(2868) + Number(label);
    }
    WholeProgramCaption = GetUiText(2812) + Number(Counts.helperCount) + GetUiText(2829);

    // Without a position in the program none of the scopes can be chosen, and the helper scope
    // needs a label as well.
    const bool inHelper = label != -1;
    InHelperEnabled = inHelper && index >= 0;
    WholeProgramEnabled = OnlyThisEnabled = index >= 0;
    Role = TValueRole::AnyRole;
    Scope = itemWindowVisible ? TValueScope::WholeProgram : TValueScope::OnlyThis;
    Caption = GetUiText(Code < 1 ? 2824 : 2823);

    // Must come before the refresh, which returns at once while updates are off. The first
    // argument keeps NewIcon as loaded instead of deriving it from LastValueCode.
    updatesEnabled_ = true;
    Refresh(true, NewIcon >= 0);
}

// ItemKind stands for the item bank used last: after bank 12 and then a variable bank, choosing
// ItemKind leads back to 12.
void TValueIconModel::SelectBank(int bank)
{
    if (bank == ItemKind)
        bank = LastItemBank;
    else if (bank < ItemKind)
        LastItemBank = bank;
    tag_ = bank;
    Refresh(false, false);
}

void TValueIconModel::SetName(const ShortString &name, bool printable)
{
    // One character beyond ASCII rejects the whole input, and the previous name stays.
    for (char c : name.view())
        if (static_cast<unsigned char>(c) > 127)
            return;
    // Only a printable key may complete the name; after a deletion, completion would put back what
    // was just removed.
    LastKeyPrintable = printable;
    Name = name;
    Refresh(false, false);
}

void TValueIconModel::SetValue(int field, const ShortString &text)
{
    if (field < 0 || field >= 4)
        return;
    Values[static_cast<size_t>(field)] = text;
    // Remembered apart from Values, which a built-in constant overwrites with its own value;
    // RefreshValueBank brings the typed one back.
    if (field == 0)
        LastTypedValue = text;
    // Clearing this keeps an edit of the value from completing the name or matching on a mere
    // prefix of it.
    LastKeyPrintable = false;
    Refresh(false, false);
}

// The scope affects neither icon, fields nor pictures, only whether OK may be pressed.
void TValueIconModel::SetScope(TValueScope scope)
{
    Scope = scope;
    RefreshOk();
}

void TValueIconModel::SetRole(TValueRole role)
{
    Role = role;
    if (Existing >= 0) {
        // A negative PositionTag is a code and not a place, so the count then uses position 0.
        // With 2 uses in the helper, 5 in the program and a helperCount of 3 the text reads
        // "2/5(3)"; a negative helper count shows as 0.
        const TValueOccurrences c = CountValueOccurrences(Existing, std::max(PositionTag, 0));
        ExistingCountText = Number(std::max(0, CountByRole(c.helper))) + "/" + Number(CountByRole(c.program)) + "(" +
                            Number(c.helperCount) + ")";
    }
    RefreshOk();
}

void TValueIconModel::FillFromEntry(TIconCode code)
{
    ShortString text = EntryTextOf(code);
    Name = EntryName(text);
    if (Name.empty() && IsUserValueIcon(code))
        Name = DefaultIconName(code);
    const ShortString value = EntryValue(text);
    const int slot = code % 1000;
    // The slot decides how many parts the value has: four from 149 on, two from 144 to 148,
    // otherwise one.
    const int fields = slot >= 149 ? 4 : slot >= 144 ? 2 : 1;
    Values = {};
    if (fields == 1) {
        Values[0] = value;
    } else {
        for (int i = 0; i < fields; ++i)
            Values[static_cast<size_t>(i)] = GetCommaField(value, i);
    }
    // Tells RefreshFields that the value is already split; with 1 left here it would split the
    // first part again and lose the others.
    lastShownFields_ = fields;
}

void TValueIconModel::RestoreOld()
{
    // A placeholder command has no old icon to go back to.
    if (StartCode < 0)
        return;
    const int bank = StartCode / 1000;
    tag_ = bank;
    NewIcon = StartCode;
    LastValueCode = bank > KeyConstantBank ? StartCode : LastValueCode;
    if (bank > KeyConstantBank) {
        FillFromEntry(StartCode);
    } else {
        Name = ShortString();
        Values = {};
        // Refresh reads the icon back from this field, so it must hold the form typed for the
        // kind: the slot for a key, the digits for a number, the full code for an item.
        Values[0] = bank == KeyConstantBank ? Number(StartCode % 1000)
                    : bank == NumberKind     ? EntryValue(StartEntry)
                                             : Number(StartCode);
        if (bank < ItemKind)
            LastItemBank = bank;
    }
    LastKeyPrintable = false;
    Refresh(true, false);
}

void TValueIconModel::AdoptExisting()
{
    if (Existing < 0)
        return;
    // Existing is copied before Refresh, which clears it. Passing initial as true there keeps this
    // NewIcon.
    NewIcon = Existing;
    LastValueCode = Existing;
    tag_ = Existing / 1000;
    FillFromEntry(Existing);
    LastKeyPrintable = false;
    Refresh(true, false);
}

void TValueIconModel::PickIcon(TIconCode code)
{
    if (code < 0)
        return;
    const int bank = code / 1000;
    tag_ = bank;
    NewIcon = code;
    if (bank < FirstValueBank) {
        Name = ShortString();
        Values = {};
        // Refresh turns this number back into the code: key 201065 is written as "65", and 201000
        // + 65 gives the same icon again.
        Values[0] = Number(bank == KeyConstantBank ? code % 1000 : code);
        if (bank < ItemKind)
            LastItemBank = bank;
    } else {
        LastValueCode = code;
        FillFromEntry(code);
    }
    LastKeyPrintable = false;
    Refresh(true, true);
}

// The order of the steps counts: the icon and Invalid come first, the field layout needs the
// icon's slot, the pictures need both, and OK is decided last from everything before it. With
// initial true a value icon set by the caller is kept; drawOld also copies the new picture to the
// old one.
void TValueIconModel::Refresh(bool initial, bool drawOld)
{
    if (!updatesEnabled_)
        return;
    const int bank = tag_;
    Invalid = false;
    Existing = -1;
    ExistingValue = ShortString();
    ExistingCountText = ShortString();
    Completion = ShortString();
    // Numbers are taken out first because the next branch, up to KeyConstantBank, would treat the
    // typed number as an item code.
    if (bank == NumberKind) {
        NewIcon = NumberKindCode;
    } else if (bank <= KeyConstantBank) {
        double value = 0.0;
        const TValueKind kind = ParseField(Values[0], value);
        const int64_t n = kind == KindInteger ? static_cast<int64_t>(value) : 0;
        // An item field holds the whole code, a key field only the slot: 12005 is bank 12, slot 5,
        // while 65 under the key kind becomes 201065. Anything but an integer gives n = 0 and is
        // refused below.
        const int64_t code = bank == KeyConstantBank ? 201000 + n % 1000 : n;
        const int codeBank = static_cast<int>(code / 1000), slot = static_cast<int>(code % 1000);
        // EnsureBankLoaded stands last, so a bank is loaded only for a number that passed the
        // other tests.
        const bool valid = kind == KindInteger && n > 0 && slot >= 1 && slot <= 150 && codeBank < FirstValueBank &&
                           (bank != KeyConstantBank || slot <= LastKeySlot) &&
                           (codeBank >= CommandBank || EnsureBankLoaded(true, codeBank));
        if (valid) {
            NewIcon = static_cast<TIconCode>(code);
            // The typed code may belong to another item bank than the chosen one, and the kind
            // follows it: 12005 typed while bank 7 is chosen makes 12 the current bank.
            if (bank != KeyConstantBank && codeBank < ItemKind) {
                tag_ = codeBank;
                LastItemBank = codeBank;
            }
        } else {
            NewIcon = -1;
            Invalid = true;
        }
    } else {
        RefreshValueBank(initial);
    }
    RefreshFields();

    DrawIcon(NewPicture, NewIcon, Name);
    if (drawOld)
        OldPicture = NewPicture;
    if (Existing >= 0)
        DrawIcon(ExistingPicture, Existing, EntryName(EntryTextOf(Existing)));

    // Completion: the rest of the name of the icon found, after what was typed.
    if (LastKeyPrintable && Existing >= 0 && Existing != NewIcon) {
        // After "co" with "count" found, Completion is "unt" and Name becomes "count". The new
        // icon was drawn before this, so its picture still carries the typed part.
        const ShortString full = EntryName(EntryTextOf(Existing));
        if (full.length() > Name.length() && full.view().substr(0, static_cast<size_t>(Name.length())) == Name.view()) {
            Completion = full.mid(Name.length());
            Name = full;
        }
    }
    RefreshOk();
}

// Settles which icon of a value bank is meant and whether the name is already taken. Sets NewIcon,
// Existing with its value and counts, and LastValueCode, from which the next refresh starts.
void TValueIconModel::RefreshValueBank(bool initial)
{
    const int bank = tag_;
    // The slot is kept within a bank, and across banks only from 136 up: from 203040 a change to
    // bank 206 gives -1 and a search for a free slot, while 203140 becomes 206140.
    if (!initial) {
        if (LastValueCode < 0) {
            NewIcon = -1;
        } else {
            const int slot = LastValueCode % 1000;
            NewIcon = LastValueCode / 1000 != bank && slot < 136 ? -1 : bank * 1000 + slot;
        }
    }
    const TIconNameTable &names = Document().IconNames;
    if (NewIcon < 0 || IsUserValueIcon(NewIcon)) {
        // The search stays among slots of the same sort: ordinary variables in 31 to 119,
        // constants from 1 up to the built-in ones, and variables already in 121 to 135 within
        // that range.
        int first = 31, last = 119;
        const int newSlot = NewIcon >= 0 ? NewIcon % 1000 : -1;
        if (IsConstantBank(bank)) {
            first = 1;
            last = FirstBuiltInConstant(bank) - 1;
        } else if (newSlot >= 121 && newSlot <= 135) {
            first = 121;
            last = 135;
        }
        // One pass looks for both the first empty slot and the first clash of names, and stops
        // early once it has the two.
        int freeSlot = -1, found = -1;
        for (int slot = first; slot <= last; ++slot) {
            const TIconNameEntry &entry = names.entry(bank, slot);
            const ShortString name = IconEntryName(entry);
            if (slot != newSlot) {
                // A whole name always matches; a longer one only after a printable key, so that it
                // can be completed. "co" then finds "count", but after a deletion only "co"
                // itself. Upper and lower case differ.
                const bool prefix = !Name.empty() && name.length() >= Name.length() &&
                                    name.view().substr(0, static_cast<size_t>(Name.length())) == Name.view() &&
                                    (name.length() == Name.length() || LastKeyPrintable);
                if (prefix && found < 0)
                    found = slot;
            } else if (!(name == Name && IconEntryValue(entry) == Values[0]) && !name.empty() && found < 0) {
                // The old definition of the same icon.
                found = slot;
            }
            if (freeSlot < 0 && entry.text.empty())
                freeSlot = slot;
            if (freeSlot >= 0 && found >= 0)
                break;
        }
        if (freeSlot < 0)
            freeSlot = last;
        // Brings back the value typed last, for instance after a built-in constant had put its own
        // value in the field.
        if (!LastTypedValue.empty() && LastTypedValue != Values[0])
            Values[0] = LastTypedValue;
        if (NewIcon < 0)
            NewIcon = bank * 1000 + freeSlot;
        if (found >= 0) {
            Existing = bank * 1000 + found;
            ExistingValue = IconEntryValue(names.entry(bank, found));
            const TValueOccurrences c = CountValueOccurrences(Existing, std::max(PositionTag, 0));
            ExistingCountText = Number(std::max(0, CountByRole(c.helper))) + "/" + Number(CountByRole(c.program)) +
                                "(" + Number(c.helperCount) + ")";
        }
    }
    // The next refresh begins with this code, so further typing in the same bank stays on the slot
    // chosen here.
    if (NewIcon >= 0)
        LastValueCode = NewIcon;
    if (IsBuiltInConstant(NewIcon)) {
        // A built-in constant shows its own name and value.
        const ShortString text = EntryTextOf(NewIcon);
        Name = EntryName(text);
        Values[0] = EntryValue(text);
    }
}

void TValueIconModel::RefreshFields()
{
    const int bank = tag_;
    const bool valueBank = IsValueBank(bank);
    const int slot = NewIcon >= 0 ? NewIcon % 1000 : 0;
    // Local banks and indexed variables show no initial value, constants excepted; the fields also
    // stay visible for numbers, items and keys.
    const bool hidden = IsLocalBank(bank) || IsIndexedVariableCode(NewIcon);
    ValuesShown = !hidden || IsConstantBank(bank) || !valueBank;
    const int fields = valueBank && slot >= 149 ? 4 : valueBank && slot >= 144 ? 2 : 1;
    // Coming from a single field, the whole list is still in Values[0]: "10,20" is dealt out as
    // "10" and "20". It is copied first because the loop overwrites Values[0].
    if (fields > 1 && lastShownFields_ == 1) {
        const ShortString whole = Values[0];
        for (int i = 0; i < fields; ++i)
            Values[static_cast<size_t>(i)] = GetCommaField(whole, i);
    }
    lastShownFields_ = fields;
    FieldCount = fields;

    // The fields are summed up by the strongest finding: bad beats real, real beats integer. "3"
    // and "2.5" together count as real, and one bad field makes the whole bad.
    TValueKind combined = KindNone;
    for (int i = 0; i < 4; ++i) {
        const bool shown = ValuesShown && i < FieldCount;
        const ShortString &field = Values[static_cast<size_t>(i)];
        const TValueKind kind = !shown ? KindNone : bank == NumberKind ? ParseNumeralField(field) : ParseField(field);
        FieldKinds[static_cast<size_t>(i)] = kind;
        if (kind == KindBad || combined == KindBad)
            combined = KindBad;
        else if (kind == KindReal || combined == KindReal)
            combined = KindReal;
        else if (kind == KindInteger || combined == KindInteger)
            combined = KindInteger;
    }
    const bool itemOrKey = bank <= KeyConstantBank && bank != NumberKind;
    // The mark also blocks OK. A real is refused in banks 202 to 204 and for items and keys, a bad
    // text in 202 to 207 and for items and keys; from 208 on neither raises it.
    QuestionShown = Invalid || (combined == KindReal && ((bank >= 202 && bank <= 204) || itemOrKey)) ||
                    (combined == KindBad && ((bank >= 202 && bank <= 207) || itemOrKey));

    Value1Enabled = !IsBuiltInConstant(NewIcon);
    // Variables in slots 1 to 30 keep their name but, unlike built-in constants, still take a
    // value.
    NameReadOnly = IsBuiltInConstant(NewIcon) || (valueBank && !IsConstantBank(bank) && slot >= 1 && slot <= 30);
    NameShown = valueBank;
}

// Compares with the entry the dialog was opened with, part by part when the value has several.
bool TValueIconModel::ValueFieldsChanged() const
{
    const ShortString old = EntryValue(StartEntry);
    if (FieldCount == 1)
        return Values[0] != old;
    for (int i = 0; i < FieldCount; ++i)
        if (Values[static_cast<size_t>(i)] != GetCommaField(old, i))
            return true;
    return false;
}

// Tells whether the change would reach each use of the old icon. With three uses, OnlyThis never
// does, and the whole program does not either while the role leaves out one of them.
bool TValueIconModel::ScopeCoversAllOccurrences() const
{
    // An icon the program does not use leaves no use behind.
    if (TotalCount == 0)
        return true;
    switch (Scope) {
    case TValueScope::OnlyThis: return TotalCount == 1;
    case TValueScope::InHelper: return CountByRole(Counts.helper) == TotalCount;
    default: return CountByRole(Counts.program) == TotalCount;
    }
}

void TValueIconModel::RefreshOk()
{
    const int bank = tag_;
    bool ok = true;
    // A code outside the program without any use skips these tests, so its name may be empty.
    if (PositionTag >= 0 || TotalCount != 0) {
        if (IsValueBank(bank) && NewIcon >= 0 && IsUserValueIcon(NewIcon) && Name.empty())
            ok = false;
        if (bank == NumberKind && FieldKinds[0] != KindInteger && FieldKinds[0] != KindReal)
            ok = false;
        if (bank <= KeyConstantBank && bank != NumberKind && Invalid)
            ok = false;
    }
    // Numbers need the third test: NewIcon is then NumberKindCode, while StartCode is the icon of
    // a single digit.
    const bool sameIcon = NewIcon == StartCode || Existing == StartCode ||
                          (NewIcon == NumberKindCode && IsNumeralIcon(StartCode));
    // With nothing changed there is nothing to apply, unless the caller asked for a new icon.
    if (!NewIconFlag && OldShown && sameIcon && Name == EntryName(StartEntry) && !ValueFieldsChanged())
        ok = false;
    // Existing can be another icon of the name or the old definition of this one; in both cases
    // uses outside the scope would be left with the old meaning.
    if (Existing >= 0 && !ScopeCoversAllOccurrences())
        ok = false;
    if (QuestionShown)
        ok = false;
    OkEnabled = ok;
}

bool TValueIconModel::NeedsValueConflictQuestion() const
{
    // Only another icon of the name has a value of its own that the typed one could replace.
    return Existing >= 0 && Existing != StartCode && Existing != NewIcon && !Values[0].empty() &&
           !ExistingValue.empty() && Values[0] != ExistingValue;
}

// Has to run before Answer, which builds the text from Values[0]. Without keepExisting the typed
// value simply stays.
void TValueIconModel::ResolveValueConflict(bool keepExisting)
{
    if (keepExisting)
        Values[0] = ExistingValue;
}

bool TValueIconModel::Answer(ShortString &text)
{
    updatesEnabled_ = false;
    // Joining an icon of the same name means taking its code. Definition reads NewIcon, so it must
    // be called after this.
    if (Existing >= 0)
        NewIcon = Existing;
    const int bank = tag_;
    text = Name;
    const bool hidden = IsLocalBank(bank) || IsIndexedVariableCode(NewIcon);
    // A named constant counts as filled even with an empty value, so that the conversions below
    // can give it one.
    const bool filled = !Values[0].empty() || (FieldCount == 2 && !Values[1].empty()) ||
                        (FieldCount == 4 && (!Values[1].empty() || !Values[2].empty() || !Values[3].empty())) ||
                        (IsConstantBank(bank) && !Name.empty());
    if (IsValueBank(bank) && filled && !hidden) {
        ShortString value = Values[0];
        // An integer constant stores whole numbers only: 3.7 becomes 3, and an empty or bad text
        // becomes 0.
        if (FieldCount == 1 && bank == 202) {
            double number = 0.0;
            const TValueKind kind = ParseField(value, number);
            if (kind == KindReal)
                value = Number(TruncSafe(number));
            else if (kind != KindInteger)
                value = "0";
        } else if (FieldCount == 1 && bank == 205) {
            // In bank 205 a number stays as typed; only a text that is none becomes 0.
            const TValueKind kind = ParseField(value);
            if (kind != KindInteger && kind != KindReal)
                value = "0";
        }
        // Puts the parts together as GetCommaField takes them apart: "10" and "20" become "10,20".
        for (int i = 1; i < FieldCount; ++i)
            value = value + "," + Values[static_cast<size_t>(i)];
        // A definable icon without a name keeps the empty text instead of an entry that starts
        // with "=".
        if (!(IsUserValueIcon(NewIcon) && Name.empty()))
            text = Name + "=" + value;
    }
    if (bank == NumberKind)
        text = Values[0];
    if (IsValueBank(bank) && NewIcon < 0)
        return false;
    return !Invalid;
}

TVariableDefinition TValueIconModel::Definition(const ShortString &text) const
{
    TVariableDefinition d;
    d.OldCode = Code == -1 ? PlaceholderOldCode : Code;
    d.NewCode = NewIcon;
    d.Position = PositionTag;
    d.RecordUndo = true;
    // The two flags together encode the scope: both false for this icon only, just BeyondThis for
    // the helper, both true for the whole program.
    d.WholeProgram = Scope == TValueScope::WholeProgram;
    d.BeyondThis = Scope != TValueScope::OnlyThis;
    // Each flag is cleared only by the opposite role, so AnyRole includes both sorts of use.
    d.IncludeLabels = Role != TValueRole::NotLabel;
    d.IncludeOthers = Role != TValueRole::IsLabel;
    d.Text = text;
    d.LabelKind = Counts.labelKind;
    d.LabelValue = Counts.helperLabel;
    d.NumberText = NumberText;
    return d;
}

void TValueIconModel::DrawIcon(TRaster &target, TIconCode code, const ShortString &name) const
{
    target.resize(CommandCellWidth, CommandCellHeight, ButtonFace);
    TCanvas canvas(target);
    const int bank = code / 1000;
    // Invalid concerns the typed icon alone, so the picture of the existing icon is drawn as
    // usual.
    if (Invalid && &target == &NewPicture) {
        DrawProgramWord(canvas, tag_ == KeyConstantBank ? InvalidKeyCell : InvalidItemCell, 0, 0, 0, false, false, true);
    } else if (code == NumberKindCode) {
        DrawProgramWord(canvas, NumberCell, 0, 0, 0, false, false, true);
    } else if (code < 0) {
        return;
    } else if (IsValueBank(bank) && IsUserValueIcon(code)) {
        DrawNamedIcon(canvas, nullptr, 0, 0, name, code, false);
    } else if (IsPredefinedVariable(code) && !EntryValue(EntryTextOf(code)).empty() && Values[0].empty()) {
        // A predefined variable whose initial value is being taken away shows its own picture,
        // the one without the value, from its bank's plain sheet.
        const TRaster sheet = LoadPaletteBitmap(ShortString("BNKEX" + std::to_string(bank - CommandBank) + "BITMAP"));
        const QPoint cell = CommandCellOrigin(code % 1000);
        if (!sheet.isNull())
            BitBlt(target, 0, 0, CommandCellWidth, CommandCellHeight, sheet, cell.x(), cell.y(), SRCCOPY);
        else
            DrawProgramWord(canvas, code, 0, 0, 0, false, false, true);
    } else {
        DrawProgramWord(canvas, code, 0, 0, 0, false, false, true);
    }
    // The marks show which parts of the initial value are filled. The existing icon uses its
    // stored value, since Values holds what was typed for the new one; slots below 31 get no
    // marks.
    if (bank == 203 || bank == 206 || bank == 209) {
        ShortString value = Values[0];
        for (int i = 1; i < FieldCount; ++i)
            value = value + "," + Values[static_cast<size_t>(i)];
        if (&target == &ExistingPicture)
            value = ExistingValue;
        if (!value.empty() && code % 1000 >= 31)
            DrawVariableTypeMarks(canvas, 0, 0, code, FilledFieldMask(value));
    }
}

} // namespace tamrie
