// Programs written by earlier releases are brought up to the present words when they are
// loaded. A version-1 file has its own command numbering and is rewritten whole; files of
// versions 2 and 3 get the fix-ups that their file date calls for, in the order of the table
// below. All of them work in place on the program buffer, one word at a time from the first
// to the last, and change each word at most once.
//
// What the program-file loader passes: the buffer just read (count already cut to the words
// that came) and, for choosing the fix-ups, the file's last-write date as a local QDateTime
// (FileDatedUpTo with the limits below; each limit itself is included). The loader marks the
// program modified where the routines say so.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstddef> // before program_buffer.h, which uses size_t

#include "core/program_buffer.h"

namespace tamrie {

// Last file dates (inclusive) that still need each fix-up.
inline QDateTime KeyCodeFixUpLimit() { return {QDate(1998, 8, 27), QTime(21, 30)}; }
inline QDateTime ValueBankFixUpLimit() { return {QDate(1998, 11, 10), QTime(2, 30)}; }
inline QDateTime ScreenCodeFixUpLimit() { return {QDate(1999, 2, 3), QTime(20, 0)}; }
inline QDateTime EmptyLiteralFixUpLimit() { return {QDate(1999, 2, 28), QTime(0, 0)}; }

// True when the file date lies on or before the limit. A file whose date is unknown (an
// invalid QDateTime) is taken as a present-day file and gets no fix-up.
inline bool FileDatedUpTo(const QDateTime &fileDate, const QDateTime &limit)
{
    return fileDate.isValid() && fileDate <= limit;
}

// Rewrites a version-1 program into the present words and puts the program-start command and
// a separator in front. False when the result would pass MaxProgramWords; the buffer is then
// partly converted (never past its end) and the caller discards it.
bool ConvertVersion1Program(TProgramBuffer &program);

// Bank 201 items 70, 71, 72 -> 54, 50, 70 (each word looked at once, so an old 72 stays 70).
void RemapLegacyKeyCodes(TProgramBuffer &program);

// Value banks moved (202->203, 203->204, 204->206, 205->207, 206->209, 207->210, item
// kept); the typed-character and key-constant words become commands. Always true: the caller
// marks the program modified.
bool UpgradeValueBankCodes(TProgramBuffer &program);

// Every literal word whose text is empty (an empty entry is made where the key has none) and
// every bare literal icon becomes the empty field. Works on the document's text table. Returns
// the number of words changed; the caller marks the program modified when it is not 0.
int ReplaceEmptyLiterals(TProgramBuffer &program);
// Programs saved before the picture commands were merged into the screen command: a picture
// word becomes the screen command, and so does a transparency word whose area argument is
// followed by "=". The program is marked modified for every such construct met; the shared
// token state is the same afterwards. It reads arguments with the scanner, so it is defined
// with the language services (language/legacy_screen_codes.cpp).
void RemapLegacyScreenCodes();

} // namespace tamrie
