// Files and folders as a whole, for the file and folder statements: attribute masks and texts,
// sizes and counts of folder trees, deleting and copying trees, copying one file, file dates.
// Paths are the program's (Windows forms, quotes allowed); they reach the disk through the path
// layer only.
#pragma once

#include <QDateTime>
#include <cstdint>

#include "platform/short_string.h"

namespace tamrie {

// Every bit of the 16-bit attribute word matches the mask: its low half marks the bits that do
// not matter, its high half the value of the others.
bool AttributesMatch(int32_t attributes, int32_t mask);
bool IsFolderEntry(int32_t attributes, bool wantFolder);

// "R..A." and the like: for R, H, S, A, D the letter when set, "." when not. A missing file gives
// the file error 12 / -106 (and an empty text when errors are trapped).
ShortString FileAttributesText(const ShortString &path);

// Bytes of the file, or of the files of the folder (and of its sub-folders with
// withSubfolders) whose attributes match the mask. The true size, also past 2 GiB.
int64_t FolderSize(const ShortString &path, bool withSubfolders, int32_t mask);
// what: 1 files, 2 folders, 3 both; a folder counts itself.
int32_t CountFolderEntries(const ShortString &path, bool withSubfolders, int what, int32_t mask);

// Deleting: after the question (operation 0) unless noConfirm.
void DeleteFileConfirmed(const ShortString &path, bool noConfirm);
void DeleteEmptyFolder(const ShortString &path, bool noConfirm);
void DeleteTree(const ShortString &path, int32_t mask, bool noConfirm);
// Copies the source tree (a folder, a pattern or one file) into the target folder. A target
// inside the source is refused with the folder error 13.
void CopyTree(const ShortString &target, const ShortString &source, int32_t mask, bool noConfirm);
// Copies one file's bytes, date and attributes; an existing target only after the question
// (operation 2) unless noConfirm. Failure: the file error 12 / -102.
void CopyFileContents(const ShortString &target, const ShortString &source, bool noConfirm);

// Date-time values are days since 30 December 1899 with the time as the fraction of the day.
double DateTimeToValue(const QDateTime &time);
QDateTime ValueToDateTime(double value);
// The last-write time of the first file matching the path; 0 in scan mode or when none.
double FileDateTimeOfPath(const ShortString &path);
// The date text, a blank, the hour padded to 2 with blanks, minutes and seconds with zeros.
ShortString FormatDateTimeText(int maxLength, double dateTime);

} // namespace tamrie
