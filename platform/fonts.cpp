/*
 * Turns font records into Qt fonts and measures text with them. MakeFont replaces the name from a
 * fixed table and works out a pixel size from the record's height or point size; TQtTextMeasure
 * builds such a font anew for each measurement. CurrentTextMeasure hands out that measure unless
 * the shared state holds an override.
 */
#include "platform/fonts.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

#include <cmath>

namespace tamrie {

namespace {

struct TFontSubstitute {
    const char *original;
    const char *installed;
};

// Liberation fonts share the metrics of the Windows fonts they replace; the others are the
// nearest in look among what Debian ships in fonts-dejavu-core.
constexpr TFontSubstitute kSubstitutes[] = {
    {"System", "DejaVu Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Small Fonts", "DejaVu Sans"},
    {"MS Serif", "Liberation Serif"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"FixedSys", "DejaVu Sans Mono"},
    {"Terminal", "DejaVu Sans Mono"},
    {"Lucida Console", "DejaVu Sans Mono"},
};

} // namespace

QString FallbackFontFamily() { return QStringLiteral("DejaVu Sans"); }

QString SubstituteFontFamily(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return FallbackFontFamily();
    // The whole name must match: " arial " gives Liberation Sans, while "Arial Black" has no entry
    // and comes back as it is.
    for (const TFontSubstitute &s : kSubstitutes)
        if (trimmed.compare(QLatin1String(s.original), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.installed);
    return trimmed;
}

int PointsToPixels(int points)
{
    // Widened before the multiplication so that a large size can't overflow the product. Size 8
    // gives 768, then 804 / 72 = 11; the sign of the 36 follows n because integer division cuts
    // toward zero.
    const int64_t n = static_cast<int64_t>(points) * kScreenPixelsPerInch;
    // MulDiv rounds halves away from zero.
    const int64_t q = (n >= 0 ? n + 36 : n - 36) / 72;
    return static_cast<int>(q);
}

QFont MakeFont(const TFontSpec &spec)
{
    QFont f;
    const QString family = SubstituteFontFamily(spec.name);
    f.setFamilies(QStringList{family, FallbackFontFamily()});
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setStrikeOut(spec.strikeOut);
    f.setKerning(false);
    int pixels;
    if (spec.height < 0) {
        pixels = -spec.height;
    } else if (spec.height > 0) {
        // A cell height: the largest character height whose line fits in it.
        pixels = spec.height;
        // Family, style and hinting are set above because the measured height depends on them. The
        // search goes down a pixel at a time and stops at 1 even if that line is still too tall.
        while (pixels > 1) {
            f.setPixelSize(pixels);
            if (QFontMetrics(f).height() <= spec.height)
                break;
            --pixels;
        }
    } else {
        pixels = PointsToPixels(spec.size < 0 ? -spec.size : spec.size);
    }
    // Height 0 with size 0 arrives here as 0, and Qt takes only pixel sizes above zero.
    f.setPixelSize(std::max(1, pixels));
    return f;
}

int TQtTextMeasure::textWidth(const TFontSpec &font, const QString &text) const
{
    return QFontMetrics(MakeFont(font)).horizontalAdvance(text);
}

int TQtTextMeasure::textHeight(const TFontSpec &font) const { return QFontMetrics(MakeFont(font)).height(); }

int TQtTextMeasure::textAscent(const TFontSpec &font) const { return QFontMetrics(MakeFont(font)).ascent(); }

const ITextMeasure &CurrentTextMeasure()
{
    static const TQtTextMeasure qtMeasure; // stateless
    const ITextMeasure *m = Current<TTextMeasureState>().override;
    return m ? *m : qtMeasure;
}

} // namespace tamrie
