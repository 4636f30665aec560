/*
 * Copies pictures between the live scene, scene files, bank files, picture files, the window's
 * border images and the printer; it also loads banks and opens the picture editor. ReadPictureSide
 * turns the tokens of one side into a TPictureSpec, ExecuteScreenCommand settles which side is
 * target and which is source, and PictureTransfer picks CopySceneCells, which moves item codes, or
 * CopyScenePixels, which moves colours. The copies share the run scene's record and background, so
 * a change of cells has to reach both. The Skip functions step over arguments without carrying the
 * statement out.
 */
#include "runtime/picture_commands.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/bank_slots.h"
#include "core/document.h"
#include "core/file_confirm.h"
#include "core/icon_codes.h"
#include "core/interfaces/paint_services.h"
#include "core/interfaces/run_host.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/scene_preview.h"
#include "core/ui_text.h"
#include "interpreter/lookups.h"
#include "interpreter/numbers.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/resource_cells.h"
#include "interpreter/statement_skip.h"
#include "interpreter/file_arguments.h"
#include "interpreter/run_start.h"
#include "interpreter/token_reader.h"
#include "interpreter/waits.h"
#include "language/evaluation_errors.h"
#include "core/token_state.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/palette.h"
#include "runtime/coordinates.h"
#include "runtime/event_queue.h"
#include "runtime/program_timers.h"
#include "runtime/picture_files.h"
#include "runtime/text_output.h"
#include "runtime/text_values.h"
#include "runtime/picture_options.h"
#include "runtime/media_video.h"

