// Hints are a short text, a "|" and a status text. These split them for the tool tips and the
// status line.
#pragma once

#include <QString>

namespace tamrie {

// The part before the first "|", or the whole hint when it has none.
QString ShortHint(const QString &hint);
// The part after the first "|", or the whole hint when it has none.
QString LongHint(const QString &hint);

} // namespace tamrie
