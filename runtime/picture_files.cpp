/*
 * Carries pixels between the scene's rasters and picture files, bank files and the printer.
 * Drawing a file goes through DrawPictureFile, which tries the name as a bank file, then as a
 * scene preview, then as a BMP or icon, cuts out the wanted part and draws it through a mask or
 * with a key colour. Saving starts in SaveSceneAreaToFile, which hands over to the bank writer or
 * the BMP writer. Both paths report file trouble through LoadFailed and SaveFailed, which can come
 * back to the caller. The loaded program banks, the palette and the scene's dirty area are shared
 * with the rest of the run.
 */
#include "runtime/picture_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cstring>

#include "core/bank_file.h"
#include "core/bank_slots.h"
#include "core/di_bitmap.h"
#include "core/fixed_trig.h"
#include "platform/clock.h"
#include "core/file_confirm.h"
#include "core/item_drawing.h"
#include "core/bmp_file.h"
#include "core/scene_preview.h"
#include "core/ui_text.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/error_trapping.h"
#include "interpreter/resource_cells.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/palette.h"
#include "platform/raster_ops.h"
#include "runtime/picture_options.h"
#include "runtime/program_timers.h"

namespace tamrie {

namespace {

constexpr int NobodyToPrintText = 4541;

// Writes the low byte first, as BMP fields need, over bytes that must already exist: the string is
// not grown here.
void Put16(std::string &b, size_t at, uint32_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
// Same byte order for four bytes: 40 put at 14 leaves 40, 0, 0, 0 in bytes 14 to 17.
void Put32(std::string &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The result keeps its dot, and only a to z are raised: "logo.ico" gives ".ICO". A dot before the
// last separator belongs to a folder, so "old.pics\logo" gives an empty string.
std::string UpperExtension(const ShortString &name)
{
    std::string text(name.view());
    const size_t dot = text.find_last_of('.');
    const size_t sep = text.find_last_of("\\/");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return {};
    std::string ext = text.substr(dot);
    for (char &c : ext)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return ext;
}

// Compares addresses, not contents: a copy of the background is an ordinary raster, and drawing on
// it marks nothing dirty.
bool IsSceneBackground(const TRaster &target) { return &target == &RunSceneState().SceneBackground; }

// The key colour word of a transparency mode for a source picture; -1 draws opaque.
int32_t KeyColourOf(const TRaster &source, int32_t transparency, QPoint tpoint)
{
    // The result is a colour word of 0 or more, or -1 for no key. A mode of 0 or more is itself
    // the key colour.
    switch (transparency) {
    // Both modes take the bottom left pixel of the whole source, even when only a part of it is
    // drawn.
    case -2:
    case -4:
        return PixelToColorWord(source.pixel(0, source.height() - 1));
    case -3:
        // The point counts from the top left of the whole source picture, not of the part being
        // drawn.
        return PixelToColorWord(source.pixel(tpoint.x(), tpoint.y()));
    case -1: {
        // This mode defers to the transparency the running program has set; a negative setting
        // there draws opaque too.
        const int32_t run = RunState().CurrentTransparency;
        return run >= 0 ? run : -1;
    }
    default:
        return transparency >= 0 ? transparency : -1;
    }
}

// Copies the source part into the destination rectangle (nearest neighbour), leaving the
// target where skip(sourceX, sourceY) holds.
template <class Skip>
void DrawThroughMask(TRaster &target, QRect dest, const TRaster &source, QRect src, Skip skip)
{
    // Also keeps the divisions by the destination size below from dividing by zero.
    if (dest.width() <= 0 || dest.height() <= 0 || src.width() <= 0 || src.height() <= 0)
        return;
    // Only the part that lands on the target is walked.
    const int firstY = std::max(0, -dest.top());
    // With dest.top() at -5, a height of 20 and a target 10 high, dy runs from 5 to 14 and ty from
    // 0 to 9.
    const int lastY = std::min(dest.height(), target.height() - dest.top());
    const int firstX = std::max(0, -dest.left());
    const int lastX = std::min(dest.width(), target.width() - dest.left());
    for (int dy = firstY; dy < lastY; ++dy) {
        const int ty = dest.top() + dy;
        // dy counts from the unclipped edge, so clipping does not shift the picture. Two source
        // rows over four target rows give 0, 0, 1, 1. The product is taken in 64 bits so that
        // large sizes cannot overflow it.
        const int sy = src.top() + static_cast<int>(static_cast<int64_t>(dy) * src.height() / dest.height());
        for (int dx = firstX; dx < lastX; ++dx) {
            const int tx = dest.left() + dx;
            const int sx = src.left() + static_cast<int>(static_cast<int64_t>(dx) * src.width() / dest.width());
            if (!skip(sx, sy))
                target.setPixel(tx, ty, source.pixel(sx, sy));
        }
    }
}


// The picture error of a load or save: raised, or recorded while the program traps errors.
template <class E>
void LoadFailed(const E &error)
{
    // When the error is only recorded this call returns, so a caller must leave by itself right
    // after it.
    RaiseOrRecordRuntimeErrorMsg(PictureLoadErrorNumber, error);
}
template <class E>
void SaveFailed(const E &error)
{
    RaiseOrRecordRuntimeErrorMsg(PictureSaveErrorNumber, error);
}

} // namespace

// Puts the name in place of the first "%s" of the user interface text n; a text without one comes
// back unchanged.
std::string FormatPictureText(int n, const ShortString &name)
{
    std::string text(GetUiText(n).view());
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, std::string(name.view()));
    return text;
}

void ClearScene()
{
    RunSceneRecord().clearCells();
    RunSceneState().SceneBackground.fill(PalettePixel(0));
    // Cells and background have both changed, so the whole scene is marked for redrawing.
    AddDirtyRect(0, 0, SceneWidth, SceneHeight);
    RunState().OutputCursor.X = 0;
    RunState().OutputCursor.Y = 0;
}

// The first two bytes decide on BMP whatever the extension, while an icon is known by its
// extension alone. A BMP named "a.ico" therefore loads as a BMP. Unless the result is Ok, out is
// left as it was.
TPictureLoadResult LoadPictureFile(const ShortString &path, TLoadedPicture &out)
{
    if (path.empty() || !FileExistsShort(path))
        return TPictureLoadResult::NotFound;
    std::string bytes;
    if (!ReadFileBytes(ToQString(path), bytes))
        return TPictureLoadResult::CannotOpen;
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        // The buffer reads from this array without owning it, so the array is declared first and
        // outlives it.
        QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        TRaster picture;
        TBmpTarget target{&picture, 0, 0};
        const TReadChunk stream = StreamReadCallback(buffer);
        bool tooLarge = false;
        // Wraps the plain stream reader to check the picture size while ReadBmp is still working
        // through the headers.
        const TReadChunk read = [&](int kind, uint8_t *buf, size_t count, TBmpTarget &t) {
            if (kind != 3)
                return stream(kind, buf, count, t);
            // For kind 3 nothing is read from the stream: buf already holds the header, with the
            // width at byte 4 and the height at byte 8.
            int32_t w = 0, h = 0;
            std::memcpy(&w, buf + 4, 4);
            std::memcpy(&h, buf + 8, 4);
            // A negative height is valid in a BMP and means rows stored top down, so -200 becomes
            // 200 below. The lower limit is tested before the sign is turned, which keeps -h from
            // overflowing.
            if (w <= 0 || h == 0 || w > MaxPictureSide || h > MaxPictureSide || h < -MaxPictureSide) {
                // Carries the refusal out of the callback, so the load fails even if ReadBmp
                // returns without throwing.
                tooLarge = true;
                return false;
            }
            t.Width = w;
            t.Height = h < 0 ? -h : h;
            return true;
        };
        try {
            ReadBmp(target, 0, read);
        } catch (const EImageFileError &) {
            return TPictureLoadResult::CannotOpen;
        }
        if (tooLarge || picture.isNull())
            return TPictureLoadResult::CannotOpen;
        out = TLoadedPicture{};
        out.Picture = std::move(picture);
        return TPictureLoadResult::Ok;
    }
    if (UpperExtension(path) == ".ICO") {
        // fromRawData does not copy: bytes has to stay alive and unchanged until the icon is
        // decoded.
        const QImage icon = QImage::fromData(
            QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), "ICO");
        if (icon.isNull() || icon.width() > MaxPictureSide || icon.height() > MaxPictureSide)
            return TPictureLoadResult::CannotOpen;
        // In this format each pixel is one QRgb, which the cast of the scan line below relies on.
        const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
        out = TLoadedPicture{};
        out.IsIcon = true;
        out.Picture.resize(argb.width(), argb.height(), PalettePixel(0));
        out.Opaque.resize(argb.width(), argb.height());
        for (int y = 0; y < argb.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                out.Picture.setPixel(x, y, NearestPalettePixel(line[x]));
                // Alpha becomes a yes or no: 127 is left out, 128 is drawn in full.
                out.Opaque.setBit(x, y, qAlpha(line[x]) >= 128);
            }
        }
        return TPictureLoadResult::Ok;
    }
    return TPictureLoadResult::UnknownFormat;
}

