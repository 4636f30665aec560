// The pictures of the help pages: a page names program words in an image source
// "icons:CmdStep,CmdLeft,0.61" (command names of the command table, or bank.item for items,
// keys, constants and variables), and the help window draws them as the program view would,
// one row of icons per program line (a line ends after each EndOfLine).
#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "core/program_buffer.h"

namespace tamrie {

inline constexpr const char *HelpIconScheme = "icons";

// The words of an image source after "icons:"; false when a name is unknown.
bool ParseHelpIcons(const QString &spec, std::vector<TIconCode> &codes);

// The words drawn in rows over a white background; a null image for no words.
QImage DrawHelpIcons(const std::vector<TIconCode> &codes);

} // namespace tamrie
