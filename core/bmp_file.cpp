/*
 * Converts between rasters in memory and BMP data, passing the data through callbacks in numbered
 * chunks so that the same code serves files, streams and byte arrays. WriteBmp4 sends a head and
 * then 4-bit lines, bottom line first. ReadBmpMapped takes the chunks in file order, checks the
 * headers, maps the colours and places the lines from the top left of the target; ReadBmp is the
 * same with the 16 standard colours as the map. The paper functions join these to the bank file
 * access, and DeviceBitmapToPaper applies the same placing and colours to a raster.
 */
#include "core/bmp_file.h"

#include <QBuffer>
#include <QIODevice>
#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "core/bank_file.h"
#include "core/item_drawing.h"
#include "platform/palette.h"

namespace tamrie {

// BMP lines are padded to whole groups of 32 bits. A line of 585 pixels at 4 bits has 2340 bits,
// is rounded up to 2368 and takes 296 bytes. The product is formed in 64 bits so that a large
// width cannot overflow it.
int BytesPerScanLine(int width, int bitsPerPixel)
{
    const long long bits = static_cast<long long>(width) * bitsPerPixel;
    return static_cast<int>(((bits + 31) & ~31LL) / 8);
}

namespace {

// Low byte first, as BMP stores its numbers, whatever the byte order of the machine.
void Put16(uint8_t *p, int v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int Get16(const uint8_t *p) { return p[0] | (p[1] << 8); }

QRgb StandardOfPixel(QRgb p) { return PalettePixel(NearestPaletteColorOfPixel(p)); }

// Lines longer than this are taken as a damaged header rather than allocated.
constexpr long long MaxLineBytes = 1LL << 28;

} // namespace

// Chunk 0 is the whole head, and each chunk 1 is one padded line. The border is skipped at the
// left and top of the picture, while size counts only the pixels written.
void WriteBmp4(const TRaster &picture, QSize size, const TWriteChunk &writeChunk, int border)
{
    const int width = std::max(0, size.width());
    const int height = std::max(0, size.height());
    const int lineBytes = BytesPerScanLine(width, 4);
    std::vector<uint8_t> line;
    try {
        line.assign(static_cast<size_t>(lineBytes), 0);
    } catch (const std::bad_alloc &) {
        // This raises, so the code below never runs with an empty line buffer.
        RaiseImageFileError(4);
    }

    std::array<uint8_t, Bmp4HeadSize> head{};
    head[0] = 'B';
    head[1] = 'M';
    Put32(&head[2], static_cast<uint32_t>(lineBytes) * static_cast<uint32_t>(height) + Bmp4HeadSize);
    Put32(&head[10], Bmp4HeadSize);
    Put32(&head[14], 40);
    Put32(&head[18], static_cast<uint32_t>(width));
    // A positive height declares the lines as stored bottom-up, which the loop below must match by
    // starting at height - 1.
    Put32(&head[22], static_cast<uint32_t>(height));
    Put16(&head[26], 1);
    Put16(&head[28], 4);
    for (int n = 0; n < 16; ++n) {
        QRgb c = PalettePixel(n);
        // The colour table starts at 54, after the 14-byte file header and the 40-byte info
        // header. An entry is blue, green, red and a fourth byte that stays zero.
        head[static_cast<size_t>(54 + n * 4)] = static_cast<uint8_t>(qBlue(c));
        head[static_cast<size_t>(55 + n * 4)] = static_cast<uint8_t>(qGreen(c));
        head[static_cast<size_t>(56 + n * 4)] = static_cast<uint8_t>(qRed(c));
    }
    writeChunk(0, head.data(), head.size());

    for (int y = height - 1; y >= 0; --y) {
        // Pixels are combined into the bytes with OR, so what the previous line left must be
        // cleared first; this also keeps the padding zero.
        std::fill(line.begin(), line.end(), 0);
        for (int x = 0; x < width; ++x) {
            const int index = NearestPaletteColorOfPixel(picture.pixel(x + border, y + border));
            // The left pixel of a pair takes the high half of the byte: indexes 3 and 10 give
            // 0x3A.
            line[static_cast<size_t>(x / 2)] |= static_cast<uint8_t>((x & 1) ? index : index << 4);
        }
        writeChunk(1, line.data(), line.size());
    }
}

// Chunk kinds are 0 file header, 1 info header, 2 colour table, 3 a question that carries the
// finished info header and no file data, and 4 one pixel line. They are asked for in this order,
// which a callback reading a stream relies on. Bad headers raise before the target picture is
// touched.
void ReadBmpMapped(TBmpTarget &target, int border, const TReadChunk &readChunk,
                   const std::function<QRgb(QRgb)> &mapColour)
{
    std::array<uint8_t, 14> fileHeader{};
    // A callback that returns false here has no file header to offer, and the "BM" check is then
    // skipped.
    if (readChunk(0, fileHeader.data(), fileHeader.size(), target) &&
        (fileHeader[0] != 'B' || fileHeader[1] != 'M'))
        RaiseImageFileError(0);

    std::array<uint8_t, 40> info{};
    // The size field is read alone because it decides which header form, 12 or 40 bytes, the
    // remaining bytes follow.
    readChunk(1, info.data(), 4, target);
    const uint32_t headerSize = Get32(info.data());
    bool core = false;
    long long storedWidth = 0, storedHeight = 0;
    int planes = 0, bits = 0;
    uint32_t compression = 0, coloursUsed = 0;
    if (headerSize == 12) {
        std::array<uint8_t, 8> rest{};
        readChunk(1, rest.data(), rest.size(), target);
        core = true;
        storedWidth = Get16(&rest[0]);
        storedHeight = Get16(&rest[2]);
        planes = Get16(&rest[4]);
        bits = Get16(&rest[6]);
        // The info header the callback sees is always the 40-byte form.
        Put32(&info[0], 40);
        Put32(&info[4], static_cast<uint32_t>(storedWidth));
        Put32(&info[8], static_cast<uint32_t>(storedHeight));
        Put16(&info[12], planes);
        Put16(&info[14], bits);
    } else if (headerSize == 40) {
        readChunk(1, info.data() + 4, 36, target);
        // Width and height are signed: without the cast a negative height would turn into a huge
        // line count.
        storedWidth = static_cast<int32_t>(Get32(&info[4]));
        storedHeight = static_cast<int32_t>(Get32(&info[8]));
        planes = Get16(&info[12]);
        bits = Get16(&info[14]);
        compression = Get32(&info[16]);
        coloursUsed = Get32(&info[32]);
    } else {
        RaiseImageFileError(1);
    }
    if ((bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) || planes != 1)
        RaiseImageFileError(2);
    if (compression != 0)
        RaiseImageFileError(3);
    // Zero means a full table, for example 16 entries at 4 bits.
    if (coloursUsed == 0 && bits <= 8)
        coloursUsed = 1u << bits;
    // The table has room for 256 entries; a longer one is cut there.
    coloursUsed = std::min<uint32_t>(coloursUsed, 256);

    std::array<QRgb, 256> table{};
    if (coloursUsed > 0) {
        // The 12-byte header goes with 3-byte table entries, the other with 4-byte ones; both
        // begin blue, green, red.
        const size_t entry = core ? 3 : 4;
        std::vector<uint8_t> raw(coloursUsed * entry);
        readChunk(2, raw.data(), raw.size(), target);
        for (uint32_t i = 0; i < coloursUsed; ++i)
            table[i] = MakePixel(raw[i * entry + 2], raw[i * entry + 1], raw[i * entry]);
    }

    // The callback gets the target by reference and the sizes are taken from it only afterwards,
    // so it can still set them or the picture from the header. False ends the read with no pixels
    // placed.
    if (!readChunk(3, info.data(), info.size(), target))
        return;

    // The border is added once, as an empty strip at the left and top only.
    const int targetWidth = std::max(0, target.Width) + border;
    const int targetHeight = std::max(0, target.Height) + border;
    const long long lineBytes =
        storedWidth > 0 ? ((storedWidth * bits + 31) & ~31LL) / 8 : 0;
    // The header can announce any width, so the length is worked out in 64 bits and limited before
    // it is cast for the allocation.
    if (lineBytes > MaxLineBytes)
        RaiseImageFileError(4);

    // A picture of exactly the target's size is read into straight away: the lines would
    // cover all of it.
    const bool inPlace = target.Picture && target.Picture->width() == targetWidth &&
                         target.Picture->height() == targetHeight && !target.Picture->isNull();
    TRaster own;
    TRaster &image = inPlace ? *target.Picture : own;
    std::vector<uint8_t> line;
    try {
        if (!inPlace)
            own.resize(targetWidth, targetHeight, PalettePixel(0));
        line.assign(static_cast<size_t>(lineBytes), 0);
    } catch (const std::bad_alloc &) {
        RaiseImageFileError(4);
    }
    // Clearing waits until the line buffer exists, so running out of memory leaves the old picture
    // intact. It is needed for the border and for lines that a short file does not deliver.
    if (inPlace)
        image.fill(PalettePixel(0));

    // The colour table is mapped once, not at every pixel; pixels past it take its last entry.
    // (A table is there whenever pixels are indices: up to 8 bits a pixel.) Every colour is
    // made opaque as it is mapped, so the lines read are the picture's pixels as they stand.
    std::array<QRgb, 256> mappedTable{};
    for (uint32_t i = 0; i < coloursUsed && bits <= 8; ++i)
        mappedTable[i] = mapColour(table[i]) | kOpaque;
    // With 10 colours in a 4-bit file, indexes 10..15 all show entry 9, and no index can reach an
    // unset entry.
    for (uint32_t i = coloursUsed; i < 256 && coloursUsed > 0 && bits <= 8; ++i)
        mappedTable[i] = mappedTable[coloursUsed - 1];
    // Four bits a pixel (the built-in pictures): each byte is two pixels, looked up as a pair.
    std::array<uint64_t, 256> pairTable{};
    if (bits == 4)
        for (size_t pair = 0; pair < 256; ++pair) {
            // Byte 0x3A becomes entries 3 and 10 side by side in memory order. Copying with memcpy
            // keeps that order on any machine and needs no alignment of the output.
            const QRgb both[2] = {mappedTable[pair >> 4], mappedTable[pair & 15]};
            std::memcpy(&pairTable[pair], both, sizeof both);
        }
    // A picture of many colours comes in runs of one colour: the last one mapped is kept.
    QRgb lastColour = 0;
    // The kept pair must match from the start, because the lambda below calls mapColour only when
    // the colour changes.
    QRgb lastMapped = mapColour(lastColour) | kOpaque;
    auto mapped = [&](QRgb colour) {
        if (colour != lastColour) {
            lastColour = colour;
            lastMapped = mapColour(colour) | kOpaque;
        }
        return lastMapped;
    };
    // Only the last targetHeight lines of the file can land in the picture; the ones below are
    // read and dropped. A top-down file (negative height) stores no lines here.
    const int placed = static_cast<int>(std::min<long long>(storedWidth > 0 ? storedWidth : 0,
                                                            targetWidth - border));
    // A header without width stores no bytes in its lines: however many it announces, none
    // can be read.
    for (long long r = 0; r < storedHeight && lineBytes > 0; ++r) {
        // When the data ends early the lines read so far stay, and the rest keeps colour 0.
        if (!readChunk(4, line.data(), line.size(), target))
            break;
        // The top stored line lands on line `border` from the top.
        const long long lineFromBottom = targetHeight - border - storedHeight + r;
        // With 290 target lines, no border and 300 stored ones, r = 0 gives -10 and is dropped,
        // and r = 10 gives 0, the bottom line. With 280 stored lines r = 0 gives 10, leaving the
        // lowest ten lines empty.
        if (lineFromBottom < 0)
            continue;
        QRgb *out = image.scanLine(static_cast<int>(targetHeight - 1 - lineFromBottom)) + border;
        // Pictures of indices (the resources are) are read a byte at a time through the table.
        if (bits == 4) {
            const uint8_t *in = line.data();
            QRgb *to = out;
            int pairs = placed / 2;
            // Four bytes, eight pixels, a round. At 585 pixels there are 292 pairs, so 73 rounds
            // and nothing for the next loop; the odd last pixel comes from the high half of byte
            // 292.
            for (; pairs >= 4; pairs -= 4, in += 4, to += 8) {
                std::memcpy(to, &pairTable[in[0]], sizeof(uint64_t));
                std::memcpy(to + 2, &pairTable[in[1]], sizeof(uint64_t));
                std::memcpy(to + 4, &pairTable[in[2]], sizeof(uint64_t));
                std::memcpy(to + 6, &pairTable[in[3]], sizeof(uint64_t));
            }
            for (; pairs > 0; --pairs, ++in, to += 2)
                std::memcpy(to, &pairTable[*in], sizeof(uint64_t));
            if (placed & 1)
                out[placed - 1] = mappedTable[line[static_cast<size_t>(placed / 2)] >> 4];
            continue;
        }
        if (bits == 8) {
            for (int x = 0; x < placed; ++x)
                out[x] = mappedTable[line[static_cast<size_t>(x)]];
            continue;
        }
        for (int x = 0; x < placed; ++x) {
            QRgb colour;
            const size_t xs = static_cast<size_t>(x);
            switch (bits) {
            case 1:
                // The leftmost pixel is the top bit of its byte.
                colour = mappedTable[(line[xs / 8] >> (7 - (x & 7))) & 1];
                break;
            case 16: {
                // Five bits a component, red highest. The three low bits are filled with ones, so
                // 31 becomes 255 and 0 becomes 7.
                const int v = Get16(&line[xs * 2]);
                colour = mapped(MakePixel((((v >> 10) & 31) << 3) | 7, (((v >> 5) & 31) << 3) | 7,
                                          ((v & 31) << 3) | 7));
                break;
            }
            case 24:
                colour = mapped(MakePixel(line[xs * 3 + 2], line[xs * 3 + 1], line[xs * 3]));
                break;
            default:
                // At 32 bits the fourth byte of a pixel is not used.
                colour = mapped(MakePixel(line[xs * 4 + 2], line[xs * 4 + 1], line[xs * 4]));
                break;
            }
            out[x] = colour;
        }
    }

    if (!target.Picture || inPlace)
        return;
    TRaster &picture = *target.Picture;
    if (picture.isNull()) {
        // A picture made to the file's size takes the read lines themselves (opaque already).
        picture = std::move(image);
        return;
    }
    // A picture of another size keeps that size: only the part both share is overwritten, from the
    // top left.
    const int copiedWidth = std::min(targetWidth, picture.width());
    for (int y = 0; y < targetHeight && y < picture.height(); ++y)
        std::transform(image.scanLine(y), image.scanLine(y) + copiedWidth, picture.scanLine(y),
                       [](QRgb p) { return p | kOpaque; });
}

void ReadBmp(TBmpTarget &target, int border, const TReadChunk &readChunk)
{
    ReadBmpMapped(target, border, readChunk, StandardOfPixel);
}

// The callback holds a reference to the device, which must outlive it.
TWriteChunk StreamWriteCallback(QIODevice &device)
{
    return [&device](int, const uint8_t *data, size_t count) {
        device.write(reinterpret_cast<const char *>(data), static_cast<qint64>(count));
        return true;
    };
}

TReadChunk StreamReadCallback(QIODevice &device)
{
    return [&device](int kind, uint8_t *buffer, size_t count, TBmpTarget &) {
        // Kind 3 has no bytes in the stream; reading for it would shift all the lines after it.
        if (kind == 3)
            return true;
        const qint64 got = device.read(reinterpret_cast<char *>(buffer), static_cast<qint64>(count));
        // A failed read returns a negative count and is treated as no data.
        const size_t have = got > 0 ? static_cast<size_t>(got) : 0;
        if (have < count)
            std::memset(buffer + have, 0, count - have);
        // A file that ends early ends the picture there; the header checks see zeros.
        return kind != 4 || have == count;
    };
}

// The data is not copied, so it must stay in place while the callback is used. The position lives
// in the callback itself and moves on with each chunk.
TReadChunk BytesReadCallback(const uint8_t *data, size_t size)
{
    return [data, size, at = size_t(0)](int kind, uint8_t *buffer, size_t count, TBmpTarget &) mutable {
        if (kind == 3)
            return true;
        // The position never passes size, so this subtraction cannot wrap.
        const size_t have = std::min(count, size - at);
        if (have > 0)
            std::memcpy(buffer, data + at, have);
        at += have;
        if (have < count)
            std::memset(buffer + have, 0, count - have);
        return kind != 4 || have == count;
    };
}

// The file is built whole in memory first, so WriteBankBytes can replace the old one in a single
// step.
void ExportPaperToBmp(const TPaper &paper, const ShortString &fileName)
{
    std::vector<uint8_t> bytes;
    WriteBmp4(paper.Picture, QSize(paper.Width, paper.Height),
              [&bytes](int, const uint8_t *data, size_t count) {
                  bytes.insert(bytes.end(), data, data + count);
                  return true;
              },
              0);
    WriteBankBytes(fileName, bytes);
}

// The paper keeps its size; a larger BMP loses its right and bottom parts. A file that cannot be
// read arrives as no bytes, its header reads as zeros and the "BM" check raises.
void ImportBmpIntoPaper(TPaper &paper, const ShortString &fileName, bool resetTransparency)
{
    std::vector<uint8_t> bytes = ReadBankBytes(fileName);
    QByteArray data(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    if (resetTransparency)
        paper.TransColorTable.fill(NoTransparency);
    TBmpTarget target{&paper.Picture, paper.Width, paper.Height};
    ReadBmp(target, 0, StreamReadCallback(buffer));
}

// The result is built in a separate raster, so the target stays unchanged when memory runs out,
// and source and target may be the same object.
void DeviceBitmapToPaper(const TRaster &sourceBitmap, TRaster &targetBitmap)
{
    const int width = targetBitmap.width();
    const int height = targetBitmap.height();
    TRaster image;
    try {
        image.resize(width, height, PalettePixel(0));
    } catch (const std::bad_alloc &) {
        return;
    }
    const int storedHeight = sourceBitmap.height();
    const int placed = std::min(sourceBitmap.width(), width);
    for (int r = 0; r < storedHeight; ++r) {
        const int lineFromBottom = height - storedHeight + r;
        if (lineFromBottom < 0)
            continue;
        const int sourceY = storedHeight - 1 - r;
        // This works out equal to sourceY, so the top lines meet: from 300 lines to 290 the lowest
        // ten are dropped.
        const int targetY = height - 1 - lineFromBottom;
        for (int x = 0; x < placed; ++x)
            image.setPixel(x, targetY, StandardOfPixel(sourceBitmap.pixel(x, sourceY)));
    }
    targetBitmap = std::move(image);
}

} // namespace tamrie