// Returns a complete 8 bit BMP file in memory: headers, a palette of 17 entries, then one palette
// index per pixel.
std::string BuildRegionBmp(const TRaster &source, int x, int y, int width, int height)
{
    // BMP rows take a multiple of four bytes, so a width of 10 needs 12; the spare bytes stay
    // zero.
    const int stride = BytesPerScanLine(width, 8);
    constexpr int Colours = 17;
    // 14 + 40 + 68 = 122 bytes come before the pixels. A region of 10 x 5 adds 5 * 12 = 60, so the
    // file has 182.
    const uint32_t offset = 14 + 40 + Colours * 4;
    const uint32_t imageSize = static_cast<uint32_t>(stride) * static_cast<uint32_t>(height);
    // The zero fill supplies every field not written below, among them the compression field,
    // where 0 means uncompressed.
    std::string b(offset + imageSize, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, offset + imageSize);
    Put32(b, 10, offset);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(width));
    Put32(b, 22, static_cast<uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, 8);
    Put32(b, 34, imageSize);
    // Has to agree with the entries written below, since a reader takes the palette's length from
    // here.
    Put32(b, 46, Colours);
    for (int i = 0; i < Colours; ++i) {
        const QRgb p = PalettePixel(i);
        // The palette starts behind both headers, at 14 + 40. Entries are blue, green, red and a
        // fourth byte left at zero.
        const size_t at = 54 + 4 * static_cast<size_t>(i);
        b[at] = static_cast<char>(qBlue(p));
        b[at + 1] = static_cast<char>(qGreen(p));
        b[at + 2] = static_cast<char>(qRed(p));
    }
    for (int row = 0; row < height; ++row) {
        // A positive height means the bottom row comes first. With 5 rows of 12 bytes, row 0 goes
        // to 122 + 4 * 12 = 170.
        const size_t line = offset + static_cast<size_t>(height - 1 - row) * static_cast<size_t>(stride);
        for (int col = 0; col < width; ++col)
            b[line + static_cast<size_t>(col)] =
                static_cast<char>(NearestPaletteIndex(source.pixel(x + col, y + row)));
    }
    return b;
}

