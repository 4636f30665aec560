/*
 * Reads and writes bank files: a head with a tag and a 16-colour palette, then one record per item
 * with a flag, a transparent colour and four bit planes. Saving maps each pixel to its nearest
 * palette colour and builds the whole file in memory before writing. Loading has two paths:
 * ReadBankFile fills a paper, can remap the file's colours and reports trouble by exceptions,
 * while LoadBankBitmap fills a slot and falls back to a default file or a built-in picture.
 */
#include "core/bank_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/bank_slots.h"
#include "core/file_confirm.h"
#include "core/item_drawing.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/palette.h"
#include "core/ui_text.h"

namespace tamrie {

TAMRIE_USES_TEXTS(1009, 1013)

EImageFileError::EImageFileError(int code, const std::string &cp1250Message)
    : std::runtime_error(cp1250Message), code_(code), message_(cp1250Message)
{
}

void RaiseImageFileError(int code)
{
    // Other codes return without raising. The callers here pass 0 for a file that is no whole bank
    // and 4 for lack of memory; both throw, so execution does not go on after them.
    if (code < 0 || code > 4)
        return;
    throw EImageFileError(code, GetStringById(1009 + code));
}

const std::array<uint8_t, BankHeadSize> &BuildBankFileHeader()
{
    // Built on the first call and kept, so the palette is sampled once. Components are stored in 6
    // bits: 255 becomes 63.
    static const std::array<uint8_t, BankHeadSize> head = [] {
        std::array<uint8_t, BankHeadSize> h{};
        h[0] = 'B';
        h[1] = 'A';
        h[2] = 'N';
        h[3] = 'K';
        for (int n = 0; n < 16; ++n) {
            QRgb c = PalettePixel(n);
            h[4 + n * 3] = static_cast<uint8_t>(qRed(c) >> 2);
            h[5 + n * 3] = static_cast<uint8_t>(qGreen(c) >> 2);
            h[6 + n * 3] = static_cast<uint8_t>(qBlue(c) >> 2);
        }
        return h;
    }();
    return head;
}

int NearestPaletteColor(int red6, int green6, int blue6)
{
    const auto &head = BuildBankFileHeader();
    int best = 15;
    int bestDistance = 1 << 30;
    // Scanning down from 15 with a strict comparison gives a tie to the higher index, the reverse
    // of NearestStandardColor8; another order would write other colour numbers for such pixels.
    for (int n = 15; n >= 0; --n) {
        int d = std::abs(red6 - head[4 + n * 3]) + std::abs(green6 - head[5 + n * 3]) +
                std::abs(blue6 - head[6 + n * 3]);
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best;
}

int NearestPaletteColorOfPixel(QRgb pixel)
{
    return NearestPaletteColor(qRed(pixel) >> 2, qGreen(pixel) >> 2, qBlue(pixel) >> 2);
}

namespace {

// The rule of SaveBankBitmapFile: full 8-bit components, a tie goes to the lower index.
int NearestStandardColor8(QRgb pixel)
{
    int best = 0;
    // The largest distance is 3 * 255 = 765, so 768 always lets the first colour in.
    int bestDistance = 768;
    for (int m = 0; m < 16; ++m) {
        QRgb c = PalettePixel(m);
        int d = std::abs(qRed(pixel) - qRed(c)) + std::abs(qGreen(pixel) - qGreen(c)) +
                std::abs(qBlue(pixel) - qBlue(c));
        if (d < bestDistance) {
            bestDistance = d;
            best = m;
        }
    }
    return best;
}

size_t RecordOffset(int row, int column)
{
    return static_cast<size_t>(BankHeadSize + row * BankRowBlockSize + column * BankItemRecordSize);
}

void PutRecordFrame(uint8_t *record, uint8_t flag, uint8_t transparency)
{
    record[0] = 38;
    record[1] = flag;
    record[2] = 28;
    record[3] = transparency;
    // The planes must start clear because SetRecordPixel only turns bits on. They take 580 bytes,
    // 29 lines of 20, between 4 opening and 2 closing bytes.
    std::memset(record + 4, 0, 580);
    record[584] = 0xD8;
    record[585] = 0xD3;
}

// Sets the four plane bits of pixel x of line y in an item record.
void SetRecordPixel(uint8_t *record, int x, int y, int index)
{
    // A line has 5 bytes for each plane, the plane of value 8 first. Pixel x = 10 with index 5 (4
    // + 1) sets bit 0x20 in bytes 5 + 1 = 6 and 15 + 1 = 16.
    uint8_t *line = record + 4 + y * 20;
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    for (int plane = 0; plane < 4; ++plane)
        if (index & (8 >> plane))
            line[plane * 5 + x / 8] |= bit;
}

int RecordPixel(const uint8_t *record, int x, int y)
{
    const uint8_t *line = record + 4 + y * 20;
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    int index = 0;
    for (int plane = 0; plane < 4; ++plane)
        if (line[plane * 5 + x / 8] & bit)
            index |= 8 >> plane;
    return index;
}

// Builds a whole bank file from a picture, mapping each pixel with `nearest`.
template <class Nearest>
std::vector<uint8_t> BuildBankImage(const TRaster &picture, const TTransColorTable *transparency,
                                    const TItemFlagTable *flags, Nearest nearest)
{
    std::vector<uint8_t> file(BankFileSize);
    const auto &head = BuildBankFileHeader();
    std::memcpy(file.data(), head.data(), head.size());
    for (int row = 0; row < BankRows; ++row)
        for (int column = 0; column < BankColumns; ++column) {
            const size_t item = static_cast<size_t>(row * BankColumns + column);
            uint8_t *record = file.data() + RecordOffset(row, column);
            // Without tables an item gets flag 1 and no transparent colour. The frame comes first,
            // since it clears the planes that the pixel loop fills.
            PutRecordFrame(record, flags ? (*flags)[item] : 1,
                           transparency ? (*transparency)[item] : NoTransparency);
            for (int y = 0; y < BankItemHeight; ++y)
                for (int x = 0; x < BankItemWidth; ++x)
                    SetRecordPixel(record, x, y,
                                   nearest(picture.pixel(column * BankItemWidth + x,
                                                         row * BankItemHeight + y)));
        }
    return file;
}

} // namespace

void WriteBankFile(const TPaper &paper, const ShortString &fileName)
{
    std::vector<uint8_t> file;
    try {
        // With no flag table, every item is written with flag 1. A failed write is outside this
        // try and leaves as EBankFileWrite.
        file = BuildBankImage(paper.Picture, &paper.TransColorTable, nullptr,
                              [](QRgb p) { return NearestPaletteColorOfPixel(p); });
    } catch (const std::bad_alloc &) {
        RaiseImageFileError(4);
    }
    WriteBankBytes(fileName, file);
}

bool ReadBankFile(TPaper &paper, const ShortString &fileName, int paletteMode,
                  const TPaletteQuestion &askPalette)
{
    // The result is true only when the palette question is cancelled. The paper is assigned at the
    // very end, after the checks, the question and the picture's allocation, so until then it
    // keeps its old bank.
    std::vector<uint8_t> file;
    try {
        file = ReadBankBytes(fileName);
    } catch (const std::bad_alloc &) {
        RaiseImageFileError(4);
    }
    // A short file has no defined picture for its missing part: it is refused whole, like a
    // foreign one, so the paper never gets half a bank.
    if (file.size() < 4 || std::memcmp(file.data(), "BANK", 4) != 0 || file.size() < BankFileSize)
        RaiseImageFileError(0);

    std::array<int, 16> map{};
    for (int n = 0; n < 16; ++n)
        map[static_cast<size_t>(n)] = n;
    // Mode 1 matches the file's palette to the program's without asking; mode 2 asks, but only
    // when some colour would get another number. Answer 0, also used when there is no question
    // function, keeps the matching, 1 goes back to the file's numbers and 2 gives up.
    if (paletteMode == 1 || paletteMode == 2) {
        for (int n = 0; n < 16; ++n)
            map[static_cast<size_t>(n)] =
                NearestPaletteColor(file[static_cast<size_t>(4 + n * 3)],
                                    file[static_cast<size_t>(5 + n * 3)],
                                    file[static_cast<size_t>(6 + n * 3)]);
        if (paletteMode == 2) {
            bool identity = true;
            for (int n = 15; n >= 0 && identity; --n)
                identity = map[static_cast<size_t>(n)] == n;
            if (!identity) {
                int answer = askPalette ? askPalette() : 0;
                if (answer == 2)
                    return true;
                if (answer == 1)
                    for (int n = 0; n < 16; ++n)
                        map[static_cast<size_t>(n)] = n;
            }
        }
    }

    TRaster picture;
    try {
        picture.resize(BankWidth, BankHeight);
    } catch (const std::bad_alloc &) {
        RaiseImageFileError(4);
    }
    TTransColorTable transparency;
    for (int row = 0; row < BankRows; ++row)
        for (int column = 0; column < BankColumns; ++column) {
            const size_t item = static_cast<size_t>(row * BankColumns + column);
            const uint8_t *record = file.data() + RecordOffset(row, column);
            // Bit 7 set means none; 16..127 name no colour of the 16-entry map either.
            const uint8_t t = record[3];
            // The transparent colour goes through the same map as the pixels; otherwise it would
            // no longer fit them after a remap.
            transparency[item] = t < 16 ? static_cast<uint8_t>(map[t]) : NoTransparency;
            for (int y = 0; y < BankItemHeight; ++y)
                for (int x = 0; x < BankItemWidth; ++x)
                    picture.setPixel(column * BankItemWidth + x, row * BankItemHeight + y,
                                     PalettePixel(map[static_cast<size_t>(RecordPixel(record, x, y))]));
        }
    paper.Picture = std::move(picture);
    paper.Width = BankWidth;
    paper.Height = BankHeight;
    paper.TransColorTable = transparency;
    return false;
}

void SaveBankBitmapFile(const TRaster &bitmap, const TTransColorTable *transparency,
                        const TItemFlagTable *flags, bool noPrompt, const ShortString &fileName)
{
    // A refusal returns quietly, so to the caller it looks the same as a finished save.
    if (!noPrompt && BankFileExistsAt(fileName) && !ConfirmBankOverwrite(fileName))
        return;
    // The whole file is built before anything is written, and the old file is replaced only by
    // a complete new one.
    std::vector<uint8_t> file =
        BuildBankImage(bitmap, transparency, flags, [](QRgb p) { return NearestStandardColor8(p); });
    WriteBankBytes(fileName, file);
}

ShortString BankFileExtension(int bank)
{
    char buf[8];
    // Bank 7 gives .B07 and bank 107 gives .C07. Above 99 only the last two digits count, so bank
    // 207 also gives .C07; a negative remainder becomes 00.
    if (bank >= 0 && bank <= 99)
        std::snprintf(buf, sizeof buf, ".B%02d", bank);
    else
        std::snprintf(buf, sizeof buf, ".C%02d", (bank - 100) % 100 < 0 ? 0 : (bank - 100) % 100);
    return ShortString(buf);
}

void DecodeBankItemRows(std::span<uint8_t, BankItemHeight * BankPixelLineSize> pixels,
                        std::span<const uint8_t, BankRowBlockSize> rowData)
{
    // Skips the 4 bytes before the planes. After each item, 6 more pass the 2 closing bytes of its
    // record and the 4 opening ones of the next.
    size_t src = 4;
    for (int item = 0; item < BankColumns; ++item) {
        for (int y = 0; y < BankItemHeight; ++y) {
            uint8_t *line = pixels.data() + static_cast<size_t>(BankItemHeight - 1 - y) * BankPixelLineSize +
                            static_cast<size_t>(item * BankItemWidth);
            const uint8_t *planes = rowData.data() + src;
            for (int x = 0; x < 40; ++x) {
                const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
                const int byte = x / 8;
                // Joins one bit of each plane into a colour number, one byte per pixel: bits set
                // in the second and fourth planes give 4 + 1 = 5.
                line[x] = static_cast<uint8_t>(((planes[byte] & bit) ? 8 : 0) |
                                               ((planes[5 + byte] & bit) ? 4 : 0) |
                                               ((planes[10 + byte] & bit) ? 2 : 0) |
                                               ((planes[15 + byte] & bit) ? 1 : 0));
            }
            src += 20;
        }
        src += 6;
    }
}

void LoadBuiltInBank(int bank, std::unique_ptr<TRaster> &picture)
{
    // Only bank 0 has a built-in picture; for any other, picture is left as the caller had it.
    if (bank != 0)
        return;
    auto loaded = std::make_unique<TRaster>(LoadPaletteBitmap(ShortString("BNK000BITMAP")));
    picture = loaded->isNull() ? nullptr : std::move(loaded);
}

// Returns true only when the default file took the place of a missing own file. False covers the
// own file, the built-in picture and no picture at all, so success has to be read from
// slot.Picture.
bool LoadBankBitmap(const ShortString &baseName, int bank, TBankSlot &slot)
{
    const ShortString extension = BankFileExtension(bank);
    const ShortString own = baseName + extension;
    const ShortString fallback = DefaultBankBase() + extension;

    slot.Picture.reset();
    // This exit comes before the tables are reset, so the slot loses its picture but keeps its old
    // transparency and flags. Bank 0 goes on because it has the built-in picture.
    if (bank != 0 && !BankFileExistsAt(own) && !BankFileExistsAt(fallback))
        return false;
    slot.Transparency.fill(NoTransparency);
    slot.Flags.fill(1);

    bool fromDefault = false;
    ShortString name = own;
    // The default stands in for a missing own file, not for a bad one: a short or foreign own file
    // goes straight to LoadBuiltInBank.
    if (!BankFileExistsAt(own)) {
        name = fallback;
        fromDefault = true;
    }

    std::vector<uint8_t> file;
    if (BankFileExistsAt(name)) {
        try {
            file = ReadBankBytes(name);
        } catch (...) {
            file.clear();
        }
    }
    // A short or foreign file counts as missing: the slot never gets half a picture.
    if (file.size() < BankFileSize || std::memcmp(file.data(), "BANK", 4) != 0) {
        try {
            LoadBuiltInBank(bank, slot.Picture);
        } catch (...) {
            slot.Picture.reset();
        }
        return false;
    }

    try {
        std::vector<uint8_t> image(static_cast<size_t>(BankPixelLineSize) * BankHeight);
        for (int row = 0; row < BankRows; ++row) {
            const uint8_t *block = file.data() + BankHeadSize + static_cast<size_t>(row) * BankRowBlockSize;
            for (int column = 0; column < BankColumns; ++column) {
                const size_t item = static_cast<size_t>(row * BankColumns + column);
                const uint8_t *record = block + column * BankItemRecordSize;
                // Both bytes are taken as they are. The file's own palette is not looked at on
                // this path, so pixel numbers mean the program's colours.
                slot.Transparency[item] = record[3];
                slot.Flags[item] = record[1];
            }
            // Bottom-up image: row 0 of the bank is at the top, so it takes the last lines.
            uint8_t *rowPixels = image.data() + static_cast<size_t>(BankRows - 1 - row) * BankItemHeight *
                                                    BankPixelLineSize;
            DecodeBankItemRows(std::span<uint8_t, BankItemHeight * BankPixelLineSize>(
                                   rowPixels, BankItemHeight * BankPixelLineSize),
                               std::span<const uint8_t, BankRowBlockSize>(block, BankRowBlockSize));
        }
        auto picture = std::make_unique<TRaster>(BankWidth, BankHeight);
        for (int y = 0; y < BankHeight; ++y) {
            // Turns the bottom-up image over: the top line of the bank was stored as line
            // BankHeight - 1.
            const uint8_t *line = image.data() + static_cast<size_t>(BankHeight - 1 - y) * BankPixelLineSize;
            QRgb *out = picture->scanLine(y);
            for (int x = 0; x < BankWidth; ++x)
                out[x] = PalettePixel(line[x]);
        }
        // Set last, so that an exception above leaves the pointer empty instead of holding a
        // half-drawn picture.
        slot.Picture = std::move(picture);
    } catch (...) {
        // Nothing here may raise; the slot stays as far as it got.
    }
    return fromDefault;
}

bool BankFileExistsAt(const ShortString &fileName) { return FileExistsShort(fileName); }

std::vector<uint8_t> ReadBankBytes(const ShortString &fileName)
{
    std::string bytes;
    // An unreadable file gives the same empty result as an empty one; both loaders turn it away by
    // its size.
    if (!ReadFileBytes(ToQString(fileName), bytes))
        return {};
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void WriteBankBytes(const ShortString &fileName, const std::vector<uint8_t> &bytes)
{
    QString reason;
    // The failure result becomes an exception that carries the reason, so callers have no return
    // value to check.
    if (!WriteFileReplacing(ToQString(fileName),
                            std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()), &reason))
        throw EBankFileWrite(fileName.str(), reason);
}

ShortString DefaultBankBase()
{
    // A base name without extension; LoadBankBitmap adds one, so bank 7 is TAMRIE.B07 in the
    // program's folder.
    return ProgramFolderShort() + ShortString("TAMRIE");
}

bool ConfirmBankOverwrite(const ShortString &fileName) { return ConfirmFileOperation(fileName, foOverwrite); }

int PalettePrompt()
{
    TMessageRequest request;
    request.Caption = DecodeCodePage(GetStringById(1007));
    request.Text = DecodeCodePage(GetStringById(1008));
    request.Buttons = TMsgButtons::YesNoCancel;
    request.Icon = TMsgIcon::Warning;
    // The numbers are the answers ReadBankFile expects from askPalette: 0 matches the colours, 1
    // keeps the file's numbers, 2 cancels. Anything but yes or no counts as cancel.
    switch (CurrentHost().Message(request)) {
    case TMsgAnswer::Yes:
        return 0;
    case TMsgAnswer::No:
        return 1;
    default:
        return 2;
    }
}

} // namespace tamrie
