// The value a running program asks the person for: the input icon reads its argument list, the
// value box opens over the run window at the output cursor, and what was typed comes back as a
// number (or as text that is not one). The box itself is a window (value_box_dialog); the run
// reaches it through ValueEntrySlot, so without a window no box can open.
#pragma once

#include <cstdint>
#include <string>

#include "platform/service_slot.h"
#include "language/exp_tree.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

// The box's lay-out, in run-window client pixels.
struct TValueEntryRequest {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t TextColour = 0;          // colour word
    int32_t BackColour = 0xC0C0C0;   // colour word (button face)
    bool CaretGiven = false;
    int32_t CaretPos = 0;            // 1-based
    bool LimitLength = false;
    int32_t Width = 15;              // characters
    ShortString InitialText;
    bool PositionGiven = false;
};

struct TValueEntryResult {
    std::string Text;    // code page 1250
    int32_t ClosingKey = 13;
};

class TValueEntryService {
public:
    virtual ~TValueEntryService() = default;
    // Shows the box and waits until Enter, Esc, a click on the run window or the end of the
    // run closes it. False when no box could be shown.
    virtual bool Execute(const TValueEntryRequest &request, TValueEntryResult &result) = 0;
    virtual bool Shown() const = 0;
    // A mouse press on the run window while the box is shown ends the entry as Enter does;
    // the button's event value is kept as the closing key. True when the box took the press.
    virtual bool TakeMousePress(int32_t eventValue) = 0;
    virtual void PlaceOverRunWindow() = 0;
};

// Without a window no box can open: the entry fails at once.
class TNoValueEntryBox : public TValueEntryService {
public:
    bool Execute(const TValueEntryRequest &request, TValueEntryResult &result) override
    {
        (void)request;
        (void)result;
        return false;
    }
    bool Shown() const override { return false; }
    bool TakeMousePress(int32_t eventValue) override
    {
        (void)eventValue;
        return false;
    }
    void PlaceOverRunWindow() override {}
};

using ValueEntrySlot = TServiceSlot<TValueEntryService, TNoValueEntryBox>;

// Who has the box: a running program, or the program editor editing a comment or literal.
inline constexpr uint8_t RunTimeEntry = 0;
inline constexpr uint8_t EditorEntry = 2;

// Colour words (0x00BBGGRR) of the edit: the kind a literal will have.
inline constexpr int32_t IntegerKindColour = 16776960; // aqua
inline constexpr int32_t RealKindColour = 65280;       // lime
inline constexpr int32_t TextKindColour = 65535;       // yellow
// What the box edits: the button face at run time; in the editor yellow for a comment and the
// default command colour for a literal. Only the last two let the box grow and commit.
inline constexpr int32_t ButtonFaceColour = static_cast<int32_t>(0x8000000F);
inline constexpr int32_t CommentEntryColour = 65535;
inline constexpr int32_t LiteralEntryColour = 33598207;

// The next kind in the order integer, real, text (down) or the one before it (up). A colour
// that is no kind walks as real does (down text, up integer).
int32_t NextKindColour(int32_t colour, bool down);
// The edit colour for a literal's text when kindColour is asked for: a whole number may be
// integer, real or text, a real number real or text, anything else only text. chosen is the
// kind the person chose; asking for real or text makes that the choice.
int32_t KindColourOfText(const ShortString &text, int32_t kindColour, int32_t &chosen);

struct TValueEntryState {
    // The characters typed last (at most 4096), for the text value of the input icon.
    std::string TypedText;
    bool Cancelled = false;
};
inline TValueEntryState &ValueEntryState() { return Current<TValueEntryState>(); }

inline constexpr size_t MaxTypedText = 4096;

// The input icon's value (RunPos on the icon): reads the optional argument list, shows the box
// and gives the kind of what was typed: 15 for a real or date, 0 otherwise (also for text that
// is no number); 2 when the argument list is not closed. In scan mode 0 without a box. In the
// unattended mode nobody can answer: the run ends with a message.
TValueKind ReadInputValue(double &value);
// What the box gave turned into the value, the typed text and the last event of the queue.
TValueKind TakeValueEntryResult(const TValueEntryResult &result, double &value);

// For the run window: a press while the box is shown ends the entry; the box follows the window.
bool ValueBoxTakesMousePress(int32_t eventValue);
void PlaceValueBoxOverRunWindow();

} // namespace tamrie