// Returns false when the person declines to overwrite and throws EBankFileWrite when writing
// fails. Note the order of the last parameters: height comes before width.
bool SaveRegionAsBmp(const TRaster &source, int x, int y, bool overwrite, const ShortString &fileName, int height,
                     int width)
{
    if (!overwrite && FileExistsShort(fileName) && !ConfirmFileOperation(fileName, foOverwrite))
        return false;
    const std::string bytes = BuildRegionBmp(source, x, y, width, height);
    QString reason;
    if (!WriteFileReplacing(ToQString(fileName), bytes, &reason))
        throw EBankFileWrite(fileName.str(), reason);
    return true;
}

// An empty area, or an origin outside the scene, ends quietly without an error; the other refusals
// go through SaveFailed.
void SaveSceneAreaToFile(const TRaster &bitmap, QPoint origin, QSize size, bool overwrite, const ShortString &name)
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    if (origin.x() < 0 || origin.y() < 0 || origin.x() >= SceneWidth || origin.y() >= SceneHeight)
        return;
    if (name.empty()) {
        SaveFailed(EPictureError(TUiText{2235}));
        return;
    }
    // Bank files are handled ahead of the BMP checks below, since their writer works on a whole
    // bank picture and not just the area.
    if (FileKindOfName(name) == TSideKind::BankFile) {
        SaveIntoBankFile(bitmap, QRect(origin, size), overwrite, name);
        return;
    }
    const std::string ext = UpperExtension(name);
    if (ext == ".ICO" || ext == ".WMF") {
        SaveFailed(EPictureError(TUiText{2237}));
        return;
    }
    if (FileExistsShort(name)) {
        // The file object closes at the end of this block, before the same path is written.
        QFile file(ResolvePath(name));
        char head[2] = {0, 0};
        const qint64 got = file.open(QIODevice::ReadOnly) ? file.read(head, 2) : -1;
        // An existing file is replaced only if it starts with "BM" or is empty. One that cannot be
        // read, or holds a single byte, is refused.
        if (got < 0 || (got > 0 && (got < 2 || head[0] != 'B' || head[1] != 'M'))) {
            SaveFailed(EPictureError(FormatPictureText(2238, name)));
            return;
        }
    }
    try {
        // A declined overwrite returns false, which is ignored here: the program sees no error.
        SaveRegionAsBmp(bitmap, origin.x(), origin.y(), overwrite, name, size.height(), size.width());
    } catch (const EBankFileWrite &) {
        SaveFailed(EPictureError(FormatPictureText(2236, name)));
    }
}

