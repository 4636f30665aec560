// Plain pixel buffers stand in for Windows bitmaps. A colour raster holds opaque 32-bit pixels
// 0xFFRRGGBB so that a QImage of Format_RGB32 can wrap the same memory; every comparison of
// pixels looks at the low 24 bits only. A mask holds one bit per pixel (stored a byte each).
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <cstdint>
#include <vector>

namespace tamrie {

inline constexpr QRgb kOpaque = 0xFF000000u;
inline constexpr QRgb RgbOf(QRgb p) { return p & 0x00FFFFFFu; }
inline constexpr bool SameColour(QRgb a, QRgb b) { return RgbOf(a) == RgbOf(b); }
inline constexpr QRgb MakePixel(int r, int g, int b)
{
    return kOpaque | (static_cast<QRgb>(r & 255) << 16) | (static_cast<QRgb>(g & 255) << 8) |
           static_cast<QRgb>(b & 255);
}

class TRaster {
public:
    TRaster() = default;
    TRaster(int width, int height, QRgb fill = kOpaque) { resize(width, height, fill); }

    void resize(int width, int height, QRgb fill = kOpaque)
    {
        width_ = width < 0 ? 0 : width;
        height_ = height < 0 ? 0 : height;
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill | kOpaque);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool isNull() const { return width_ == 0 || height_ == 0; }
    QRect rect() const { return {0, 0, width_, height_}; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Reads outside the raster give black; writes outside it are dropped.
    QRgb pixel(int x, int y) const { return contains(x, y) ? pixels_[index(x, y)] : kOpaque; }
    void setPixel(int x, int y, QRgb p)
    {
        if (contains(x, y))
            pixels_[index(x, y)] = p | kOpaque;
    }
    QRgb *scanLine(int y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
    const QRgb *scanLine(int y) const
    {
        return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
    }
    void fill(QRgb p) { std::fill(pixels_.begin(), pixels_.end(), p | kOpaque); }

    std::vector<QRgb> &pixels() { return pixels_; }
    const std::vector<QRgb> &pixels() const { return pixels_; }

    // A QImage over the same memory, for QPainter and for showing; valid while the raster
    // lives and is not resized.
    QImage wrap()
    {
        return QImage(reinterpret_cast<uchar *>(pixels_.data()), width_, height_, width_ * 4,
                      QImage::Format_RGB32);
    }
    // A deep copy, for widgets and for saving.
    QImage toImage() const
    {
        QImage img(width_, height_, QImage::Format_RGB32);
        for (int y = 0; y < height_; ++y)
            std::copy(scanLine(y), scanLine(y) + width_, reinterpret_cast<QRgb *>(img.scanLine(y)));
        return img;
    }
    static TRaster fromImage(const QImage &image)
    {
        QImage img = image.convertToFormat(QImage::Format_RGB32);
        TRaster r(img.width(), img.height());
        for (int y = 0; y < r.height_; ++y) {
            const QRgb *src = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            QRgb *dst = r.scanLine(y);
            for (int x = 0; x < r.width_; ++x)
                dst[x] = src[x] | kOpaque;
        }
        return r;
    }

    friend bool operator==(const TRaster &a, const TRaster &b)
    {
        if (a.width_ != b.width_ || a.height_ != b.height_)
            return false;
        for (size_t i = 0; i < a.pixels_.size(); ++i)
            if (!SameColour(a.pixels_[i], b.pixels_[i]))
                return false;
        return true;
    }

private:
    size_t index(int x, int y) const
    {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<QRgb> pixels_;
};

// A monochrome picture: true is a 1 bit (white), false a 0 bit (black).
class TMask {
public:
    TMask() = default;
    TMask(int width, int height, bool fill = false) { resize(width, height, fill); }

    void resize(int width, int height, bool fill = false)
    {
        width_ = width < 0 ? 0 : width;
        height_ = height < 0 ? 0 : height;
        bits_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill ? 1 : 0);
    }
    int width() const { return width_; }
    int height() const { return height_; }
    bool isNull() const { return width_ == 0 || height_ == 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Outside the mask reads as 0.
    bool bit(int x, int y) const { return contains(x, y) && bits_[index(x, y)] != 0; }
    void setBit(int x, int y, bool on)
    {
        if (contains(x, y))
            bits_[index(x, y)] = on ? 1 : 0;
    }
    void fill(bool on) { std::fill(bits_.begin(), bits_.end(), on ? 1 : 0); }
    friend bool operator==(const TMask &a, const TMask &b)
    {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.bits_ == b.bits_;
    }

private:
    size_t index(int x, int y) const
    {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> bits_;
};

} // namespace tamrie
