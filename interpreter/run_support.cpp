/*
 * Serves the running interpreter with small helpers: it reads file names and rectangles out of
 * resource cells, recognises bank files, moves the token reader over items, decides whether a
 * run-time error stops the run or is recorded, and runs the blinking caret. The token helpers
 * change the reader's position and its count of items left together, then fetch the token anew.
 * The caret functions share OutputCursor in the run state: SetInputCaret starts or stops it,
 * AdvanceInputCaret flips its phase by the run clock, and DrawInputCaret paints it and marks its
 * area dirty.
 */
#include "interpreter/run_support.h"

#include <QString>

#include <algorithm>
#include <climits>

#include "core/bank_slots.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "interpreter/blocks.h"
#include "interpreter/file_arguments.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/palette.h"
#include "runtime/text_output_state.h"

namespace tamrie {

namespace {

// The text goes through Unicode, so letters beyond ASCII are raised too and paths that differ only
// in case compare equal.
ShortString UpperCase(std::string_view text)
{
    return ToShortString(DecodeCodePage(text).toUpper());
}

// "/" and "\" name the same separator in stored paths.
ShortString WithBackslashes(ShortString text)
{
    for (int i = 0; i < text.length(); ++i)
        if (text[i] == '/')
            text[i] = '\\';
    return text;
}

// A whole number of a cell: an optional sign and digits, nothing else, within 32 bits.
bool CellNumber(std::string_view text, int32_t &value)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty text and a lone sign are refused here; value is left untouched on every failure.
    if (i == text.size())
        return false;
    int64_t n = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        n = n * 10 + (text[i] - '0');
        // 2147483648 still passes here because a minus sign may follow from the start of the text;
        // the test after the sign is applied refuses it as a positive number. Stopping inside the
        // loop also keeps n from overflowing on long digit strings.
        if (n > 2147483648LL)
            return false;
    }
    if (negative)
        n = -n;
    if (n > 2147483647LL || n < -2147483648LL)
        return false;
    value = static_cast<int32_t>(n);
    return true;
}

} // namespace

// Reads up to four numbers after the quoted file name. With "a.bmp" 10, 20 x 50 the result is left
// 10, top 20, right CellMaxInt (x is no number) and bottom 50. A cell without a leading quote or
// without a closing one gives no rectangle.
void ParseCellRectangle(const ShortString &cell, bool &given, TCellRect &rect)
{
    rect = TCellRect();
    given = false;
    const std::string_view text = cell.view();
    if (text.empty() || text[0] != '"')
        return;
    size_t i = text.find('"', 1);
    if (i == std::string_view::npos)
        return;
    ++i;
    int32_t *fields[4] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
    const int32_t defaults[4] = {0, 0, CellMaxInt, CellMaxInt};
    auto separator = [](char c) { return c == ' ' || c == ','; };
    for (int n = 0; n < 4; ++n) {
        // A run of blanks and commas counts as one separator, so two commas in a row do not skip a
        // field.
        while (i < text.size() && separator(text[i]))
            ++i;
        if (i >= text.size())
            break;
        size_t end = i;
        while (end < text.size() && !separator(text[end]))
            ++end;
        int32_t value = 0;
        *fields[n] = CellNumber(text.substr(i, end - i), value) ? value : defaults[n];
        // Set by any field, even one that is not a number and took its default.
        given = true;
        i = end;
    }
}