// Pixels keep their coordinates: scene position (40, 50) lands at (40, 50) of the bank picture.
// Pixels outside the region come from the loaded bank, or are palette colour 0 if the name is no
// loadable bank of the program.
void SaveIntoBankFile(const TRaster &bitmap, QRect region, bool overwrite, const ShortString &name)
{
    ShortString base;
    int32_t bank = -1;
    const int identified = IdentifyBankFile(name, base, 255, bank);
    // The order matters: the number is checked before the bank is loaded, and only then is it used
    // as an index.
    const bool own = identified == 1 && IsValidBank(ProgramTable, bank) && EnsureBankLoaded(ProgramTable, bank);
    // The range test also guards the index into BanksChangedByRun at the end.
    const bool programBank = identified != 2 && bank >= 0 && bank < FileBankCount && IsProgramBankBase(base);
    TRaster picture(BankWidth, BankHeight, PalettePixel(0));
    TTransColorTable transparency;
    transparency.fill(NoTransparency);
    TBankSlot *slot = own ? &ProgramBanks()[static_cast<size_t>(bank)] : nullptr;
    if (slot) {
        // Works on a copy, so a failed save leaves the bank in memory unchanged.
        picture = *slot->Picture;
        transparency = slot->Transparency;
    }
    for (int y = 0; y < region.height(); ++y)
        for (int x = 0; x < region.width(); ++x)
            picture.setPixel(region.x() + x, region.y() + y,
                             NearestPalettePixel(bitmap.pixel(region.x() + x, region.y() + y)));
    try {
        SaveBankBitmapFile(picture, &transparency, slot ? &slot->Flags : nullptr, overwrite, name);
    } catch (const std::exception &) {
        // The old file stays as it was: the writer replaces it only by a complete new one.
        SaveFailed(EPictureError(TUiText{2244}));
        return;
    }
    // Brings the loaded bank in line with the file, so later drawing from it shows the saved
    // pixels.
    if (slot)
        *slot->Picture = picture;
    // The bank as the program knows it comes from this file again after the run.
    if (programBank)
        BanksChangedByRun()[static_cast<size_t>(bank)] = true;
}

// Returns 0, with target untouched, when the name is no bank file, and 1 once the picture is
// loaded. Set bits in mask mean see-through pixels, the reverse of an icon's Opaque.
int LoadBankFilePicture(const ShortString &path, TRaster &target, TMask *mask, bool asScene)
{
    (void)asScene; // the bank picture is laid out as its 15 x 10 items either way
    ShortString base;
    int32_t bank = -1;
    const int ident = IdentifyBankFile(path, base, 255, bank);
    if (ident == 2)
        return 0;
    TTransColorTable transparency;
    // A bank of the program itself is taken from memory, not read from its file again.
    if (ident == 1 && IsValidBank(ProgramTable, bank) && EnsureBankLoaded(ProgramTable, bank)) {
        const TBankSlot &slot = ProgramBanks()[static_cast<size_t>(bank)];
        target = *slot.Picture;
        transparency = slot.Transparency;
    } else {
        TPaper paper;
        // Failures in reading the file leave as EPictureFileNotFound, the type DrawPictureFile
        // catches for them.
        try {
            if (!FileExistsShort(path))
                throw EPictureFileNotFound(path.view());
            ReadBankFile(paper, path, 1, nullptr);
        } catch (const EImageFileError &) {
            throw EPictureFileNotFound(path.view());
        } catch (const EPictureFileNotFound &) {
            throw;
        } catch (const std::exception &) {
            throw EPictureFileNotFound(path.view());
        }
        target = std::move(paper.Picture);
        transparency = paper.TransColorTable;
    }
    if (mask) {
        mask->resize(target.width(), target.height());
        for (int item = 0; item < BankItemCount; ++item) {
            // Each item has its own key colour; a value above 15 means the item has none and stays
            // fully opaque.
            const uint8_t t = transparency[static_cast<size_t>(item)];
            if (t > 15)
                continue;
            const QRgb key = PalettePixel(t);
            // Items are numbered row by row: with 15 columns, item 17 sits in column 2 of row 1,
            // both counted from 0.
            const int left = (item % BankColumns) * BankItemWidth;
            const int top = (item / BankColumns) * BankItemHeight;
            for (int y = 0; y < BankItemHeight; ++y)
                for (int x = 0; x < BankItemWidth; ++x)
                    if ((target.pixel(left + x, top + y) & 0xFFFFFF) == (key & 0xFFFFFF))
                        mask->setBit(left + x, top + y, true);
        }
    }
    return 1;
}

