/*
 * Reads font arguments from the program's tokens, applies them to the output font and packs fonts
 * into one integer. ReadOrSkipFontArguments does the parsing for both running and skipping; with
 * effects on it writes OutputFont in the shared text output state as well as the caller's style.
 * ExecuteFontCommand then has TakeFontDefaults copy that font and style into the defaults, so
 * reading must come first, while EvalFontValue passes the same result to PackFont.
 */
#include "runtime/drawing_fonts.h"

#include <algorithm>
#include <cstdlib>

#include "core/icon_codes.h"
#include "core/settings.h"
#include "interpreter/colour_arguments.h"
#include "interpreter/lookups.h"
#include "interpreter/output_argument.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/codepage.h"
#include "runtime/event_queue.h"
#include "runtime/text_values.h"

namespace tamrie {

namespace {

constexpr int MaxFontPoints = 1000;

ShortString ReadText()
{
    TStringValue value;
    EvalStringExpression(value, false, false, false);
    ShortString text(value.view());
    StringValueClear(value);
    return text;
}

bool SameFontName(const ShortString &a, const ShortString &b)
{
    return ToQString(a).compare(ToQString(b), Qt::CaseInsensitive) == 0;
}

// One reading of the font arguments; with effects off it only passes over them.
TFontArguments ReadOrSkipFontArguments(TOutputStyle *style)
{
    TTextOutputState &st = TextOutputState();
    // The name starts from the default output font, but size, style and colours start from the
    // fixed values in TFontArguments. Naming just a colour thus still gives size 10 and no bold.
    TFontArguments args;
    args.name = ToShortString(st.DefaultOutputFont.spec.name);
    const bool effects = Effects();
    bool textColourDone = false, backColourDone = false, itemDone = false, nameDone = false, sizeDone = false;

    const bool bracketed = AcceptToken(ParenOpen);
    bool afterSeparator = false;
    // Each kind of argument is taken once, apart from style letters, which may come after several
    // commas and are combined. For "Arial", 12, "BI" the name is Arial, the size 12 and the style
    // 1 | 2 = 3. A token that fits no branch, or repeats a kind already read, ends the list and
    // stays unread for the caller.
    for (;;) {
        FetchToken();
        const TTokenState &t = TokenState();
        const TIconCode code = t.TokenCode;
        if (bracketed && code == ParenClose) {
            NextToken();
            break;
        }
        if (IsBackColourCode(code) && !backColourDone) {
            backColourDone = true;
            if (effects)
                ReadColourArgument(args.backColour, args.backColour, 0);
            else
                SkipColourArgument();
        } else if (IsTextColourCode(code) && !textColourDone) {
            textColourDone = true;
            if (effects)
                ReadColourArgument(args.textColour, args.textColour, 0);
            else
                SkipColourArgument();
        } else if ((t.TokenClass == TokenItem || code == AnyObject) && !itemDone) {
            itemDone = true;
            args.itemFont = true;
            if (effects) {
                args.itemCode = ReadKeyOrItemArgument();
            } else {
                SkipItemArgument();
            }
        } else if (t.TokenClass == TokenText && !afterSeparator && !nameDone) {
            nameDone = true;
            args.nameGiven = true;
            args.name = ReadText();
        } else if (code == CommaSeparator) {
            NextToken();
            // From the first comma on, a text means style letters, so a name has to come before
            // it.
            afterSeparator = true;
            FetchToken();
            if (TokenState().TokenClass == TokenText) {
                args.style = static_cast<uint8_t>(args.style | FontStyleFromLetters(ReadText()));
            } else if (!sizeDone && IsValueStart(false)) {
                sizeDone = true;
                int32_t n = args.size;
                ReadIntArgument(0, n);
                args.size = n;
                args.sizeGiven = true;
            }
            args.anyGiven = true;
            continue;
        } else {
            break;
        }
        args.anyGiven = true;
    }

    if (style && effects) {
        // Without a number the items keep the size of a scene cell, whatever the font's size.
        style->size = args.sizeGiven ? static_cast<int16_t>(std::clamp(std::abs(static_cast<int64_t>(args.size)),
                                                                       int64_t{0}, int64_t{32767}))
                                     : TOutputStyle().size;
        style->itemFontOn = args.itemFont ? 1 : 0;
        style->fontGiven = 1;
        style->itemFont = args.itemFont ? args.itemCode : 0;
        style->background = args.backColour;
        TOutputFont &font = st.OutputFont;
        font.spec.name = ToQString(args.name);
        // The sign is dropped and the result kept in 1..1000: -12 gives 12, 0 gives 1 and 5000
        // gives 1000. INT32_MIN is replaced first because its absolute value does not fit in an
        // int32.
        font.spec.size = std::clamp(std::abs(args.size == INT32_MIN ? 0 : args.size), 1, MaxFontPoints);
        font.spec.height = 0;
        font.spec.bold = (args.style & 1) != 0;
        font.spec.italic = (args.style & 2) != 0;
        font.spec.underline = (args.style & 4) != 0;
        font.spec.strikeOut = (args.style & 8) != 0;
        font.color = args.textColour;
    }
    return args;
}

// The bits match those of FontStyleFromLetters, so a font's flags pack to the same number its
// letters gave.
uint8_t StyleBitsOf(const TFontSpec &spec)
{
    return static_cast<uint8_t>((spec.bold ? 1 : 0) | (spec.italic ? 2 : 0) | (spec.underline ? 4 : 0) |
                                (spec.strikeOut ? 8 : 0));
}

int32_t PaletteIndexOf(TColorWord colour)
{
    // A palette word keeps its index; any other colour its low four bits, as the value packs it.
    return colour & 15;
}

} // namespace

uint8_t FontStyleFromLetters(const ShortString &text)
{
    uint8_t bits = 0;
    for (char c : text.view()) {
        switch (c) {
        case 'B': case 'b': bits |= 1; break;
        case 'I': case 'i': bits |= 2; break;
        case 'U': case 'u': bits |= 4; break;
        case 'S': case 's': bits |= 8; break;
        default: break;
        }
    }
    return bits;
}

void AssignFont(TOutputFont &target, const TOutputFont &source) { target = source; }

TFontArguments ReadFontArguments(TOutputStyle &style) { return ReadOrSkipFontArguments(&style); }

void SkipFontArguments()
{
    // With effects off the shared parser moves over the tokens but changes neither OutputFont nor
    // a style.
    TEffectsOff scan;
    ReadOrSkipFontArguments(nullptr);
}

void TakeFontDefaults(const TOutputStyle &style)
{
    TTextOutputState &st = TextOutputState();
    TOutputStyleDefaults &d = st.OutputStyleDefaults;
    d.itemFontOn = style.itemFontOn;
    d.fontGiven = style.fontGiven;
    d.packedItems = style.packedItems;
    d.itemFont = style.itemFont;
    d.size = style.size;
    d.background = style.background;
    AssignFont(st.DefaultOutputFont, st.OutputFont);
}

void ExecuteFontCommand()
{
    if (!Effects()) {
        SkipFontArguments();
        return;
    }
    TOutputStyle scratch;
    scratch.packedItems = 0;
    ReadFontArguments(scratch);
    TakeFontDefaults(scratch);
}

int32_t DefaultPackedFont() { return static_cast<int32_t>(DefaultPackedFontValue); }

// The top byte tells the two layouts apart: item banks stop at 199 and text fonts start at 200.
// Item code 5012 with size 10 and colour 15 becomes 0x050C0A0F, that is bank 5, number 12, size
// and colour; an item code out of range gives 0. For a text font the second byte holds the style
// bits instead. Sizes keep their low eight bits, so 300 is stored as 44.
int32_t PackFont(const TFontArguments &args, const TOutputFont &font)
{
    if (args.itemFont) {
        const int32_t bank = args.itemCode / 1000;
        const int32_t number = args.itemCode % 1000;
        if (args.itemCode <= 0 || bank > 199 || number > 150)
            return 0;
        return static_cast<int32_t>((static_cast<uint32_t>(bank) << 24) | (static_cast<uint32_t>(number) << 16) |
                                    ((static_cast<uint32_t>(args.size) & 255u) << 8) |
                                    static_cast<uint32_t>(PaletteIndexOf(args.textColour)));
    }
    if (!args.anyGiven)
        return DefaultPackedFont();
    // 255 stands for a name that is neither in the settings' list nor User. List entries 0 to 19
    // become 201 to 220, and the first match wins.
    int32_t number = 255;
    const ShortString name = ToShortString(font.spec.name);
    const TFontList &list = Settings().FontList;
    for (int i = 0; i < 20; ++i) {
        if (list[i].length() > 0 && SameFontName(list[i], name)) {
            number = 201 + i;
            break;
        }
    }
    if (number == 255 && SameFontName(name, ShortString("User")))
        number = 200;
    return static_cast<int32_t>((static_cast<uint32_t>(number) << 24) |
                                (static_cast<uint32_t>(StyleBitsOf(font.spec)) << 16) |
                                ((static_cast<uint32_t>(font.spec.size) & 255u) << 8) |
                                static_cast<uint32_t>(PaletteIndexOf(font.color)));
}

int32_t EvalFontValue()
{
    // Reading with effects on also sets OutputFont, so evaluating a font value changes it as a
    // side effect; the scratch style is thrown away.
    TOutputStyle scratch;
    const TFontArguments args = ReadFontArguments(scratch);
    return PackFont(args, TextOutputState().OutputFont);
}

} // namespace tamrie