// Turns a cell into a path. A leading colon only sets transparent and is dropped; then the name is
// taken from between the quotes, or the whole text if unquoted. A null cell gives an empty path,
// and a name that fits none of the special forms is put behind the program folder.
void ResolveCellFileName(const ShortString *cell, bool &transparent, ShortString &path)
{
    transparent = false;
    path.clear();
    if (cell == nullptr)
        return;
    std::string_view text = cell->view();
    if (!text.empty() && text[0] == ':') {
        transparent = true;
        text.remove_prefix(1);
    }
    std::string_view name = text;
    if (!text.empty() && text[0] == '"') {
        const size_t close = text.find('"', 1);
        name = close == std::string_view::npos ? text.substr(1) : text.substr(1, close - 1);
    }
    // The ending is tested before the beginning, so a name that is just these two characters makes
    // a new temporary file with an empty prefix instead of naming the temporary folder.
    const bool tempPrefix = name.size() >= 2 && name.substr(name.size() - 2) == "?\\";
    const bool inTempFolder = name.size() >= 2 && name.substr(0, 2) == "?\\";
    if (tempPrefix) {
        // An empty path when no file could be made: the maker has reported it.
        path = MakeTempFileName(ShortString(name.substr(0, name.size() - 2)));
        return;
    }
    if (inTempFolder) {
        path = GetTempFolder();
        path.append(name.substr(2));
        return;
    }
    const bool rooted = !name.empty() && name[0] == '\\';
    const bool drive = name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (rooted || drive) {
        path.assign(name);
        return;
    }
    path = Document().ProgramFolder;
    path.append(name);
}

// Returns 2 when the extension is not B or C with two digits, and then leaves baseName and bank
// unset; 1 when the file is a bank of the current program and could be loaded; 0 otherwise. For
// example .B07 gives bank 7, .C07 gives 107, and .B071 gives -1 and so 0.
int IdentifyBankFile(const ShortString &path, ShortString &baseName, int maxLen, int32_t &bank)
{
    const std::string_view text = path.view();
    const size_t lastDot = text.rfind('.');
    const size_t lastSlash = text.find_last_of("\\/");
    std::string_view ext;
    if (lastDot != std::string_view::npos && (lastSlash == std::string_view::npos || lastDot > lastSlash))
        ext = text.substr(lastDot);
    const ShortString upperExt = UpperCase(ext);
    const std::string_view e = upperExt.view();
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (e.size() < 4 || (e[1] != 'B' && e[1] != 'C'))
        return 2;
    if (!digit(e[2]) || !digit(e[3]))
        return 2;
    // Two digits always convert; a longer extension does not.
    bank = e.size() == 4 ? (e[2] - '0') * 10 + (e[3] - '0') + (e[1] == 'C' ? 100 : 0) : -1;

    // The search for the dot starts after the last separator, so dots in folder names do not cut
    // the base name, which keeps its folder.
    const size_t nameStart = lastSlash == std::string_view::npos ? 0 : lastSlash + 1;
    const size_t firstDot = text.find('.', nameStart);
    baseName = UpperCase(text.substr(0, firstDot));
    baseName.truncate(maxLen);

    // The order matters: a bank is loaded only once the base name matches and the number is valid.
    return IsProgramBankBase(baseName) && bank >= 0 && EnsureBankLoaded(false, bank) ? 1 : 0;
}

bool IsProgramBankBase(const ShortString &baseName)
{
    ShortString own = Document().ProgramFolder;
    own.append(Document().ProgramName.view());
    return !Document().ProgramName.empty() &&
           WithBackslashes(UpperCase(baseName.view())).view() == WithBackslashes(UpperCase(own.view())).view();
}

// Takes the top count off the repeat stack when a statement repeat is pending (state 2). Clearing
// the state makes a second call return 1, the count for a statement without a repeat.
int32_t PopRepeatCount()
{
    TBlockState &b = BlockState();
    TStepLoopState &s = StepLoopState();
    if (b.RepeatDepth > 0 && s.StatementRepeatState == 2) {
        b.RepeatDepth -= 1;
        s.StatementRepeatState = 0;
        return b.RepeatCount[static_cast<size_t>(b.RepeatDepth)];
    }
    return 1;
}

void SkipCommentedBlock()
{
    // A run's program has its comments removed; the editor's has not. Count nesting from the
    // start mark on and stop after its matching end (or at the end of the range).
    int depth = 0;
    TTokenReaderState &r = TokenReaderState();
    const TTokenState &t = TokenState();
    FetchToken();
    while (r.RunItemsLeft > 0 && t.TokenClass != TokenEnd) {
        // The depth falls only on an end mark. Start, start, end, end runs 1, 2, 1, 0, and the
        // token after the last end becomes current.
        if (t.TokenCode == BlockCommentBegin)
            ++depth;
        else if (t.TokenCode == BlockCommentEnd && --depth <= 0) {
            NextToken();
            return;
        }
        NextToken();
    }
}

