// The rules of the value icon dialog, without widgets: what one icon of the program stands for
// (a number written with digit icons, an item, a key, or a named constant or variable with its
// initial value), the search for an icon of the same name, the counts of the icon's uses, the
// validity of the typed value, which occurrences a change reaches, and when OK may be pressed.
// The dialog shows this state and forwards its input here; applying the answer to the program
// is ApplyVariableDefinition's work.
#pragma once

#include <array>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/program_buffer.h"
#include "editor/value_rename.h"
#include "editor/value_search.h"
#include "platform/raster.h"
#include "platform/short_string.h"

namespace tamrie {

// The kind shown for every item bank (bank 0..198 picked through the item button).
inline constexpr int ItemKind = 199;
inline constexpr int NumberKind = 200;

enum class TValueScope { OnlyThis, InHelper, WholeProgram };
enum class TValueRole { IsLabel, NotLabel, AnyRole };

// The kinds in the dialog's 3 x 4 grid, by rows.
inline constexpr std::array<int, 12> KindGrid = {200, 199, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210};

// An indexed icon (slots 120, 148 and 150 of every bank, the arrays 121..135 of the variable
// banks): it has no initial value.
bool IsIndexedVariableCode(TIconCode code);

// The kind the grid reaches from `kind` by one step (dx, dy), wrapping round in both directions.
int KindGridStep(int kind, int dx, int dy);

// Short ("całkowita, stała") or long type words of a kind.
ShortString TypeDescription(int bank, bool shortForm);

// A field's colour: white when empty, aqua for a whole number, lime for a real, yellow for a
// text that is no number; real banks show whole numbers lime, text banks every value yellow.
QRgb ValidityColour(int bank, TValueKind kind);

class TValueIconModel {
public:
    // Fills the dialog for the icon at program position index (a negative index: the icon with
    // code -index, not in the program). itemWindowVisible: opened over the item window.
    void Begin(int32_t index, bool itemWindowVisible, bool newIconFlag);

    // What a kind button does (ItemKind uses the remembered item bank).
    void SelectBank(int bank);
    int SelectedBank() const { return tag_ > ItemKind ? tag_ : ItemKind; }
    // The form's tag: the kind, or the item bank while items are shown.
    int Tag() const { return tag_; }

    // Typing: the name (printable: the last key was a printable character, which lets a
    // proper prefix of a name find that name) and a value field.
    void SetName(const ShortString &name, bool printable);
    void SetValue(int field, const ShortString &text);
    void SetScope(TValueScope scope);
    void SetRole(TValueRole role);
    // The old icon back, with its entry.
    void RestoreOld();
    // The existing icon of the same name becomes the new one.
    void AdoptExisting();
    // An icon chosen from the item window on a kind or icon button.
    void PickIcon(TIconCode code);

    void Refresh(bool initial, bool drawOld);

    // The uses of a pair of counts the role choice takes.
    int32_t CountByRole(const TRoleCounts &pair) const;

    // Closing with OK: whether the initial-value question must be asked first, and its answer
    // (keepExisting: the existing icon's value stays).
    bool NeedsValueConflictQuestion() const;
    void ResolveValueConflict(bool keepExisting);
    // The answer of OK: the entry (or the number's characters) and whether it can be applied.
    bool Answer(ShortString &text);
    // The definition the answer asks for, with the scope and role flags.
    TVariableDefinition Definition(const ShortString &text) const;

    // State shown by the dialog.
    int32_t PositionTag = -1;
    TIconCode Code = -1;        // the icon's code when the dialog opened; -1 for a placeholder
    TIconCode StartCode = -1;
    TIconCode NewIcon = -1;
    TIconCode Existing = -1;    // an icon of the same name, -1 for none
    bool Invalid = false;       // the typed item or key names no icon
    bool NewIconFlag = false;
    int LastItemBank = 0;
    TIconCode LastValueCode = -1;
    ShortString LastTypedValue;
    ShortString StartValueText;
    ShortString StartEntry;     // the entry as it was
    ShortString NumberText;     // the characters of the number under the cursor
    double NumberValue = 0.0;
    TValueOccurrences Counts;
    int32_t TotalCount = 0;
    bool LastKeyPrintable = false;

    ShortString Name;
    std::array<ShortString, 4> Values;
    int FieldCount = 1;         // value fields shown: 1, 2 (points) or 4 (areas)
    bool ValuesShown = true;
    bool Value1Enabled = true;
    bool NameShown = true;
    bool NameReadOnly = false;
    std::array<TValueKind, 4> FieldKinds{KindNone, KindNone, KindNone, KindNone};
    bool QuestionShown = false;
    bool OkEnabled = false;
    ShortString ExistingValue;
    ShortString ExistingCountText;
    // The rest of the existing icon's name, appended to what was typed (the dialog selects it).
    ShortString Completion;
    TValueScope Scope = TValueScope::OnlyThis;
    TValueRole Role = TValueRole::AnyRole;
    bool OnlyThisEnabled = false, InHelperEnabled = false, WholeProgramEnabled = false;
    bool OldShown = false;      // the icon is in the program: old icon, counts, scope and role
    ShortString Caption;
    ShortString OnlyThisCaption, InHelperCaption, WholeProgramCaption;
    // The label of the helper that holds the position is an item: its picture is shown.
    TIconCode HelperItemLabel = -1;

    TRaster NewPicture{39, 29};
    TRaster OldPicture{39, 29};
    TRaster ExistingPicture{39, 29};

private:
    void DrawIcon(TRaster &target, TIconCode code, const ShortString &name) const;
    void RefreshValueBank(bool initial);
    void RefreshFields();
    void RefreshOk();
    bool ScopeCoversAllOccurrences() const;
    bool ValueFieldsChanged() const;
    void FillFromEntry(TIconCode code);

    int tag_ = 203;
    int lastShownFields_ = 1;
    bool updatesEnabled_ = false;
};

} // namespace tamrie
