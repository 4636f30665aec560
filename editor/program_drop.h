// What a drop into the program does, without a window: every rule of DropCommandAt (a moved
// cell or block taken out and put back, a copied block, the clipboard block, the prepared
// insertion, a new icon with its fresh text, its bracket partner, its picker group, its
// definition and its dialog), the line break before a drop below the last row, the re-indent of
// whole rows dragged sideways, and the drops on the page's buttons. What the drop asks windows
// to do afterwards comes back as follow-ups; the caller carries them out.
#pragma once

#include <QPoint>
#include <QRect>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <vector>

#include "core/program_buffer.h"
#include "platform/short_string.h"

namespace tamrie {

// Where outside the view a drop landed.
enum class TDropSpot { View, DrawButton, ItemsButton, KeysButton, HelpersButton, HelpButton, Elsewhere };

struct TDropRequest {
    int32_t Tag = -1;
    // In view pixels (the drag window's centre).
    QPoint Point;
    // View, or the button under the pointer when it lies outside the view.
    TDropSpot Spot = TDropSpot::View;
    bool QuickClick = false;
    bool Alt = false;
    // The horizontal offset of the outline of whole rows dragged sideways; NoOutline when none
    // was shown.
    int32_t OutlineOffset = NoOutline;
    static constexpr int32_t NoOutline = -10000;
};

enum class TDropFollowUpKind {
    StartDrag,         // Code follows the pointer as a new icon (the closing half of a pair)
    OpenPicker,        // Group of the command picker, inserting at Index
    EditDefinition,    // the value-icon dialog on the cell at Index
    InlineEdit,        // the in-place text edit of the cell at Index
    FontItems,         // the font dialog, its items after Index
    ColourChoice,      // the colour choice on the cell at Index
    FormatConstant,    // the format dialog, its constant after Index
    OpenItemWindow,    // the item window on bank Code (0x10000 added for value banks)
    OpenPictureEditor, // the picture editor on item bank Code
    ShowHelp,          // the help of Keyword
    StartMacro,        // the macro of command Code after Index
    SelectRange,       // a quick click selected [Index, Code)
};

struct TDropFollowUp {
    TDropFollowUpKind Kind;
    int32_t Code = 0;
    int32_t Index = 0;
    int32_t Group = -1;
    ShortString Keyword;
};

struct TDropResult {
    bool Changed = false;
    // Where the dropped cells went and how many (the line break included).
    int32_t Position = -1;
    int32_t Inserted = 0;
    // A new icon dropped below the last row: where its line break went (-1 for none), and the
    // program's modified mark before the drop, so that an icon given up at once leaves nothing.
    int32_t LineBreakAt = -1;
    bool ModifiedBefore = false;
    std::vector<TDropFollowUp> FollowUps;

    const TDropFollowUp *Find(TDropFollowUpKind kind) const
    {
        for (const TDropFollowUp &f : FollowUps)
            if (f.Kind == kind)
                return &f;
        return nullptr;
    }
};

// The value-bank marker of the item window's bank.
inline constexpr int32_t ValueBankMarker = 0x10000;

// The drop of the drag tag at a point of the view, with the moving cell of the view control
// (ProgramViewControl().MovingCell, -1 for copies and new icons) and the level.
TDropResult DropCommandAt(const TDropRequest &request);

// Takes the moved cell or block out before it is put back at position (which follows it).
void RemoveMovingSource(int32_t &position);
// A value icon the person names whose slot has no name yet (its definition opens on insertion).
bool IsUnnamedUserValueIcon(TIconCode code);
// A line break at position when the program has room; false when full.
bool InsertLineBreakAtDrop(int32_t &position);

// The outline of the whole rows being dragged: the selection's rectangle shifted by the
// horizontal distance dragged (never left of the rows' indentation), shown only while the
// pointer lies within the rows; a null rectangle otherwise. offset gets the shift shown, or
// TDropRequest::NoOutline.
QRect BlockOutline(QPoint pickPoint, QPoint pointer, const QRect &bounds, int32_t &offset);
// The columns whole rows dragged by offset pixels are indented by.
int32_t OutlineIndent(int32_t offset);

// The palette's paired icons: the code put into the program and the partner dragged after it
// (0 for other codes).
TIconCode PairOpeningCode(TIconCode code);
TIconCode PairClosingCode(TIconCode code);

} // namespace tamrie
