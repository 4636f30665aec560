// Item bank files (.B00-.B99 for banks 0-99, .C00-.C99 for banks 100-199): a 52-byte head with
// the magic "BANK" and a 6-bit palette, then 10 row blocks of 15 item records. Every colour goes
// onto the 16 standard colours; bad files raise EImageFileError.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/paper.h"
#include "platform/raster.h"
#include "platform/short_string.h"

namespace tamrie {

struct TBankSlot;

inline constexpr int BankHeadSize = 52;
inline constexpr int BankItemRecordSize = 586;
inline constexpr int BankRowBlockSize = BankColumns * BankItemRecordSize; // 8,790
inline constexpr int BankFileSize = BankHeadSize + BankRows * BankRowBlockSize; // 87,952
// Lines of the 8-bit picture that a row block decodes into.
inline constexpr int BankPixelLineSize = 588;

// The bank file as it lies on disk.
struct TBankFile {
    std::array<uint8_t, BankFileSize> Bytes{};
};

using PTransColorTable = TTransColorTable *;

// A picture or bank file that cannot be read; the message is one of the texts 1009-1013.
class EImageFileError : public std::runtime_error {
public:
    EImageFileError(int code, const std::string &cp1250Message);
    int code() const { return code_; }
    // The message in code page 1250 (what() holds the same bytes).
    const std::string &message() const { return message_; }

private:
    int code_;
    std::string message_;
};

// Codes: 0 bad format, 1 damaged header, 2 unknown data format, 3 compressed, 4 out of memory.
// Any other code raises nothing.
void RaiseImageFileError(int code);

// The head that the writers put in front of the rows: "BANK" and the 16 standard colours with
// each component shifted right by 2.
const std::array<uint8_t, BankHeadSize> &BuildBankFileHeader();

// The nearest of the 16 standard colours to a 6-bit colour (components 0..63), by the sum of
// the component differences; a tie goes to the higher index.
int NearestPaletteColor(int red6, int green6, int blue6);
// The same for an opaque pixel (each component shifted right by 2 first).
int NearestPaletteColorOfPixel(QRgb pixel);

// Writes the paper's picture and transparency table as a bank file. Raises EImageFileError or
// a file error; a failed write leaves any existing file as it was.
void WriteBankFile(const TPaper &paper, const ShortString &fileName);

// The palette question of paletteMode 2: 0 keeps the nearest-colour map, 1 keeps the indexes,
// 2 cancels.
using TPaletteQuestion = std::function<int()>;
// Reads a bank file into the paper. paletteMode 0 keeps the file's indexes, 1 maps the file's
// palette onto the nearest standard colours, 2 does the same but asks first when the palette
// differs. True when the user cancelled (the paper is then unchanged). Raises EImageFileError
// for a file that is not a whole bank file; the paper is then unchanged as well.
bool ReadBankFile(TPaper &paper, const ShortString &fileName, int paletteMode,
                  const TPaletteQuestion &askPalette);
// The picture editor's question for paletteMode 2, asked through the host: Yes 0, No 1,
// Cancel 2.
int PalettePrompt();

// Writes any 585x290 picture as a bank file. Without noPrompt an existing file is replaced
// only after the overwrite question says yes. Raises a file error when it cannot be written;
// the old file then stays as it was.
void SaveBankBitmapFile(const TRaster &bitmap, const TTransColorTable *transparency,
                        const TItemFlagTable *flags, bool noPrompt, const ShortString &fileName);

// The extension of a bank's file: ".B05", ".B42", ".C07", ".C42".
ShortString BankFileExtension(int bank);

// Loads bank `bank` into a slot from baseName + extension, else from the executable's folder
// + "TAMRIE" + extension (then the result is true). A missing, short or foreign file leaves
// the slot without a picture (bank 0 gets its built-in picture). Never raises or asks.
bool LoadBankBitmap(const ShortString &baseName, int bank, TBankSlot &slot);

// Turns one row block of a bank file into 29 lines of 588 bytes, one colour index 0..15 a
// byte, stored bottom-up: the row's top line goes to the last of the 29 lines, item k to
// columns k*39 .. k*39+38.
void DecodeBankItemRows(std::span<uint8_t, BankItemHeight * BankPixelLineSize> pixels,
                        std::span<const uint8_t, BankRowBlockSize> rowData);

// File access of the bank files, through the program's path layer.
// Whether a file exists (any letter case).
bool BankFileExistsAt(const ShortString &fileName);
// The whole file; empty when it cannot be read.
std::vector<uint8_t> ReadBankBytes(const ShortString &fileName);
// Replaces the file by a complete new one (a temporary file beside it, renamed over it);
// raises EBankFileWrite when that fails, leaving the old file as it was.
void WriteBankBytes(const ShortString &fileName, const std::vector<uint8_t> &bytes);
// Asks whether an existing bank file may be replaced.
bool ConfirmBankOverwrite(const ShortString &fileName);
// The executable's folder + "TAMRIE", the base name of the default bank files.
ShortString DefaultBankBase();

// A bank or BMP file that could not be written; what() is the file name (code page 1250).
class EBankFileWrite : public std::runtime_error {
public:
    EBankFileWrite(const std::string &cp1250FileName, const QString &reason)
        : std::runtime_error(cp1250FileName), reason_(reason) {}
    // Why the platform refused, in its own words.
    const QString &reason() const { return reason_; }

private:
    QString reason_;
};

// Bank 0: the built-in picture "BNK000BITMAP" replaces the picture. Other banks: nothing.
void LoadBuiltInBank(int bank, std::unique_ptr<TRaster> &picture);

} // namespace tamrie
