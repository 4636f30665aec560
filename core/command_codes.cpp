/*
 * Picks the help keyword by the bank, code / 1000: outside CommandBank to LastValueBank the kind
 * of code decides, and inside them key constants, constants, variables and commands are told apart
 * in turn.
 */
#include "core/command_codes.h"

#include "core/icon_codes.h"

namespace tamrie {

namespace {

// The constant banks' items from which on the names are the system's own.
int FirstSystemConstant(int bank)
{
    switch (bank) {
    case 202:
        return 134;
    case 205:
        return 126;
    default:
        return 133; // bank 208
    }
}

const char *KeywordOf(TIconCode code)
{
    const int bank = code / 1000;
    if (bank < CommandBank || bank > LastValueBank) {
        if (IsTextColourCode(code))
            return "Colors";
        if (IsLiteralCode(code))
            return "CmdLiteral";
        if (IsCommentCode(code))
            return "Comment";
        return "Objects";
    }
    if (bank == KeyConstantBank)
        return "CmdKey";
    // In bank 202 item 133 still gives "Constants", and item 134 is the first to give
    // "SystemConstants".
    if (IsConstantBank(bank))
        return code % 1000 >= FirstSystemConstant(bank) ? "SystemConstants" : "Constants";
    if (bank != CommandBank)
        return "Variables";
    const TCommandInfo *row = FindCommand(code);
    return row && row->helpKeyword ? row->helpKeyword : "Programming";
}

} // namespace

void HelpKeywordOfCode(TIconCode code, ShortString &keyword) { keyword = ShortString(KeywordOf(code)); }

} // namespace tamrie
