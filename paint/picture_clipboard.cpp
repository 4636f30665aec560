/*
 * Turns pictures, items and text into clipboard data and back, reducing pictures to the standard
 * colours on the way. An item travels as a fixed block built by EncodeItemBlock and checked by
 * DecodeItemBlock; other pictures go through QImage. The readers return nothing when the clipboard
 * lacks the kind asked for or when the data does not decode, so callers test the result instead of
 * catching errors.
 */
#include "paint/picture_clipboard.h"

#include "core/bank_file.h"
#include "core/bmp_file.h"
#include "core/paper.h"
#include "platform/codepage.h"
#include "platform/palette.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cstring>
#include <vector>

namespace tamrie {

namespace {

// Little-endian, whatever the byte order of the machine. Each byte is widened before the shift,
// because a high byte moved up by 24 would not fit a signed int.
uint32_t Get32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
int Get16(const uint8_t *p) { return p[0] | (p[1] << 8); }

// The header an item block must carry: 40 bytes, 39 x 29 bottom-up, one plane, 4 bits, no
// compression.
bool IsItemHeader(const uint8_t *h)
{
    // A positive height is what makes the rows run bottom-up. A top-down bitmap carries -29, which
    // reads here as 0xFFFFFFE3 and is refused.
    return Get32(h) == 40 && Get32(h + 4) == static_cast<uint32_t>(BankItemWidth) &&
           Get32(h + 8) == static_cast<uint32_t>(BankItemHeight) && Get16(h + 12) == 1 && Get16(h + 14) == 4 &&
           Get32(h + 16) == 0;
}

QClipboard *Clipboard() { return QGuiApplication::clipboard(); }

} // namespace

// The size adds up as 1 transparency byte + 40 header + 16 x 4 colours + 29 x 20 pixels = 685. A
// row of 39 pixels at 4 bits needs 19.5 bytes, which become 20, already a multiple of four as
// bitmap rows require.
QByteArray EncodeItemBlock(const TRaster &picture, int left, int top, uint8_t transColor)
{
    TRaster item(BankItemWidth, BankItemHeight, PalettePixel(0));
    for (int y = 0; y < BankItemHeight; ++y)
        for (int x = 0; x < BankItemWidth; ++x)
            item.setPixel(x, y, picture.pixel(left + x, top + y));
    QByteArray block;
    block.reserve(ItemBlockSize);
    block.append(static_cast<char>(transColor));
    WriteBmp4(item, QSize(BankItemWidth, BankItemHeight),
              [&block](int kind, const uint8_t *data, size_t count) {
                  // The file header of the head stays out: the block starts at the picture header.
                  if (kind == 0)
                      block.append(reinterpret_cast<const char *>(data) + 14, static_cast<qsizetype>(count) - 14);
                  else
                      block.append(reinterpret_cast<const char *>(data), static_cast<qsizetype>(count));
                  return true;
              },
              0);
    return block;
}

std::optional<TClipboardItem> DecodeItemBlock(const QByteArray &block)
{
    // Has to come first, as the header test below reads fixed positions without looking at the
    // size. A longer block is accepted.
    if (block.size() < ItemBlockSize)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uint8_t *>(block.constData());
    // The transparency byte is a colour 0..15 or has bit 7 set; anything else is not ours.
    if (!IsItemHeader(bytes + ItemBlockHeaderOffset) || (bytes[0] >= 16 && bytes[0] < 0x80))
        return std::nullopt;
    TClipboardItem item;
    item.TransColor = bytes[0];
    item.Picture.resize(BankItemWidth, BankItemHeight, PalettePixel(0));
    TBmpTarget target{&item.Picture, BankItemWidth, BankItemHeight};
    // Read position in the block, starting behind the transparency byte; the callback moves it on
    // by the bytes actually copied.
    size_t at = ItemBlockHeaderOffset;
    try {
        ReadBmp(target, 0, [&](int kind, uint8_t *buffer, size_t count, TBmpTarget &) {
            // Kinds 0 and 3 take nothing from the block, so the read position stays where it is.
            // The encoder left the file header out, so there is none to deliver.
            if (kind == 0)
                return false;
            if (kind == 3)
                return true;
            // The header may announce a longer colour table than the block holds: what lies
            // beyond the block reads as zeros, and the lines end where the block ends.
            const size_t size = static_cast<size_t>(block.size());
            // With the position at 680 of 685 and 20 bytes wanted, 5 are copied and 15 become
            // zeros. The comparison with size comes first because the unsigned subtraction would
            // wrap round once the position lay beyond the end.
            const size_t have = at < size ? std::min(count, size - at) : 0;
            std::memcpy(buffer, bytes + at, have);
            std::memset(buffer + have, 0, count - have);
            at += have;
            return kind != 4 || have == count;
        });
    } catch (const EImageFileError &) {
        // A bitmap the reader rejects becomes an empty result, the same answer as for a bad
        // header.
        return std::nullopt;
    }
    return item;
}

QImage StandardColorImage(const TRaster &picture, const QRect &part)
{
    // A rectangle of negative width or height gives an empty image, and the loops then do not run.
    QImage image(std::max(0, part.width()), std::max(0, part.height()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = PalettePixel(NearestPaletteColorOfPixel(picture.pixel(part.left() + x, part.top() + y)));
    }
    return image;
}

std::optional<TRaster> ImageToStandardColors(const QImage &image, int maxWidth, int maxHeight)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    // A photograph from another program is cut to the page rather than kept whole in memory.
    const QImage img = image.copy(0, 0, std::min(image.width(), maxWidth), std::min(image.height(), maxHeight))
                           .convertToFormat(QImage::Format_RGB32);
    TRaster out(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        QRgb *dst = out.scanLine(y);
        for (int x = 0; x < img.width(); ++x)
            dst[x] = PalettePixel(NearestPaletteColorOfPixel(src[x] | kOpaque));
    }
    return out;
}

void PutItemOnClipboard(const QByteArray &block, const QImage &image)
{
    // The clipboard takes ownership of the object in setMimeData, so it is not deleted here.
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(PaintClipboardFormat), block);
    // Both forms go into one object because setMimeData replaces the whole clipboard content; a
    // second call would drop the block.
    data->setImageData(image);
    Clipboard()->setMimeData(data);
}