// The label itself is not counted: from position 5 with a header at 8 the result is 3. Without a
// label the count runs to the end, and a start at or past the end gives 0.
int32_t CountItemsToNextLabel(int32_t pos, bool inRange)
{
    const TProgramBuffer &program = ProgramBuffer();
    int32_t end = program.count;
    if (inRange && TokenReaderState().RunRangeEnd < end)
        end = TokenReaderState().RunRangeEnd;
    int32_t n = 0;
    for (int32_t p = pos < 0 ? 0 : pos; p < end && (program[p] & CodeMask) != HelperHeader; ++p)
        ++n;
    return n;
}

bool IsHelperLabelInRange()
{
    const TProgramBuffer &program = ProgramBuffer();
    int32_t n = program.count - 1;
    if (TokenReaderState().RunRangeEnd < n)
        n = TokenReaderState().RunRangeEnd;
    for (int32_t p = 0; p <= n && p < program.count; ++p)
        if ((program[p] & CodeMask) == HelperHeader)
            return true;
    return false;
}

void SkipLineEnds()
{
    TTokenReaderState &r = TokenReaderState();
    const TProgramBuffer &program = ProgramBuffer();
    while (r.RunItemsLeft > 0 && r.RunPos >= 0 && r.RunPos < program.count) {
        const TIconCode code = program[r.RunPos];
        if (!IsEmptyLiteral(code) && !IsLineBreakCode(code))
            break;
        r.RunPos += 1;
        r.RunItemsLeft -= 1;
    }
    // RunPos was moved directly, so the current token must be read again before anyone tests it.
    FetchToken();
}

bool AcceptNotEqualPair()
{
    if (!AcceptToken(CmdLess))
        return false;
    if (AcceptToken(CmdGreater))
        return true;
    TTokenReaderState &r = TokenReaderState();
    // The less sign was already consumed; stepping back gives it to the caller again, who can then
    // try it as a plain comparison.
    r.RunPos -= 1;
    r.RunItemsLeft += 1;
    FetchToken();
    return false;
}

int32_t SystemTicks() { return static_cast<int32_t>(GetTickCount()); }

// Keeps the low 16 bits of the code and puts the button number into the top byte: code 2 becomes 3
// * 16777216 + 2 = 50331650. Codes without a button leave that byte 0.
int32_t MapEventKind(int32_t vk)
{
    int32_t button = 0;
    switch (vk) {
    case 1: button = 1; break;
    case 4: button = 2; break;
    case 2: button = 3; break;
    case 5: button = 4; break;
    case 6: button = 5; break;
    case 7: button = 6; break;
    case 8: button = 7; break;
    default: break;
    }
    return (vk & 0xFFFF) + button * 16777216;
}

bool ErrorTrappingOn() { return RunState().ErrorTrapping != 0; }

void RecordTrappedError(int32_t number) { EvaluationErrors().TrappedErrorNumber = number; }

// The argument works inversely: 0 turns trapping on, any other value turns it off.
void SetErrorTrappingTo(int32_t value) { RunState().ErrorTrapping = value == 0 ? 1 : 0; }

// Syntax errors stop the run even while trapping is on.
bool StopsOnError()
{
    return !(ErrorTrappingOn() && !IsErrorCodeSyntax(EvaluationErrors().ProgramErrorCode));
}

// Returns to the caller when trapping is on, so code after a call must be able to go on after the
// error; otherwise it throws.
void RaiseOrRecordRuntimeError(int32_t number)
{
    if (!ErrorTrappingOn())
        throw ESyntaxError(TUiText{CodedErrorText});
    RecordTrappedError(number);
}

void SetWatchPanelFrozenTo(int32_t value)
{
    // The variables panel reads the freeze at its next paint (PaintWatchPanel).
    RunState().WatchPanelFrozen = value != 0 ? 1 : 0;
}

