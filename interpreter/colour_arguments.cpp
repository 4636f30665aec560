/*
 * Reads colour arguments and the transparency prefix of a running program, and passes over both in
 * scan mode. ReadColourArgument chooses the form by the current word, and SkipColourArgument has
 * to consume the same words without using them. TransparencyPrefix either changes the lasting
 * transparency in the run state or sets one for the following statement only, and tells its caller
 * which by the code it leaves. SkipTransparencyArgument is its scan-mode counterpart, so a new
 * form has to be added to both.
 */
#include "interpreter/colour_arguments.h"

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/shared_helpers.h"
#include "core/text_table.h"
#include "core/color_literal.h"
#include "interpreter/step_loop.h"
#include "runtime/picture_commands.h"
#include "runtime/picture_options.h"
#include "interpreter/lookups.h"
#include "interpreter/numbers.h"
#include "interpreter/positions.h"
#include "interpreter/run_state.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "language/number_text.h"
#include "platform/palette.h"
#include "runtime/argument_readers.h"

namespace tamrie {

namespace {

// A number argument passed over without effects.
void SkipNumberArg()
{
    TEffectsOff scan;
    double ignored = 0.0;
    ReadNumberArgument(0, false, ignored);
}

bool IsItemWord(TIconCode code)
{
    // The token class is tested as well, because at the end of the program the code alone could
    // pass for an item.
    return code >= 0 && code / 1000 < CommandBank && TokenState().TokenClass != TokenEnd;
}

// The program word at RunPos as it is stored (the reader gives literals as their classes).
TIconCode WordAtRunPos()
{
    const TIconCode word = Document().Program.at(RunPos());
    return word < 0 ? 0 : (word & CodeMask);
}

} // namespace

int32_t ReadColourArgument(int32_t &colour, int32_t defaultColour, uint8_t plainExpression)
{
    // The default is set first, so that a word which starts no colour leaves it in place and gives
    // the result 0.
    colour = defaultColour;
    int32_t result = 0;
    FetchToken();
    const bool argument = plainExpression == 0;
    switch (CurrentTokenCode()) {
    case TextPaletteColour:
    case BackPaletteColour: {
        NextToken();
        int32_t n = 0;
        ReadIntArg(n, argument);
        // Palette colour 5 becomes 16777221, above every plain colour value, while the result
        // stays 5. A negative number is kept as it is.
        colour = n >= 0 ? PaletteColourBase + n : n;
        result = n;
        break;
    }
    case TextColourValue:
    case BackColourValue: {
        NextToken();
        int32_t n = 0;
        ReadIntArg(n, argument);
        colour = n;
        result = n;
        break;
    }
    case TextColourRgb:
    case BackColourRgb: {
        NextToken();
        int32_t parts[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                AcceptSeparator();
            ReadIntArg(parts[i], argument);
            parts[i] %= 256;
        }
        // Red is the lowest byte: 255, 128, 0 gives 255 + 32768 = 33023.
        colour = parts[0] + 256 * parts[1] + 65536 * parts[2];
        result = colour;
        break;
    }
    case TextColourLiteral:
    case BackColourLiteral: {
        const TIconCode word = WordAtRunPos();
        // The reader has replaced the literal by its class, so the stored word is put back as the
        // token code before the literal is looked up.
        TokenState().TokenCode = word;
        int kind = 0;
        bool background = false;
        int32_t literalColour = colour;
        if (ParseColorLiteral(word, literalColour, kind, background))
            colour = literalColour;
        if (IsLiteralCode(word) && TextTableHas(TextKeyOf(word))) {
            const ShortString &text = TextTableEntry(TextKeyOf(word)).text;
            double number = 0.0;
            ParseNumberText(number, text.mid(1, 255), false, 0.0);
            result = TruncSafe(number);
        }
        NextToken();
        break;
    }
    default:
        break;
    }
    // Negative values, such as a default of -1, are not colours and must pass unchanged.
    if (colour >= 0)
        colour = NearestDeviceColor(colour);
    return result;
}

void SkipColourArgument()
{
    FetchToken();
    switch (CurrentTokenCode()) {
    case TextPaletteColour:
    case BackPaletteColour:
    case TextColourValue:
    case BackColourValue:
        NextToken();
        SkipNumberArg();
        break;
    case TextColourRgb:
    case BackColourRgb:
        NextToken();
        SkipNumberArg();
        AcceptSeparator();
        SkipNumberArg();
        AcceptSeparator();
        SkipNumberArg();
        break;
    case TextColourLiteral:
    case BackColourLiteral:
        NextToken();
        break;
    default:
        break;
    }
}

void TransparencyPrefix(TIconCode &code)
{
    TColourArgumentState &st = ColourArgumentState();
    int32_t &current = RunState().CurrentTransparency;
    st.StatementTransparency = current;
    // A minus in front of an item, Screen or AnyObject switches transparency off for that
    // statement alone. Before any other word the code stays MinusOp and nothing is consumed.
    if (code == MinusOp) {
        if (RunItemsLeft() <= 0)
            return;
        FetchToken();
        const TIconCode w = CurrentTokenCode();
        if (IsItemWord(w) || w == Screen || w == AnyObject) {
            st.StatementTransparency = -1;
            code = w;
            NextToken();
        }
        return;
    }
    if (code != CmdTransparent)
        return;
    FetchToken();
    const TIconCode w = CurrentTokenCode();
    if (IsItemWord(w) || w == Screen || w == AnyObject) {
        if (RunItemsLeft() <= 0) {
            code = LiteralIcon;
            RunItemsLeft() = 0;
        } else {
            code = w;
            NextToken();
            // The complement gives the statement the opposite of the lasting setting: -1 becomes 0
            // and -2 becomes 1. The lasting value itself does not change.
            st.StatementTransparency = ~current;
        }
        return;
    }
    if (IsTextColourCode(w)) {
        int32_t colour = 0;
        // The number read is stored, not the nearest device colour, which goes to the local and is
        // dropped.
        current = ReadColourArgument(colour, -1, 0);
        code = -1;
        return;
    }
    if (w == MinusOp) {
        NextToken();
        if (IsTextColourCode(CurrentTokenCode())) {
            current = -1;
            NextToken();
            code = -1;
            return;
        }
        // The minus belongs to a number after all, so the reader goes back and lets the integer be
        // read with its sign.
        StepBack();
    }
    // Without a number the preset 1 stands, which switches transparency on as -2; only 0 switches
    // it off.
    int32_t n = 1;
    ReadIntArgument(0, n);
    current = n == 0 ? -1 : -2;
    code = -1;
}

namespace {

// The xor and transparency options after a conjured item's position.
void SkipItemDrawOptions()
{
    FetchToken();
    if (CurrentTokenCode() == CmdXor || CurrentTokenCode() == CmdTransparent)
        SkipDrawModeOptions();
}

} // namespace

void SkipTransparencyArgument()
{
    FetchToken();
    const TIconCode w = CurrentTokenCode();
    // The item, any item or the screen that the prefix stands in front of is the statement
    // that runs, so its words are passed as that statement's: an item's drawing options too.
    if (IsItemWord(w)) {
        NextToken();
        MeasurePositionExpression();
        SkipItemDrawOptions();
    } else if (w == AnyObject) {
        NextToken();
        SkipNumberArg();
        MeasurePositionExpression();
        SkipItemDrawOptions();
    } else if (w == Screen) {
        NextToken();
        SkipScreenCommand();
    } else if (w == MinusOp) {
        // The same look past the minus as in TransparencyPrefix: with a colour word both are
        // passed, otherwise the minus is read as the start of the number.
        NextToken();
        if (IsTextColourCode(CurrentTokenCode())) {
            NextToken();
            return;
        }
        StepBack();
        SkipIntegerExpression(0);
    } else if (IsTextColourCode(w)) {
        SkipColourArgument();
    } else {
        SkipIntegerExpression(0);
    }
}

} // namespace tamrie
