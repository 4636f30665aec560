/*
 * Runs the drawing statements: it reads a shape's options and area from the tokens, draws on the
 * scene background and marks the changed part for refresh. ExecuteShapeCommand collects pen
 * options, corners and drawing mode, then calls DrawShape, which either draws straight on the
 * target or, for an unfilled shape in mode 6 other than a flood fill, draws on a scratch raster
 * and inverts that onto the target. DrawOnCanvas does the drawing in both cases. SkipShapeCommand
 * goes through the same function with effects off. ExecuteShowFileCommand prepares an area and
 * leaves the text to DrawFileText.
 */
#include "runtime/drawing_shapes.h"

#include <algorithm>
#include <cstdlib>

#include "core/document.h"
#include "core/icon_codes.h"
#include "interpreter/colour_arguments.h"
#include "interpreter/lookups.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/step_loop.h"
#include "interpreter/styled_text.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/file_system.h"
#include "platform/palette.h"
#include "runtime/coordinates.h"
#include "runtime/data_files.h"
#include "interpreter/output_argument.h"
#include "runtime/drawing_file_text.h"
#include "runtime/drawing_fonts.h"
#include "runtime/text_output.h"
#include "runtime/text_output_state.h"
#include "runtime/picture_files.h"
#include "runtime/picture_options.h"

