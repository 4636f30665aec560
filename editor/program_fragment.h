// A block of program cells as one self-contained byte image, so that a block pasted into another
// program (or another running copy) brings its value-icon names, constant values and texts
// along. Little-endian, packed:
//
//     int32 n; n x int32 codes;
//     per named cell of the block, in block order, duplicates repeated: int32 code, then a
//         short string (length byte and that many code page 1250 bytes);
//     int32 0.
//
// The reader trusts nothing: every count and length is checked against the bytes there are,
// and a damaged or foreign image is refused whole. Pasting maps each name onto a value-icon
// slot of the target program: the slot that holds the same name, else the icon's own slot when
// empty, else the first empty slot of its kind.
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <span>
#include <vector>

#include "core/program_buffer.h"
#include "platform/short_string.h"

namespace tamrie {

struct TFragmentEntry {
    TIconCode Code = 0;
    ShortString Name;
};

struct TProgramFragment {
    std::vector<TIconCode> Codes;
    std::vector<TFragmentEntry> Entries;
};

// The name a cell carries in a fragment: a value icon's whole icon-name entry ("name=value"),
// a comment's or literal's text; empty for everything else.
void FragmentName(TIconCode code, ShortString &name);
// The image of cells first..last of the program.
std::vector<uint8_t> BuildFragment(int32_t first, int32_t last);
// False, with out emptied, for an image that is cut short, holds more than MaxProgramWords
// codes, a code no program holds, or no terminator.
bool ParseFragment(std::span<const uint8_t> bytes, TProgramFragment &out);

// The clipboard's block: an int16 (the image's size, low 16 bits), then the image.
std::vector<uint8_t> ClipboardBlockOf(const std::vector<uint8_t> &fragment);
// False for a block that is empty or damaged. The size word is only tested for 0: an image
// larger than 32767 bytes does not fit it, so the image's own counts decide.
bool ParseClipboardBlock(std::span<const uint8_t> block, TProgramFragment &out);

// The slot kind of a value icon (0: not remapped) and the slot its name goes to: newCode :=
// the slot holding the same entry, else code itself when its slot is empty, else the first
// empty slot of the kind, -1 when there is none.
int FindSlotForName(TIconCode code, TIconCode &newCode, const ShortString &name);
// The first item in first..last of the bank whose entry equals entry, -1 when none.
int32_t FindEntryInRange(int bank, int first, int last, const ShortString &entry);
// The empty entries of a slot kind.
int32_t CountFreeSlots(int kind);

// Whether every new name of the fragment finds a free slot. A name the fragment repeats (the
// same variable used twice) needs its slot once.
bool FragmentFitsProgram(const TProgramFragment &fragment);
// Writes the codes from position on (the room is already there) and maps the names.
void InsertFragment(const TProgramFragment &fragment, int32_t position);
// The pasted form of the fragment's codes, already copied to cells: fresh texts for comments
// and literals, value icons moved to the slots their names map to.
void MapFragmentCodes(const TProgramFragment &fragment, TIconCode *cells);

enum class TPasteRefusal { None, TooBig, NoRoomForNames };
// Puts the fragment in at position (a line break first when asked, unless the block begins
// with a helper label); returns the cells inserted, 0 with the reason when refused.
int32_t PasteFragment(const TProgramFragment &fragment, int32_t position, bool lineBreakFirst,
                      TPasteRefusal &refusal);

} // namespace tamrie