void PutPictureOnClipboard(const QImage &image) { Clipboard()->setImage(image); }

void PutTextOnClipboard(const ShortString &text) { Clipboard()->setText(ToQString(text)); }

bool ClipboardHasItem()
{
    // Qt may return null when there is no clipboard data, so the pointer is tested before the
    // format, as in the functions below.
    const QMimeData *data = Clipboard()->mimeData();
    return data && data->hasFormat(QString::fromLatin1(PaintClipboardFormat));
}

bool ClipboardHasPicture()
{
    const QMimeData *data = Clipboard()->mimeData();
    return data && data->hasImage();
}

bool ClipboardHasText()
{
    const QMimeData *data = Clipboard()->mimeData();
    return data && data->hasText();
}

std::optional<QByteArray> ItemBlockFromClipboard()
{
    const QMimeData *data = Clipboard()->mimeData();
    if (!data || !data->hasFormat(QString::fromLatin1(PaintClipboardFormat)))
        return std::nullopt;
    return data->data(QString::fromLatin1(PaintClipboardFormat));
}

std::optional<TRaster> PictureFromClipboard(int maxWidth, int maxHeight)
{
    const QMimeData *data = Clipboard()->mimeData();
    if (!data)
        return std::nullopt;
    // The image is tried first, so an item that PutItemOnClipboard stored with its image comes
    // back by this route. The block is used only when no image is offered. An image that turns out
    // to be empty gives nothing, without a second try at the block.
    if (data->hasImage())
        return ImageToStandardColors(qvariant_cast<QImage>(data->imageData()), maxWidth, maxHeight);
    if (auto block = ItemBlockFromClipboard())
        if (auto item = DecodeItemBlock(*block))
            return item->Picture;
    return std::nullopt;
}

std::optional<ShortString> TextFromClipboard()
{
    const QMimeData *data = Clipboard()->mimeData();
    if (!data || !data->hasText())
        return std::nullopt;
    return ToShortString(data->text());
}

} // namespace tamrie
