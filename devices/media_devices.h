// The program's media backends and the services around them. InstallMediaServices, called
// once at start-up, installs the media device (Qt Multimedia for WAVE and video where an audio
// output exists, FluidSynth for MIDI where a General MIDI sound font is installed, CD audio
// never; the "no device" backend when nothing plays), the desktop shell of the launcher and
// the video statements.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "core/interfaces/media_device.h"

namespace tamrie {

void InstallMediaServices();
// Frees the installed media device while the application still exists (its players are Qt
// objects); the application's quit does it, and so does the end of a start that never ran the
// message loop. A second call does nothing.
void FreeMediaServices();

// The first General MIDI sound font of folders that exists; empty when none does.
QString FindSoundFont(const QStringList &folders);
// Where Debian puts its sound fonts.
QStringList DefaultSoundFontFolders();

// The backend for this machine: Qt Multimedia when an audio output exists, else the answers of
// "no device". Whether an output exists is asked when a sound or video is first opened or
// measured, or a recording starts, not when the device is made. MIDI plays through FluidSynth
// with soundFont (none when empty).
std::unique_ptr<TMediaDevice> MakeMediaDevice(const QString &soundFont);

} // namespace tamrie