// src is a copy, so fitting it below does not reach the caller.
void DrawPictureScaled(TRaster &target, const TRaster &source, int x, int y, int width, int height, QRect src,
                       int32_t transparency, QPoint tpoint, int type, int drawMode)
{
    if (src.width() <= 0 || src.height() <= 0)
        return;
    // The other side follows the source's proportions: a 200 x 100 part at width 50 gets height
    // 25.
    if (type == ScaleByWidth)
        height = static_cast<int>(static_cast<int64_t>(src.height()) * width / src.width());
    else if (type == ScaleByHeight)
        width = static_cast<int>(static_cast<int64_t>(src.width()) * height / src.height());
    QRect dest(x, y, width, height);
    if (type == ScaleNone)
        FitRectsToSmaller(dest, src);
    // Checked after scaling, because a narrow, tall part can grow far beyond the size asked for.
    if (dest.width() <= 0 || dest.height() <= 0 || dest.width() > MaxPictureSide || dest.height() > MaxPictureSide)
        return;
    if (IsSceneBackground(target))
        AddDirtyRect(dest.left(), dest.top(), dest.left() + dest.width(), dest.top() + dest.height());
    const int32_t key = KeyColourOf(source, transparency, tpoint);
    DrawPictureTransparent(target, dest, source, drawMode, key, src);
}

