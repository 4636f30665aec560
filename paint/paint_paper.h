// Making and ending the paper of the picture editor (the record is shared with the bank files).
#pragma once

#include "core/paper.h"

#include <QSize>

namespace tamrie {

// Pointer to the 150 transparency bytes laid out as the paper's.
using PTransColorTable = TTransColorTable *;

// A black picture of the size and no transparency colour for any item.
void InitPaper(TPaper &paper, QSize size);
// Lets the picture go.
void DonePaper(TPaper &paper);

} // namespace tamrie
