/*
 * Edits one command's macro as a strip of display codes whose element 0 is the command itself.
 * Start loads the stored macro and turns its codes into display codes, Offer and Back change the
 * end of the strip, and Confirm turns the rest back into stored codes and defines the macro. Start
 * has to come first, because Confirm takes element 0 as the macro's key.
 */
#include "editor/macro_definition_model.h"

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "editor/macros.h"

namespace tamrie {

namespace {

struct TShownPlaceholder {
    TIconCode Stored;
    TIconCode Shown;
};

// The pairs must stay one to one, or a macro loaded and confirmed unchanged would come back with
// other codes.
constexpr TShownPlaceholder Placeholders[] = {
    {0, Objects},
    {LiteralIcon, LiteralPlaceholder},
    {KeyConstantBank * 1000, KeyPlaceholder},
    {FirstValueBank * 1000, ValuePlaceholder},
};

} // namespace

TIconCode MacroDisplayCode(TIconCode stored)
{
    for (const TShownPlaceholder &p : Placeholders)
        if (p.Stored == stored)
            return p.Shown;
    return stored;
}

TIconCode MacroStoredCode(TIconCode shown)
{
    for (const TShownPlaceholder &p : Placeholders)
        if (p.Shown == shown)
            return p.Stored;
    return shown;
}

const std::vector<TIconCode> &TMacroDefinitionModel::Offered()
{
    static const std::vector<TIconCode> offered = [] {
        const TIconCode stored[MacroOfferedCount] = {
            ParenOpen,   ParenClose, BlockOpen, BlockClose, CommaSeparator, LiteralIcon, CommentIcon, 0,
            KeyConstantBank * 1000, FirstValueBank * 1000, EndOfLine, LineSplit};
        std::vector<TIconCode> shown;
        for (TIconCode c : stored)
            shown.push_back(MacroDisplayCode(c));
        return shown;
    }();
    return offered;
}

void TMacroDefinitionModel::Start(tMacros &macros, TIconCode code, uint8_t flag)
{
    strip_.assign(1, code);
    flag_ = flag;
    AlwaysComplete = false;
    if (const TMacroNode *node = macros.Find(code, flag)) {
        // The capacity counts the command too, so at most 11 of the macro's codes are taken over.
        for (int i = 0; i < node->Count && static_cast<int>(strip_.size()) < MacroStripCapacity; ++i)
            strip_.push_back(MacroDisplayCode(node->Codes[static_cast<size_t>(i)]));
        AlwaysComplete = (node->Options & 1) != 0;
    }
}

bool TMacroDefinitionModel::Offer(int i)
{
    if (i < 0 || i >= static_cast<int>(Offered().size()) || static_cast<int>(strip_.size()) >= MacroStripCapacity)
        return false;
    strip_.push_back(Offered()[static_cast<size_t>(i)]);
    return true;
}

bool TMacroDefinitionModel::Back()
{
    if (strip_.size() <= 1)
        return false;
    strip_.pop_back();
    return true;
}

void TMacroDefinitionModel::Confirm(tMacros &macros) const
{
    if (strip_.empty())
        return;
    std::vector<TIconCode> codes;
    // Starts at 1 to leave out the command: a strip of command, Objects, EndOfLine defines the two
    // codes 0 and EndOfLine.
    for (size_t i = 1; i < strip_.size(); ++i)
        codes.push_back(MacroStoredCode(strip_[i]));
    macros.Define(strip_[0], flag_, codes.data(), static_cast<int>(codes.size()), AlwaysComplete ? 1 : 0);
}

} // namespace tamrie