void DrawPictureFile(TRaster &target, const ShortString &name, const TPictureDraw &how)
{
    if (name.empty()) {
        LoadFailed(EPictureFileNotFound(std::string_view()));
        return;
    }
    TEdges part{how.Part[0], how.Part[1], how.Part[2], how.Part[3]};
    bool partGiven = how.PartGiven;
    // Rows count from 1. The stored rectangle is used only if the call gave no part itself.
    if (!partGiven && how.Row >= 1 && how.Row <= ResourceRows) {
        const TAreaRecord &r = RunState().PictureRects[static_cast<size_t>(how.Row - 1)];
        if (r.defined) {
            partGiven = true;
            // Missing start edges become 0 and missing end edges stay open: with only x1 = 10 set,
            // the part runs from column 10 to the picture's right and bottom edges.
            part = TEdges{r.x1 == AreaNotGiven ? 0 : r.x1, r.y1 == AreaNotGiven ? 0 : r.y1,
                          r.x2 == AreaNotGiven ? RectUnset : r.x2, r.y2 == AreaNotGiven ? RectUnset : r.y2};
        }
    }
    if (!partGiven)
        part = TEdges{0, 0, RectUnset, RectUnset};
    ExtendRectEnd(part);

    TLoadedPicture loaded;
    TMask bankMask;
    bool masked = false;
    try {
        // Tried first; 0 means the name is no bank file, and the other formats get their turn.
        if (LoadBankFilePicture(name, loaded.Picture, how.BankMask ? &bankMask : nullptr, false) == 1) {
            masked = how.BankMask;
        } else if (!LoadScenePreview(name, loaded.Picture)) {
            switch (LoadPictureFile(name, loaded)) {
            case TPictureLoadResult::Ok:
                break;
            case TPictureLoadResult::NotFound:
                LoadFailed(EPictureFileNotFound(name.view()));
                return;
            case TPictureLoadResult::UnknownFormat:
                LoadFailed(EPictureError(TUiText{2233}));
                return;
            case TPictureLoadResult::CannotOpen:
                LoadFailed(EPictureError(TUiText{2234}));
                return;
            }
        }
    } catch (const EScenePreviewNotFound &) {
        LoadFailed(EPictureFileNotFound(name.view()));
        return;
    } catch (const EPictureFileNotFound &error) {
        LoadFailed(error);
        return;
    }

    const TRaster &picture = loaded.Picture;
    // Cuts the part to the picture: for a width of 100, edges -5 and 30 give columns 0 to 29. A
    // part wholly outside draws nothing and raises no error.
    const int right = part.right == RectUnset ? picture.width() : std::min(part.right, picture.width());
    const int bottom = part.bottom == RectUnset ? picture.height() : std::min(part.bottom, picture.height());
    const QRect src(std::max(0, part.left), std::max(0, part.top), right - std::max(0, part.left),
                    bottom - std::max(0, part.top));
    if (src.width() <= 0 || src.height() <= 0)
        return;

    // Here the mask alone decides what is drawn; the transparency and draw mode in how are not
    // used.
    if (loaded.IsIcon || masked) {
        QRect dest(how.At, src.size());
        // An icon keeps the size of its part; a masked bank picture can be stretched to the size
        // asked for.
        if (!loaded.IsIcon && how.Type != ScaleNone)
            dest.setSize(how.Size);
        if (loaded.IsIcon)
            DrawThroughMask(target, dest, picture, src, [&](int x, int y) { return !loaded.Opaque.bit(x, y); });
        else
            DrawThroughMask(target, dest, picture, src, [&](int x, int y) { return bankMask.bit(x, y); });
        // QRect's right() and bottom() name the last pixel inside, hence the + 1 for the end
        // edges.
        if (IsSceneBackground(target))
            AddDirtyRect(dest.left(), dest.top(), dest.right() + 1, dest.bottom() + 1);
        return;
    }
    const QSize size = how.Type == ScaleNone ? src.size() : how.Size;
    DrawPictureScaled(target, picture, how.At.x(), how.At.y(), size.width(), size.height(), src, how.Transparency,
                      how.TransparencyPoint, how.Type, how.DrawMode);
}

// Scatters count dots over the ellipse that fits in rect; a count of 0 or less draws none.
void SprayPixels(TRaster &canvas, const QRect &rect, int32_t count, QRgb colour)
{
    const int halfWidth = rect.width() / 2;
    const int halfHeight = rect.height() / 2;
    const int cx = rect.left() + halfWidth;
    const int cy = rect.top() + halfHeight;
    TRandomGenerator &random = CurrentRandom();
    for (int32_t i = 0; i < count; ++i) {
        // Two numbers are drawn per dot, angle first, from the current generator. Changing their
        // order or count changes what a seeded sequence gives afterwards.
        const int angle = random.Random(FixedFullTurn);
        const int factor = SprayRadius(random.Random(1 << 18));
        // 32768 stands for 1 in these fractions: a half width of 20 with factor 16384 gives a
        // radius of 10.
        const int64_t rx = static_cast<int64_t>(halfWidth) * factor >> 15;
        const int64_t ry = static_cast<int64_t>(halfHeight) * factor >> 15;
        const int x = cx + static_cast<int>((rx * FixedCos(angle)) >> 15);
        const int y = cy + static_cast<int>((ry * FixedSin(angle)) >> 15);
        canvas.setPixel(x, y, colour);
    }
}

void PrintPicture(const TRaster &bitmap, bool fit)
{
    // An empty bitmap returns before the host is asked, so it does not end an unattended run.
    if (bitmap.width() * bitmap.height() == 0)
        return;
    // Nobody can choose a printer in the unattended mode: the run ends with a message.
    if (!CurrentHost().Interactive())
        throw ERuntimeError(TUiText{NobodyToPrintText});
    SetRunPaused(true);
    FlushScene();
    // Its destructor ends the pause on every way out, also when printing throws.
    struct Resume {
        ~Resume() { SetRunPaused(false); }
    } resume;
    PrintBitmap(ToQString(GetUiText(1)), bitmap, fit);
}

} // namespace tamrie
