// A text measure with every character 6 pixels wide and a 16-pixel line, so widths in tests do
// not depend on the installed fonts.
#pragma once

#include <QString>

#include "platform/fonts.h"

namespace tamrie::test {

struct FixedMeasure final : ITextMeasure {
    int textWidth(const TFontSpec &, const QString &text) const override { return 6 * static_cast<int>(text.size()); }
    int textHeight(const TFontSpec &) const override { return 16; }
    int textAscent(const TFontSpec &) const override { return 13; }
};

} // namespace tamrie::test
