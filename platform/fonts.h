// Fonts: the small record the program keeps for a font, the substitution of the original
// Windows font names by the fonts we ship with (Debian's fonts-liberation, metric twins of
// Arial, Times New Roman and Courier New, and fonts-dejavu-core), and the one interface that
// measures text. Text width decides the program layout, so every measurement goes through
// CurrentTextMeasure(); a test may install its own measure.
#pragma once

#include "platform/state.h"

#include <QFont>
#include <QString>

namespace tamrie {

// The screen resolution that points are converted at, fixed so that layouts do not depend on
// the machine.
inline constexpr int kScreenPixelsPerInch = 96;

struct TFontSpec {
    QString name = QStringLiteral("System");
    int size = 8;   // points; used while height is 0
    int height = 0; // pixels as a Windows font height: negative = character height, positive = cell height
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    friend bool operator==(const TFontSpec &, const TFontSpec &) = default;
};

// The installed family that stands in for a font name (letter case ignored). Names without an
// entry are kept: an installed font of that name is used, with the fallback family behind it.
QString SubstituteFontFamily(const QString &name);
// The family used when nothing else fits.
QString FallbackFontFamily();

// The character height in pixels of a size in points (rounded as Windows' MulDiv).
int PointsToPixels(int points);

// The Qt font for a record: substituted family, pixel size, style, no antialiasing.
QFont MakeFont(const TFontSpec &spec);

class ITextMeasure {
public:
    virtual ~ITextMeasure() = default;
    // The advance width of the text in pixels.
    virtual int textWidth(const TFontSpec &font, const QString &text) const = 0;
    // The height of a line (ascent + descent) in pixels.
    virtual int textHeight(const TFontSpec &font) const = 0;
    // The ascent (base line below the top of the cell) in pixels.
    virtual int textAscent(const TFontSpec &font) const = 0;
};

// Measures with QFontMetrics of MakeFont.
class TQtTextMeasure final : public ITextMeasure {
public:
    int textWidth(const TFontSpec &font, const QString &text) const override;
    int textHeight(const TFontSpec &font) const override;
    int textAscent(const TFontSpec &font) const override;
};

struct TTextMeasureState {
    const ITextMeasure *override = nullptr; // not owned; null = the Qt measure
};

// The measure in use: the installed override of TCurrent<TTextMeasureState>, or the Qt one.
const ITextMeasure &CurrentTextMeasure();

} // namespace tamrie