namespace tamrie {

namespace {

// The scratch picture of an inverted shape is never made larger than this many pixels.
constexpr int64_t MaxScratchPixels = int64_t{1} << 26;

bool IsColourStart(TIconCode code) { return IsTextColourCode(code) || IsBackColourCode(code); }

// The options after the shape icon; with effects off they are only passed over.
TShapeOptions ReadShapePenOptions(bool effects)
{
    TShapeOptions o;
    o.mode = std::clamp(StepLoopState().XorModeValue, 0, 15);
    o.colour = PaletteColourBase + 15;
    int32_t n = -1;
    if (ReadIntArgument(0, n))
        o.width = n;
    bool modeDone = false, fillDone = false, colourDone = false;
    for (;;) {
        FetchToken();
        const TIconCode code = TokenState().TokenCode;
        if (code == CmdXor && !modeDone) {
            modeDone = true;
            NextToken();
            int32_t mode = 6;
            ReadOptionalIntArg(0, mode, 6);
            // A number outside 0..15 turns into 6, the inverting mode, instead of being clamped:
            // 20 gives 6, not 15.
            o.mode = mode >= 0 && mode <= 15 ? mode : 6;
        } else if (code == ShapeFill && !fillDone) {
            fillDone = true;
            NextToken();
            int32_t on = 1;
            ReadOptionalIntArg(0, on, 1);
            o.fill = on != 0;
        } else if (IsColourStart(code) && !colourDone) {
            colourDone = true;
            if (effects)
                ReadColourArgument(o.colour, o.colour, 0);
            else
                SkipColourArgument();
        } else {
            break;
        }
    }
    return o;
}

// A QRect built from two points includes both: corners (10, 5) and (4, 9) give left 4, right 10
// and a width of 7.
QRect OrderedInclusive(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

void DrawOnCanvas(TCanvas &canvas, int32_t shape, const TShapeOptions &o, int32_t x1, int32_t y1, int32_t x2,
                  int32_t y2, TColorWord fillColour)
{
    const QRgb colour = NearestPalettePixel(ColorWordToPixel(o.colour));
    // A width below zero is used without its sign, so the -1 of an unwritten width draws a pen of
    // 1; 0 also becomes 1. INT32_MIN has no positive counterpart and becomes INT32_MAX.
    const int32_t penWidth = o.width < 0 ? (o.width == INT32_MIN ? INT32_MAX : -o.width) : o.width;
    canvas.setStandardPalette(true);
    canvas.setPen(TPen{colour, penWidth == 0 ? 1 : penWidth, TPenStyle::Solid});
    canvas.setBrush(o.fill ? TBrush::solid(colour) : TBrush::null());
    canvas.setRop2(DrawModeRop2[static_cast<size_t>(std::clamp(o.mode, 0, 15))]);
    // Rectangles and ellipses leave out their right and bottom edge: the far corner gets +1.
    const int32_t left = std::min(x1, x2), top = std::min(y1, y2);
    const int32_t right = std::max(x1, x2) + 1, bottom = std::max(y1, y2) + 1;
    switch (shape) {
    case RectSprayShape:
        // For sprays the number is a count, and a negative one, as when none was written, stands
        // for 100.
        SprayRectPixels(canvas.target(), x1, y1, x2, y2, o.width < 0 ? 100 : o.width, colour);
        break;
    case SprayShape:
        SprayPixels(canvas.target(), QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
                    o.width < 0 ? 100 : o.width, colour);
        break;
    case EllipseShape:
        if (o.fill && penWidth <= 1 && o.mode != 5) {
            canvas.setPenStyle(TPenStyle::Clear);
            // Without an outline the box grows by one more pixel: an area from 10 to 20 is passed
            // as 10 to 22 here and as 10 to 21 below.
            canvas.ellipse(left, top, right + 1, bottom + 1);
        } else {
            canvas.ellipse(left, top, right, bottom);
        }
        break;
    case RectangleShape:
        canvas.rectangle(left, top, right, bottom);
        break;
    case LineShape:
        canvas.moveTo(x1, y1);
        canvas.lineTo(x2, y2);
        canvas.setPixel(x2, y2, PixelToColorWord(colour));
        break;
    case DotShape:
        if (penWidth < 2) {
            canvas.setPixel(x1, y1, PixelToColorWord(colour));
        } else {
            const TBrush saved = canvas.brush();
            canvas.setPenWidth(1);
            canvas.setBrush(TBrush::solid(colour));
            // The box is centred on the point: width 5 at x 10 runs from 8 up to but not including
            // 13. The pen goes down to 1 first so that the outline does not widen the dot by its
            // full width.
            const int32_t l = x1 - penWidth / 2, t = y1 - penWidth / 2;
            canvas.ellipse(l, t, l + penWidth, t + penWidth);
            canvas.setBrush(saved);
        }
        break;
    case FillShape: {
        // The brush set above is empty unless the fill option was given, and a flood fill needs
        // the colour in either case.
        canvas.setBrush(TBrush::solid(colour));
        if (!IsNoColorWord(fillColour)) {
            // The scene holds palette colours only, so the colour is the nearest of them.
            const TColorWord nearest = PixelToColorWord(NearestPalettePixel(ColorWordToPixel(fillColour)));
            canvas.floodFill(x1, y1, nearest, o.fill ? TFloodKind::Surface : TFloodKind::Border);
        } else if (o.fill) {
            // The region of the colour under the point.
            const TColorWord under = canvas.getPixel(x1, y1);
            if (under != kInvalidColorWord)
                canvas.floodFill(x1, y1, under, TFloodKind::Surface);
        } else {
            // A border of the colour under the point would stop the fill where it starts, so
            // the border is the fill's own colour: the fill goes up to what was drawn in it.
            canvas.floodFill(x1, y1, PixelToColorWord(colour), TFloodKind::Border);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

int32_t NearestBankColor(int32_t rgb)
{
    const int r = rgb & 255, g = (rgb >> 8) & 255, b = (rgb >> 16) & 255;
    int best = 0;
    int bestSum = INT32_MAX;
    for (int i = 0; i < kStandardColorCount; ++i) {
        const TPaletteEntry &e = StandardColors[static_cast<size_t>(i)];
        const int sum = std::abs(r - e.red) + std::abs(g - e.green) + std::abs(b - e.blue);
        if (sum < bestSum) {
            bestSum = sum;
            best = i;
        }
    }
    return best;
}

void DrawShape(TRaster &target, int32_t shape, const TShapeOptions &options, int32_t x1, int32_t y1, int32_t x2,
               int32_t y2, TColorWord fillColour)
{
    if (options.mode != 6 || options.fill || shape == FillShape) {
        TCanvas canvas(target);
        DrawOnCanvas(canvas, shape, options, x1, y1, x2, y2, fillColour);
        return;
    }
    // Inverted drawing: the shape on black, inverted onto the picture, so drawing it twice
    // gives the picture back.
    const int64_t pen = options.width < 0 ? (options.width == INT32_MIN ? INT64_C(2147483648) : -int64_t{options.width})
                                          : options.width;
    const QRect r = shape == DotShape ? QRect(x1, y1, 1, 1) : OrderedInclusive(x1, y1, x2, y2);
    // The scratch leaves a pen's width on each side plus one spare pixel. A line from (10, 10) to
    // (20, 10) with width 3 gets 11 + 1 + 6 = 18 by 1 + 1 + 6 = 8 pixels, and its origin (ox, oy)
    // is (7, 7). The sums are 64-bit because twice a large pen does not fit in an int32.
    const int64_t w = int64_t{r.width()} + 1 + 2 * pen;
    const int64_t h = int64_t{r.height()} + 1 + 2 * pen;
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX || w * h > MaxScratchPixels) {
        EvaluationErrors().ProgramErrorCode = 17;
        throw ESyntaxError(TUiText{CodedErrorText});
    }
    TRaster scratch(static_cast<int>(w), static_cast<int>(h), PalettePixel(0));
    const int32_t ox = static_cast<int32_t>(r.left() - pen), oy = static_cast<int32_t>(r.top() - pen);
    TShapeOptions copy = options;
    // Copying on the scratch keeps the shape's own colour there; the inversion happens once, in
    // the SRCINVERT blit, where black pixels change nothing.
    copy.mode = 5;
    TCanvas canvas(scratch);
    DrawOnCanvas(canvas, shape, copy, x1 - ox, y1 - oy, x2 - ox, y2 - oy, fillColour);
    BitBlt(target, ox, oy, scratch.width(), scratch.height(), scratch, 0, 0, SRCINVERT);
}

void ExecuteShapeCommand(int32_t shape)
{
    const bool effects = Effects();
    // The word after a spray has to be taken before the options: a rectangle turns the shape into
    // RectSprayShape, an ellipse is just passed over.
    if (shape == SprayShape) {
        FetchToken();
        if (TokenState().TokenCode == ShapeRectangle) {
            shape = RectSprayShape;
            NextToken();
        } else if (TokenState().TokenCode == ShapeEllipse) {
            NextToken();
        }
    }
    const TShapeOptions options = ReadShapePenOptions(effects);
    int32_t ax = 0, ay = 0;
    GetCellAheadPosition(ax, ay);
    int32_t x1 = ax, y1 = ay, x2 = ax + 38, y2 = ay + 28;
    const int given = ReadAreaArgsInt(0, x1, y1, x2, y2, ax, ay, ax + 38, ay + 28);
    // With at most two values given, the area is one cell of 39 by 29 pixels from the first
    // corner: 100, 50 gives 138, 78 as the far corner.
    if (given <= 2) {
        x2 = x1 + 38;
        y2 = y1 + 28;
    }
    if (!effects) {
        SkipDrawModeOptions();
        return;
    }
    TShapeOptions o = options;
    {
        bool transparent = false;
        QPoint point;
        ReadDrawModeOptions(-1, o.mode, transparent, point);
        o.mode = std::clamp(o.mode, 0, 15);
    }

    // A fill's number is a palette index or, past the palette, a colour word of its own.
    TColorWord fillColour = kInvalidColorWord;
    // Once moved to fillColour, the number must not remain as a pen width, hence the 1. An
    // unwritten number stays -1 and leaves fillColour invalid, which lets the fill option decide.
    if (shape == FillShape && o.width >= 0) {
        fillColour = o.width < kPaletteEntryCount ? PaletteIndexWord(o.width) : o.width;
        o.width = 1;
    }
    DrawShape(RunSceneState().SceneBackground, shape, o, x1, y1, x2, y2, fillColour);

    // How far a flood fill spreads is not known here, so the whole scene is marked.
    if (shape == FillShape) {
        AddDirtyRect(0, 0, SceneWidth, SceneHeight);
    } else {
        const QRect r = shape == DotShape ? QRect(x1, y1, 1, 1) : OrderedInclusive(x1, y1, x2, y2);
        int64_t margin = o.width < 0 ? 1 : o.width;
        // A spray's number is a count and not a width, so the margin comes from the area's height
        // instead.
        if (shape == SprayShape || shape == RectSprayShape)
            margin = r.height();
        margin = std::min<int64_t>(margin, SceneWidth + SceneHeight);
        const int32_t m = static_cast<int32_t>(margin);
        AddDirtyRect(r.left() - m, r.top() - m, r.right() + 1 + m, r.bottom() + 1 + m);
    }
    FlushScene();
    DelayNextStep();
}

void SkipShapeCommand()
{
    TEffectsOff scan;
    // RunPos is on the word after the shape's icon.
    const int32_t at = RunPos() - 1;
    const TProgramBuffer &program = ProgramBuffer();
    // The low 24 bits hold the icon code, and its remainder by 1000 is the shape number; it
    // matters even when skipping, because a spray may have a second icon to pass. An index outside
    // the program gives 0.
    const int32_t shape = at >= 0 && at < program.count ? (program[at] & 0xFFFFFF) % 1000 : 0;
    ExecuteShapeCommand(shape);
}

void ExecuteShowFileCommand(int32_t n)
{
    if (n < 0) {
        if (Effects())
            DeleteFileOfNumber(-n);
        return;
    }
    int32_t x1 = 0, y1 = 0, x2 = SceneWidth, y2 = SceneHeight;
    const int count = ReadAreaArgsInt(0, x1, y1, x2, y2, 0, 0, SceneWidth, SceneHeight);
    if (!Effects())
        return;
    TTextOutputState &st = TextOutputState();
    TOutputStyle style;
    TakeOutputDefaults(style);
    st.OutputTransparency = st.DefaultTransparency;
    // Cleared so that a -103 found later comes from this statement.
    EvaluationErrors().TrappedErrorNumber = 0;
    CheckFileNumber(n);
    style.kind = FileFormatOfNumber(n).length() == 1 ? 4 : 0;
    const int32_t left = std::min(x1, x2), right = std::max(x1, x2);
    const int32_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    TRaster &scene = RunSceneState().SceneBackground;
    if (st.OutputTransparency == -1) {
        TCanvas canvas(scene);
        canvas.setBrush(TBrush::solid(NearestPalettePixel(ColorWordToPixel(style.background))));
        canvas.fillRect(QRect(left, top, right - left, bottom - top));
        AddDirtyRect(left, top, right, bottom);
    }
    int32_t y = top;
    // Text is clipped to the area when more than two values were given; otherwise lines may run on
    // past right.
    DrawFileText(scene, n, left, top, right, bottom, count > 2, style, -1, y);
    DelayNextStep();
}

} // namespace tamrie
