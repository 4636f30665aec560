// The scene, bank and picture statements of a running program: "target = source" between the
// live scene, scene files, bank files, picture files and the printer, copying scene cells or
// pixels; loading item banks; and the picture editor opened by a program.
#pragma once

#include <cstdint>

#include "core/program_buffer.h"
#include "interpreter/positions.h"
#include "runtime/picture_options.h"

namespace tamrie {

// Reads one side after its keyword (RunPos behind the keyword).
void ReadPictureSide(TIconCode keyword, TPictureSpec &side);
// The file a side number stands for (see TPictureSpec); sets Name, IsFile and New.
void NameSideByNumber(TPictureSpec &side);

// The statement with its command word; RunPos behind the word.
void ExecuteScreenCommand(TIconCode code);
void SkipScreenCommand();
// Copies between the two sides: cells or pixels, as the sides ask.
void PictureTransfer(TPictureSpec &target, TPictureSpec &source, bool scaled, bool noAsk);
void CopySceneCells(TPictureSpec &target, TPictureSpec &source, bool noAsk);
void CopyScenePixels(TPictureSpec &target, TPictureSpec &source, bool scaled, bool noAsk);

// After "Objects =": loads the banks listed (all for Infinity, those the program's items use
// for an empty list).
void ExecuteLoadBanksCommand();
void SkipLoadBanksCommand();

// The picture editor opened by a running program on a picture file or a bank item; the run
// waits while a person draws (an unattended run cannot).
void ExecutePaintObjectCommand();

} // namespace tamrie
