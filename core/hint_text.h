// Hints are a short text, a "|" and a status text; a status text may carry a position before a
// TAB (the program view's row and column). These split them for the tool tips, the status line
// and its position panel.
#pragma once

#include <QString>

namespace tamrie {

// The part before the first "|", or the whole hint when it has none.
QString ShortHint(const QString &hint);
// The part after the first "|", or the whole hint when it has none.
QString LongHint(const QString &hint);
// The part after the first TAB, or the whole text when there is none.
QString TextAfterTab(const QString &text);
// The part before the first TAB, or empty when there is none.
QString TextBeforeTab(const QString &text);

} // namespace tamrie