namespace tamrie {

namespace {

constexpr int32_t PictureRowsEnd = 2200;
// The texts of the picture editor's statement while it cannot open.


bool IsSideKeyword(TIconCode c) { return c == Screen || c == CmdPicture || c == BankPicture || c == BuildScene; }

[[noreturn]] void CannotAssignPictures() { RaiseCodedError(18); }

// A scene file of the program, by number: folder + base name + ".Snn".
ShortString ProgramNumberedFile(int32_t number, char letter, char highLetter)
{
    return Document().ProgramFolder + GetProgramBaseName() + NumberedFileExtension(number, letter, highLetter);
}

struct TCellArea {
    int c1 = 0, r1 = 0, c2 = SceneColumns - 1, r2 = SceneRows - 1;
};

TCellArea CellsOf(const TPictureSpec &side)
{
    TCellArea a;
    if (side.AreaCount == 0)
        return a;
    auto col = [](int32_t x) { return std::clamp(FloorDiv(x, SceneCellWidth), 0, SceneColumns - 1); };
    auto row = [](int32_t y) { return std::clamp(FloorDiv(y, SceneCellHeight), 0, SceneRows - 1); };
    // Pixels beyond the scene are clamped to the outermost cells, so the indexes fit the scene
    // record. The corners are not sorted, because CellOrder takes the copying direction from them.
    a.c1 = col(side.Area[0]);
    a.r1 = row(side.Area[1]);
    a.c2 = col(side.Area[2]);
    a.r2 = row(side.Area[3]);
    return a;
}

// The cells of an area in copy order: column by column from the first corner toward the
// second, row by row inside each column.
std::vector<std::pair<int, int>> CellOrder(const TCellArea &a)
{
    std::vector<std::pair<int, int>> cells;
    const int dc = a.c2 >= a.c1 ? 1 : -1;
    const int dr = a.r2 >= a.r1 ? 1 : -1;
    // Both ends belong to the area and the step may be -1, so the loops stop by comparing after
    // the cell is stored. Corners (2,0) and (1,1) give (2,0), (2,1), (1,0), (1,1).
    for (int c = a.c1;; c += dc) {
        for (int r = a.r1;; r += dr) {
            cells.emplace_back(c, r);
            if (r == a.r2)
                break;
        }
        if (c == a.c2)
            break;
    }
    return cells;
}

// The side's area as a pixel rectangle (right and bottom exclusive).
QRect AreaRect(const TPictureSpec &side)
{
    TEdges e{side.Area[0], side.Area[1], side.Area[2], side.Area[3]};
    NormalizeRect(e);
    ExtendRectEnd(e);
    return QRect(e.left, e.top, e.right - e.left, e.bottom - e.top);
}

int ScaleTypeFor(const TPictureSpec &target, bool scaled)
{
    // One given far corner fixes one measure, and the type says from which the other follows. With
    // both or neither given the picture is stretched to the rectangle.
    if (!scaled)
        return ScaleNone;
    if (target.RightGiven && !target.BottomGiven)
        return ScaleByWidth;
    if (target.BottomGiven && !target.RightGiven)
        return ScaleByHeight;
    return ScaleStretch;
}

// The border image of the run window a side names (6666 top, 6667 bottom, 6668 left, 6669
// right); null without a window.
TRaster *BorderOf(const TPictureSpec &side) { return RunHost().BorderImage(side.Number - BorderTopSide); }

// The source side as a picture of its own: the area of the live scene or of a border image, or
// the file's picture cut to the area.
void LoadSidePicture(const TPictureSpec &side, TRaster &out)
{
    if (SideKindOf(side) == TSideKind::Border) {
        const TRaster *border = BorderOf(side);
        if (!border) {
            out = TRaster();
            return;
        }
        // Area holds the scene's last pixel where a far corner was not given, so the border's own
        // size has to take its place here.
        TEdges e{side.Area[0], side.Area[1], side.RightGiven ? side.Area[2] : border->width() - 1,
                 side.BottomGiven ? side.Area[3] : border->height() - 1};
        NormalizeRect(e);
        ExtendRectEnd(e);
        const QRect r = QRect(e.left, e.top, e.right - e.left, e.bottom - e.top)
                            .intersected(QRect(0, 0, border->width(), border->height()));
        out.resize(std::max(0, r.width()), std::max(0, r.height()), PalettePixel(0));
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                out.setPixel(x, y, border->pixel(r.left() + x, r.top() + y));
        return;
    }
    if (SideKindOf(side) == TSideKind::LiveScene) {
        const QRect r = AreaRect(side).intersected(QRect(0, 0, SceneWidth, SceneHeight));
        out.resize(std::max(0, r.width()), std::max(0, r.height()), PalettePixel(0));
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                out.setPixel(x, y, RunSceneState().SceneBackground.pixel(r.left() + x, r.top() + y));
        return;
    }
    TPictureDraw how;
    // Side numbers count rows from 1: PictureRowSideBase + 3 gives Row 3. Row 0 stands for a
    // picture that was not named by a table row, as with a text name.
    how.Row = side.Number > PictureRowSideBase && side.Number <= PictureRowsEnd && !side.NameFromText
                  ? side.Number - PictureRowSideBase
                  : 0;
    how.PartGiven = side.AreaCount > 0;
    for (int i = 0; i < 4; ++i)
        how.Part[i] = side.Area[static_cast<size_t>(i)];
    if (!side.RightGiven)
        how.Part[2] = RectUnset;
    if (!side.BottomGiven)
        how.Part[3] = RectUnset;
    // Drawn onto a canvas as large as any picture may be, then cut to what was drawn.
    TRaster canvas(SceneWidth, SceneHeight, PalettePixel(0));
    TLoadedPicture probe;
    if (FileKindOfName(side.Name) == TSideKind::PictureFile &&
        LoadPictureFile(side.Name, probe) == TPictureLoadResult::Ok)
        canvas.resize(probe.Picture.width(), probe.Picture.height(), PalettePixel(0));
    // The drawing goes onto a scratch canvas, so the scene's dirty rectangle is put back
    // afterwards; whatever the drawing adds to it does not concern the scene.
    const TDirtyRect dirty = RunSceneState().DirtyRect;
    DrawPictureFile(canvas, side.Name, how);
    RunSceneState().DirtyRect = dirty;
    int w = canvas.width(), h = canvas.height();
    if (how.PartGiven) {
        TEdges e{side.Area[0], side.Area[1], side.RightGiven ? side.Area[2] : w - 1,
                 side.BottomGiven ? side.Area[3] : h - 1};
        ExtendRectEnd(e);
        // The kept pixels start at the canvas's top left corner, so just the size of the part is
        // needed: x from 10 to 49 keeps a width of 40. A part reaching past the picture is held to
        // the canvas size.
        w = std::clamp(e.right - std::max(0, e.left), 0, canvas.width());
        h = std::clamp(e.bottom - std::max(0, e.top), 0, canvas.height());
    }
    out.resize(w, h, PalettePixel(0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.setPixel(x, y, canvas.pixel(x, y));
}

void DeleteColonSource(const TPictureSpec &source, bool noAsk)
{
    // Colon marks a source file that is to be deleted once it has been used. noAsk leaves out the
    // question, not the check that the file exists.
    if (!source.Colon || !FileExistsShort(source.Name))
        return;
    if (noAsk || ConfirmFileOperation(source.Name, foDelete))
        DeleteFile(ToQString(source.Name));
}

// Reads the side after its keyword in scan mode.
void SkipPictureSide()
{
    FetchToken();
    if (IsSideKeyword(CurrentTokenCode()))
        NextToken();
    if (CurrentTokenCode() == MinusOp || CurrentTokenCode() == UnaryMinus)
        NextToken();
    if (CurrentTokenClass() == TokenText) {
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        FetchToken();
    } else if (IsValueStart(false)) {
        SkipIntegerExpression(0);
        FetchToken();
    }
    if (CurrentTokenCode() == AnyObject)
        NextToken();
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ReadAreaArgsInt(0, x1, y1, x2, y2, 0, 0, 0, 0);
    SkipDrawModeOptions();
}

} // namespace

void NameSideByNumber(TPictureSpec &side)
{
    // The ranges are told apart by their bases: 0..99 is a numbered scene file, the other groups
    // are bank files, the printer, rows of the picture column and the four borders. A number
    // outside them leaves IsFile 0 and no name. The caller must have added the base already, as
    // ReadPictureSide does.
    const int32_t n = side.Number;
    side.IsFile = 1;
    if (n >= 0 && n <= 99) {
        side.Name = ProgramNumberedFile(n, 'S', 'S');
    } else if (n >= BankSideBase && n < BankSideBase + FileBankCount) {
        side.Name = ProgramNumberedFile(n - BankSideBase, 'B', 'C');
    } else if (n == PrinterSide) {
        side.Name = ShortString("   ");
        side.New = 1;
    } else if (n > PictureRowSideBase && n <= PictureRowsEnd) {
        const ShortString cell = CellText(Document().ResourceTable, ColumnPictures, n - PictureRowSideBase - 1);
        bool transparent = false;
        ShortString path;
        ResolveCellFileName(cell.empty() ? nullptr : &cell, transparent, path);
        side.Name = path;
        if (transparent)
            side.Transparency = TransparencyModeOf(true);
    } else if (n >= BorderTopSide && n <= BorderRightSide) {
        side.Name = ShortString(" ");
    } else {
        side.IsFile = 0;
        side.Name.clear();
    }
}

void ReadPictureSide(TIconCode keyword, TPictureSpec &side)
{
    side.Keyword = keyword;
    FetchToken();
    // When Screen is followed by a second side keyword, that one decides what the side is, and New
    // records that the target is to start out cleared instead of being drawn over.
    if (keyword == Screen && IsSideKeyword(CurrentTokenCode())) {
        side.Keyword = CurrentTokenCode();
        side.New = 1;
        NextToken();
    }
    int32_t defaultTransparency = -1;
    // The minus is taken off here and becomes transparency -2, so the number read next is without
    // this sign. Number gets negative only when the value read after it is itself negative, and
    // then the default goes back to -1.
    if (CurrentTokenCode() == MinusOp || CurrentTokenCode() == UnaryMinus) {
        defaultTransparency = -2;
        NextToken();
    }
    if (side.Keyword == CmdPicture && CurrentTokenClass() == TokenText) {
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        FetchToken();
        bool colon = false;
        ShortString name;
        SplitColonPrefix(StringValueToShort(text), colon, name);
        ShortString expanded;
        StripQuotes(ExpandPathArgument(name, true), expanded);
        side.Colon = colon;
        side.NameFromText = 1;
        side.IsFile = 1;
        side.Name = expanded;
    } else {
        int32_t n = 1;
        bool given = false;
        if (IsValueStart(false))
            given = ReadIntArgument(0, n);
        FetchToken();
        if (!given)
            n = 1;
        if (n < 0)
            defaultTransparency = -1;
        // Numbers are moved to the range of their kind: 3 after CmdPicture becomes
        // PictureRowSideBase + 3 and after BankPicture BankSideBase + 3. After another keyword it
        // stays 3, which names a scene file. A negative number is not moved.
        if (n >= 0 && side.Keyword == CmdPicture)
            n += PictureRowSideBase;
        else if (n >= 0 && side.Keyword == BankPicture)
            n += BankSideBase;
        side.Number = n;
        // A scene keyword without a number stands for the live scene itself.
        if (n >= 0 && (given || side.Keyword == CmdPicture || side.Keyword == BankPicture))
            NameSideByNumber(side);
    }
    // A transparency that NameSideByNumber took from the table cell wins over the minus sign; the
    // default just replaces -1.
    side.Transparency = side.Transparency == -1 ? defaultTransparency : side.Transparency;
    if (CurrentTokenCode() == AnyObject) {
        NextToken();
        if (CurrentTokenClass() == TokenPosition || CurrentTokenCode() == Area)
            side.Cells = 1;
    }
    int32_t x1 = 0, y1 = 0, x2 = RectUnset, y2 = RectUnset;
    // AreaInCells is shared state that reading an area may set, so it is cleared first; a value
    // left by an earlier area would stretch this one to cell corners.
    CoordinateState().AreaInCells = 0;
    const int count = ReadAreaArgsInt(0, x1, y1, x2, y2, 0, 0, RectUnset, RectUnset);
    FetchToken();
    if (count > 0 && CoordinateState().AreaInCells)
        ExtendRectToCellCorners(x1, y1, x2, y2);
    side.AreaCount = count;
    side.RightGiven = x2 != RectUnset;
    side.BottomGiven = y2 != RectUnset;
    // Area is complete after this line, with the last scene pixel for a missing far corner.
    // RightGiven and BottomGiven keep the difference, which later steps need to use a picture's
    // own size instead.
    side.Area = {x1, y1, side.RightGiven ? x2 : SceneWidth - 1, side.BottomGiven ? y2 : SceneHeight - 1};
    bool transparent = false;
    side.DrawMode = DrawModeDefault;
    side.Transparency = ReadDrawModeOptions(side.Transparency, side.DrawMode, transparent, side.TransparencyPoint);
}

void ExecuteScreenCommand(TIconCode code)
{
    TPictureSpec target;
    TPictureSpec source;
    ReadPictureSide(code, target);
    bool scaled = false;
    bool noAsk = false;
    if (!AcceptToken(AssignOp)) {
        // With no assignment the side just read is the source and the target is the live scene.
        // New moves over with it, because it is the target that gets cleared. The printer is
        // refused, as a picture cannot be read from it.
        source = target;
        target = TPictureSpec{};
        target.Keyword = Screen;
        target.New = source.New;
        source.New = 0;
        if (SideKindOf(source) == TSideKind::Printer)
            CannotAssignPictures();
    } else {
        scaled = AcceptToken(CmdLess);
        noAsk = AcceptToken(CmdEqual);
        FetchToken();
        if (IsSideKeyword(CurrentTokenCode())) {
            const TIconCode keyword = CurrentTokenCode();
            NextToken();
            ReadPictureSide(keyword, source);
        } else if (CurrentTokenCode() == AVIFiles) {
            NextToken();
            // Built from two points, the QRect gives back the same far corner in right() and
            // bottom(), which is how ExecuteVideoCommand reads it. scaled becomes that function's
            // fitToArea.
            const QRect area(QPoint(target.Area[0], target.Area[1]), QPoint(target.Area[2], target.Area[3]));
            ExecuteVideoCommand(target.AreaCount > 0, target.AreaCount, area, scaled);
            return;
        } else {
            // A text written onto the target, from its corner.
            TOutputCursor &cursor = RunState().OutputCursor;
            cursor.X = target.New ? 0 : target.Area[0];
            cursor.Y = target.New ? 0 : target.Area[1];
            if (target.New && SideKindOf(target) == TSideKind::LiveScene && Effects())
                ClearScene();
            ExecuteOutTextCommand(&target, noAsk);
            return;
        }
    }
    // The arguments have been read in full by now, so leaving below with effects off still puts
    // the reading position behind the statement.
    AcceptToken(Freeze);
    if (!Effects())
        return;
    PictureTransfer(target, source, scaled, noAsk);
}

void PictureTransfer(TPictureSpec &target, TPictureSpec &source, bool scaled, bool noAsk)
{
    const TSideKind tk = SideKindOf(target);
    const TSideKind sk = SideKindOf(source);
    if (tk == TSideKind::NoName || sk == TSideKind::NoName)
        CannotAssignPictures();
    if (sk == TSideKind::Printer)
        CannotAssignPictures();
    // The frame's pictures hold pixels only.
    if (tk == TSideKind::Border || sk == TSideKind::Border) {
        CopyScenePixels(target, source, scaled, noAsk);
        return;
    }
    if (tk == TSideKind::LiveScene && sk == TSideKind::LiveScene) {
        if (source.Cells || target.Cells)
            CopySceneCells(target, source, noAsk);
        else
            CopyScenePixels(target, source, scaled, noAsk);
        return;
    }
    if (tk == TSideKind::BankFile && sk == TSideKind::PictureFile)
        CannotAssignPictures();
    // Cells can be copied as long as both sides work in item codes. An unscaled scene file goes
    // onto the live scene by cells, a scaled one by pixels. A scene file as target ends up in
    // CopyScenePixels when its source is a picture file, and is refused there with code 18.
    const bool pictureSide = tk == TSideKind::PictureFile || tk == TSideKind::Printer || sk == TSideKind::PictureFile;
    if (!scaled && !pictureSide && tk != TSideKind::BankFile)
        CopySceneCells(target, source, noAsk);
    else
        CopyScenePixels(target, source, scaled, noAsk);
}

void CopySceneCells(TPictureSpec &target, TPictureSpec &source, bool noAsk)
{
    const TCellArea targetArea = CellsOf(target);
    const std::vector<std::pair<int, int>> targetCells = CellOrder(targetArea);
    const TSideKind sk = SideKindOf(source);
    const TSideKind tk = SideKindOf(target);

    // The source grid.
    TSceneRecord grid;
    bool emptying = false;
    if (source.Number < 0 && sk == TSideKind::LiveScene) {
        emptying = true;
    } else if (sk == TSideKind::SceneFile) {
        if (ReadSceneFile(source.Name.view(), grid) != TSceneFileResult::Ok)
            throw ESceneFileError(source.Name.view(), source.Number * 1000);
    } else if (sk == TSideKind::BankFile) {
        const int32_t bank = source.Number - BankSideBase;
        if (!IsValidBank(ProgramTable, bank) || !EnsureBankLoaded(ProgramTable, bank))
            CannotAssignPictures();
        // A bank is laid out as a scene of its items, 15 to a row, with item numbers from 1: bank
        // 2, column 3, row 1 gives 2000 + 3 + 15 + 1 = 2019.
        for (int c = 0; c < SceneColumns; ++c)
            for (int r = 0; r < SceneRows; ++r)
                grid.cell(c, r) = bank * 1000 + c + r * 15 + 1;
    } else {
        // This is a copy, so a scene copied onto itself is read from its old cells even where the
        // areas overlap or ClearScene runs before the loop.
        grid = RunSceneRecord();
    }
    const std::vector<std::pair<int, int>> sourceCells = CellOrder(CellsOf(source));

    if (emptying) {
        for (const auto &[c, r] : targetCells) {
            if (tk == TSideKind::LiveScene) {
                RunSceneRecord().cell(c, r) = EmptySceneCell;
                DrawSceneCell(EmptySceneCell, c, r);
            }
        }
        RunState().OutputCursor.X = targetArea.c1 * SceneCellWidth;
        RunState().OutputCursor.Y = targetArea.r1 * SceneCellHeight;
        if (tk != TSideKind::SceneFile)
            return;
    }

    // Cells are paired by their place in the two lists, and the shorter list ends the copy. A 2 by
    // 2 target, given from its top left corner, with a source of 3 cells gets 3 cells, the third
    // at the top of its second column.
    const size_t pairs = std::min(targetCells.size(), sourceCells.size());
    if (tk == TSideKind::SceneFile) {
        TSceneRecord record;
        const bool exists = FileExistsShort(target.Name);
        // An existing file is read first so that its cells outside the area survive the rewrite.
        // With New, or without a file, the record starts from its default contents.
        if (exists && !target.New) {
            if (ReadSceneFile(target.Name.view(), record) != TSceneFileResult::Ok)
                throw ESceneFileError(target.Name.view(), target.Number * 1000);
        }
        for (size_t i = 0; i < pairs && !emptying; ++i)
            record.cell(targetCells[i].first, targetCells[i].second) =
                grid.cell(sourceCells[i].first, sourceCells[i].second);
        if (emptying)
            for (const auto &[c, r] : targetCells)
                record.cell(c, r) = EmptySceneCell;
        if (exists && !noAsk && !ConfirmFileOperation(target.Name, foOverwrite))
            return;
        if (WriteSceneFile(target.Name.view(), record) != TSceneFileResult::Ok)
            throw ESceneFileError(target.Name.view(), target.Number * 1000);
        // The cached scene of this number has to match what was just written, or a later use of
        // the cache would bring back the old scene. A target named by text has no number to store
        // it under.
        if (!target.NameFromText && target.Number >= 0 && target.Number < SceneCacheSize) {
            TSceneCache &cache = SceneState().SceneCache;
            cache.entries[static_cast<size_t>(target.Number)] = record;
            cache.present[static_cast<size_t>(target.Number)] = 1;
        }
        return;
    }

    // The live scene.
    if (target.New)
        ClearScene();
    TSceneRecord &scene = RunSceneRecord();
    for (size_t i = 0; i < pairs; ++i) {
        const auto [tc, tr] = targetCells[i];
        const TIconCode code = grid.cell(sourceCells[i].first, sourceCells[i].second);
        // The record takes the code in each case; just the drawing differs. A transparent source
        // draws its items over what is there, and its empty cells are drawn only when the target
        // was not cleared, since a cleared scene is empty there already.
        scene.cell(tc, tr) = code;
        if (source.Transparency == -1 || code == EmptySceneCell) {
            if (source.Transparency == -1 || !target.New)
                DrawSceneCell(code, tc, tr);
        } else {
            DrawItemAt(code, tc, 0, 0, source.DrawMode, source.Transparency, false, tr);
        }
    }
}

void CopyScenePixels(TPictureSpec &target, TPictureSpec &source, bool scaled, bool noAsk)
{
    const TSideKind tk = SideKindOf(target);
    const TSideKind sk = SideKindOf(source);
    const int type = ScaleTypeFor(target, scaled);
    TRaster &scene = RunSceneState().SceneBackground;

    if (tk == TSideKind::Border) {
        TRaster *border = BorderOf(target);
        if (!border)
            return;
        // The source is copied into a picture of its own before the border is filled, so copying a
        // border onto itself with New still finds its pixels.
        TRaster picture;
        LoadSidePicture(source, picture);
        if (target.New)
            border->fill(PalettePixel(0));
        const int x = target.Area[0];
        const int y = target.Area[1];
        const int w = target.RightGiven ? target.Area[2] - x + 1 : picture.width();
        const int h = target.BottomGiven ? target.Area[3] - y + 1 : picture.height();
        if (w > 0 && h > 0)
            DrawPictureScaled(*border, picture, x, y, w, h, QRect(0, 0, picture.width(), picture.height()),
                              source.Transparency, source.TransparencyPoint, type, source.DrawMode);
        RunHost().BorderImageChanged(target.Number - BorderTopSide);
        return;
    }

    if (tk == TSideKind::LiveScene) {
        const QRect dest = AreaRect(target);
        if (sk == TSideKind::Border) {
            TRaster picture;
            LoadSidePicture(source, picture);
            if (target.New)
                ClearScene();
            DrawPictureScaled(scene, picture, dest.left(), dest.top(), dest.width(), dest.height(),
                              QRect(0, 0, picture.width(), picture.height()), source.Transparency,
                              source.TransparencyPoint, type, source.DrawMode);
            return;
        }
        if (sk != TSideKind::LiveScene) {
            if (target.New)
                ClearScene();
            TPictureDraw how;
            how.At = dest.topLeft();
            how.Size = dest.size();
            how.Type = type;
            how.PartGiven = source.AreaCount > 0;
            for (int i = 0; i < 4; ++i)
                how.Part[i] = source.Area[static_cast<size_t>(i)];
            if (!source.RightGiven)
                how.Part[2] = RectUnset;
            if (!source.BottomGiven)
                how.Part[3] = RectUnset;
            how.Row = !source.NameFromText && source.Number > PictureRowSideBase && source.Number <= PictureRowsEnd
                          ? source.Number - PictureRowSideBase
                          : 0;
            how.Transparency = source.Transparency;
            how.TransparencyPoint = source.TransparencyPoint;
            how.DrawMode = source.DrawMode;
            how.BankMask = sk == TSideKind::BankFile && source.Transparency == TransparencyOwnColour;
            DrawPictureFile(scene, source.Name, how);
            // The file may go only after DrawPictureFile has used it; the other order would leave
            // nothing to draw.
            DeleteColonSource(source, noAsk);
            return;
        }
        // From the live scene onto itself. A negative source number fills its area black,
        // and a plain "Screen" without an area clears the scene.
        if (source.Number < 0 || (source.AreaCount == 0 && target.AreaCount == 0 && !source.Cells &&
                                  source.Keyword == Screen && source.Transparency == -1)) {
            if (source.AreaCount == 0) {
                ClearScene();
            } else {
                const QRect r = AreaRect(source);
                // right() and bottom() of a QRect are the last pixels inside, so the loops use <=
                // and the dirty rectangle's exclusive end gets + 1.
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x)
                        scene.setPixel(x, y, PalettePixel(0));
                AddDirtyRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
            }
            return;
        }
        // Source and target are the same raster, so the pixels come from a copy; otherwise
        // ClearScene or overlapping areas would destroy them before they are read.
        const TRaster scratch = scene;
        if (target.New)
            ClearScene();
        DrawPictureScaled(scene, scratch, dest.left(), dest.top(), dest.width(), dest.height(), AreaRect(source),
                          source.Transparency, source.TransparencyPoint, type, source.DrawMode);
        return;
    }

    if (tk == TSideKind::SceneFile)
        CannotAssignPictures();

    // Into a file or onto the printer.
    TRaster picture;
    LoadSidePicture(source, picture);
    const QRect sourceRect(0, 0, picture.width(), picture.height());
    const bool targetGiven = target.AreaCount > 0;
    if (target.Area[0] < 0 || target.Area[1] < 0 || (target.RightGiven && target.Area[2] < 0) ||
        (target.BottomGiven && target.Area[3] < 0))
        CannotAssignPictures();

    if (tk == TSideKind::BankFile && !scaled && sk == TSideKind::LiveScene) {
        const QRect r = AreaRect(source);
        SaveIntoBankFile(scene, r.intersected(QRect(0, 0, SceneWidth, SceneHeight)), noAsk, target.Name);
        return;
    }

    // The size of the new picture: the target's area; with one far corner the other follows
    // the source's shape; without either the source's own size.
    int x = targetGiven ? target.Area[0] : 0;
    int y = targetGiven ? target.Area[1] : 0;
    int w = picture.width();
    int h = picture.height();
    if (target.RightGiven)
        w = target.Area[2] - x + 1;
    if (target.BottomGiven)
        h = target.Area[3] - y + 1;
    // With a 200 by 100 source and only the right edge given, for a width of 100, the height
    // becomes 100 * 100 / 200 = 50. The product is formed in 64 bits because two int factors could
    // overflow.
    if (target.RightGiven && !target.BottomGiven && picture.width() > 0)
        h = static_cast<int>(static_cast<int64_t>(picture.height()) * w / picture.width());
    if (target.BottomGiven && !target.RightGiven && picture.height() > 0)
        w = static_cast<int>(static_cast<int64_t>(picture.width()) * h / picture.height());
    if (w <= 0 || h <= 0 || static_cast<int64_t>(x) + w > MaxPictureSide || static_cast<int64_t>(y) + h > MaxPictureSide)
        CannotAssignPictures();

    TRaster canvas;
    // Without New an existing picture is the ground that the source is drawn on, so the rest of it
    // is kept. An icon, or a file that does not load, gives way to a fresh canvas.
    if (tk == TSideKind::PictureFile && !target.New && FileExistsShort(target.Name)) {
        TLoadedPicture old;
        if (LoadPictureFile(target.Name, old) == TPictureLoadResult::Ok && !old.IsIcon)
            canvas = std::move(old.Picture);
    }
    // The canvas grows but does not shrink: an old picture 100 wide with a new part at x 90, 50
    // wide, becomes 140 wide. The added pixels start as PalettePixel(0).
    const int width = std::max(canvas.width(), x + w);
    const int height = std::max(canvas.height(), y + h);
    if (canvas.width() != width || canvas.height() != height) {
        TRaster grown(width, height, PalettePixel(0));
        for (int yy = 0; yy < canvas.height(); ++yy)
            for (int xx = 0; xx < canvas.width(); ++xx)
                grown.setPixel(xx, yy, canvas.pixel(xx, yy));
        canvas = std::move(grown);
    }
    // w and h have their final proportions by now, so an unscaled copy is drawn with ScaleStretch
    // to fill that rectangle.
    DrawPictureScaled(canvas, picture, x, y, w, h, sourceRect, source.Transparency, source.TransparencyPoint,
                      scaled ? type : ScaleStretch, source.DrawMode);
    if (tk == TSideKind::Printer) {
        PrintPicture(canvas, true);
        return;
    }
    SaveSceneAreaToFile(canvas, QPoint(0, 0), QSize(canvas.width(), canvas.height()), noAsk, target.Name);
}

void SkipScreenCommand()
{
    SkipPictureSide();
    if (!AcceptToken(AssignOp))
        return;
    AcceptToken(CmdLess);
    AcceptToken(CmdEqual);
    FetchToken();
    if (IsSideKeyword(CurrentTokenCode())) {
        SkipPictureSide();
    } else if (CurrentTokenCode() == AVIFiles) {
        NextToken();
        SkipVideoCommand();
    } else {
        SkipTextOutputArguments();
        SkipDrawModeOptions();
    }
    AcceptToken(Freeze);
}

namespace {

// A bank named by a number or an item icon (its bank); false when neither stands there.
bool ReadBankNumber(int32_t &bank)
{
    FetchToken();
    const TIconCode c = CurrentTokenCode();
    // Item codes are bank * 1000 + item, so 7012 names bank 7. A written number is passed on
    // unchecked; the caller has to bring it into range.
    if (CurrentTokenClass() == TokenItem && c >= 0 && c < CommandCodeBase) {
        bank = c / 1000;
        NextToken();
        return true;
    }
    if (!IsValueStart(false))
        return false;
    int32_t n = 0;
    if (!ReadIntArgument(0, n))
        return false;
    FetchToken();
    bank = n;
    return true;
}

} // namespace

void ExecuteLoadBanksCommand()
{
    // Banks are marked first and loaded after the whole list has been read, so one that is named
    // twice or lies in two intervals is asked for once, and nothing is loaded while effects are
    // off.
    std::array<bool, FileBankCount> marked{};
    bool any = false;
    if (AcceptToken(CmdInfinity)) {
        marked.fill(true);
        any = true;
    } else {
        for (;;) {
            int32_t first = 0;
            if (!ReadBankNumber(first))
                break;
            int32_t last = first;
            if (AcceptToken(CmdInterval)) {
                if (!ReadBankNumber(last))
                    last = FileBankCount - 1;
            }
            first = std::clamp<int32_t>(first, 0, FileBankCount - 1);
            last = std::clamp<int32_t>(last, 0, FileBankCount - 1);
            if (first > last)
                std::swap(first, last);
            for (int32_t b = first; b <= last; ++b)
                marked[static_cast<size_t>(b)] = true;
            any = true;
            if (!AcceptSeparator())
                break;
        }
    }
    if (!Effects())
        return;
    if (!any) {
        const TProgramBuffer &program = ProgramBuffer();
        for (int i = 0; i < program.count; ++i) {
            // With no bank named, the program is searched for item codes. The bits above the lower
            // 24 are masked off, and only numbers 1 to 150 within a thousand count: 7012 marks
            // bank 7, while 7000 and 7151 mark nothing.
            const TIconCode c = program.at(i) & 0xFFFFFF;
            if (c >= 0 && c < CommandCodeBase && c % 1000 >= 1 && c % 1000 <= 150)
                marked[static_cast<size_t>(c / 1000)] = true;
        }
    }
    for (int b = 0; b < FileBankCount; ++b)
        if (marked[static_cast<size_t>(b)])
            EnsureBankLoaded(ProgramTable, b);
}

void SkipLoadBanksCommand()
{
    // CmdEqual tells the bank-loading form from the other one, which takes an item and a position.
    // The loading form is skipped by its own Execute function with effects off, so both read the
    // list in the same way.
    if (AcceptToken(CmdEqual)) {
        TEffectsOff scan;
        ExecuteLoadBanksCommand();
        return;
    }
    FetchToken();
    if (CurrentTokenClass() == TokenItem)
        NextToken();
    MeasurePositionExpression();
    SkipDrawModeOptions();
}

void ExecutePaintObjectCommand()
{
    FlushScene();
    ShortString fileName;
    bool onFile = false;
    int32_t bank = 0, item = 0;
    if (CurrentTokenClass() == TokenText) {
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        FetchToken();
        StripQuotes(ExpandPathArgument(StringValueToShort(text), true), fileName);
        onFile = true;
    } else if (CurrentTokenCode() == AnyObject || CurrentTokenClass() == TokenItem) {
        const TIconCode code = ReadKeyOrItemArgument();
        bank = code / 1000;
        item = code % 1000;
        // Code 3025 is item 25 of bank 3. If either half is out of range, both are reset to 0
        // together.
        if (bank < 0 || bank >= FileBankCount || item < 1 || item > BankItemCount)
            bank = item = 0;
    } else {
        ReadOptionalIntArg(0, bank, 0);
        if (bank < 0 || bank >= FileBankCount)
            bank = 0;
    }
    if (!EvaluationErrors().EffectsEnabled)
        return;
    // Only a person can draw and close the editor.
    if (RunFlags().UnattendedMode)
        RaiseNeedsPerson();
    SetRunPaused(true);
    // The destructor ends the pause when the function is left, also by an exception from the
    // editor; a plain call at the end would leave the run paused then.
    struct TResume {
        ~TResume() { SetRunPaused(false); }
    } resume;
    if (onFile)
        PaintServices().OpenPictureEditorOnFile(fileName, false);
    else
        PaintServices().OpenPictureEditorOnBank(TPaintBankKind::Program, bank, item, false);
    RunHost().ReleaseMouseButtons();
}

} // namespace tamrie
