// The readers of outside bytes, each as one function over a byte buffer. libFuzzer calls them
// through the entry files of this folder; a test replays the seed corpus in fuzz/corpus/
// through the same functions, so every case a fuzzer once found stays mended.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tamrie::fuzz {

// The bytes as a program file, loaded into a fresh document.
void ProgramFile(const uint8_t *data, size_t size);

// The bytes as a variable (stack) file: decoded, and what was decoded encoded and decoded again,
// which must give the same records.
void VariableFile(const uint8_t *data, size_t size);

// The bytes as an item bank file: read into a paper in every palette mode, and loaded into a
// bank slot as a bank file of a project.
void BankFile(const uint8_t *data, size_t size);

// The bytes as a BMP file: imported into a bank-sized paper, loaded as a picture file of a
// run, and read at the size its own header gives.
void BmpFile(const uint8_t *data, size_t size);

// The bytes as a scene file: read into a scene record, and drawn as a scene preview.
void SceneFile(const uint8_t *data, size_t size);

// The bytes as the settings file: every setting read from it, written back and read again,
// which must give the same settings; and the start-up's recent list and window place read from
// it, within their limits.
void SettingsFile(const uint8_t *data, size_t size);

// The bytes as a project package: every entry listed, the package unpacked as the program
// unpacks one, and each entry unpacked without its folders once the archive's directory holds.
// Nothing may land outside the target folders, a refused package leaves nothing, and no more is
// written than the directory declares, within the package limit.
void ZipPackage(const uint8_t *data, size_t size);

// The bytes as the program editor's clipboard block: parsed, and pasted into an empty program
// when its names find room.
void ProgramClipboard(const uint8_t *data, size_t size);

// The bytes as the picture editor's clipboard block of one item.
void ClipboardItem(const uint8_t *data, size_t size);

// The bytes as a form description sent by the online service: parsed, and every list of its
// combo boxes split into entries; whatever the parse gives must stay within the limits.
void ServerForm(const uint8_t *data, size_t size);

// The bytes as a data file of a running program: a first line of up to 30 bytes gives the
// record format of the file's entry (the rest of the bytes is the file), other bytes are a text
// file. Records are counted, walked to the end by records and by fields, and far records are
// sought without and with growing the file.
void DataFile(const uint8_t *data, size_t size);

} // namespace tamrie::fuzz