void SetInputCaret(int32_t interval)
{
    TOutputCursor &c = RunState().OutputCursor;
    if (interval != 0) {
        c.BlinkInterval = interval;
        // Starting the interval now with phase 1 shows the caret at once and for a full interval.
        c.LastBlink = StepLoopState().RunClock;
        c.CaretActive = 1;
        c.CaretPhase = 1;
        if (!c.CaretFont)
            c.UsesOwnFont = 0;
    } else {
        c.CaretActive = 0;
        c.CaretPhase = 0;
    }
}

// Flips the phase when the interval has passed and tells whether it did. With LastBlink 1000 and
// interval 500, clock 1499 changes nothing and 1500 flips. An interval of CellMaxInt never flips.
// The sum is taken in 64 bits so that it cannot overflow.
bool AdvanceInputCaret(int32_t runClock)
{
    TOutputCursor &c = RunState().OutputCursor;
    if (c.BlinkInterval == CellMaxInt)
        return false;
    if (static_cast<int64_t>(runClock) < static_cast<int64_t>(c.LastBlink) + c.BlinkInterval)
        return false;
    c.CaretPhase = c.CaretPhase != 0 ? 0 : 1;
    c.LastBlink = runClock;
    return true;
}

void InvalidateInputCaret(int32_t fontHeight)
{
    const TOutputCursor &c = RunState().OutputCursor;
    // The extra row matches DrawInputCaret, which paints both end rows: height 16 at Y 100 covers
    // rows 100 to 116, so the rectangle ends at 117.
    const int64_t height = (fontHeight < 0 ? -static_cast<int64_t>(fontHeight) : fontHeight) + 1;
    // A cursor far outside the scene must not wrap round.
    auto fit = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    AddDirtyRect(c.X, c.Y, fit(static_cast<int64_t>(c.X) + 1), fit(c.Y + height));
}

void InvalidateInputCaret() { InvalidateInputCaret(InputCaretFontHeight()); }

bool InputCaretShown() { return RunState().OutputCursor.CaretActive != 0; }

namespace {

struct TCaretFont {
    TFontSpec spec;
    TColorWord colour = PaletteIndexWord(15);
};

// The caret's own font comes first, then the output font if one was given, else the default spec
// with palette colour 15.
TCaretFont CaretFont()
{
    const TOutputCursor &c = RunState().OutputCursor;
    if (c.UsesOwnFont && c.CaretFont)
        return {*c.CaretFont, c.CaretFontColour};
    const TTextOutputState &out = TextOutputState();
    if (out.OutputStyleDefaults.fontGiven)
        return {out.OutputFont.spec, out.OutputFont.color};
    return {};
}

// A height other than 0 wins over the point size, and its sign is dropped.
int32_t FontPixelHeight(const TFontSpec &spec)
{
    if (spec.height != 0)
        return spec.height < 0 ? -spec.height : spec.height;
    const int32_t pixels = PointsToPixels(spec.size);
    return pixels < 0 ? -pixels : pixels;
}

} // namespace

int32_t InputCaretFontHeight() { return FontPixelHeight(CaretFont().spec); }

void DrawInputCaret(TRaster &canvas)
{
    const TOutputCursor &c = RunState().OutputCursor;
    if (!c.CaretPhase)
        return;
    const TCaretFont font = CaretFont();
    const int32_t height = FontPixelHeight(font.spec);
    const QRgb colour = ColorWordToPixel(font.colour);
    // Only the part inside the canvas is drawn; the cursor may stand anywhere.
    if (c.X >= 0 && c.X < canvas.width()) {
        const int64_t top = std::max<int64_t>(c.Y, 0);
        // Both ends are inclusive: Y -5 with height 16 paints rows 0 to 11.
        const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(c.Y) + height, canvas.height() - 1);
        for (int64_t y = top; y <= bottom; ++y)
            canvas.setPixel(c.X, static_cast<int>(y), colour);
    }
    InvalidateInputCaret(height);
}

void BlinkInputCaret(TRaster &canvas)
{
    // Advancing first lets the drawing below use the new phase; the caret is redrawn on each call
    // in phase 1, flipped or not.
    AdvanceInputCaret(StepLoopState().RunClock);
    DrawInputCaret(canvas);
}

} // namespace tamrie
