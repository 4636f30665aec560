// MIDI files played by FluidSynth with a General MIDI sound font, one synthesiser a file.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace tamrie {

class TMidiSynth {
public:
    // A synthesiser with the sound font and an audio driver, ready for path. Null when the
    // sound font, the driver or the file cannot be loaded.
    static std::unique_ptr<TMidiSynth> Open(const QString &soundFont, const QString &path);
    ~TMidiSynth();
    TMidiSynth(const TMidiSynth &) = delete;
    TMidiSynth &operator=(const TMidiSynth &) = delete;

    bool Play();
    void Stop();
    // The file has been played to its end (or the player stopped).
    bool Done() const;

private:
    TMidiSynth() = default;
    struct TParts;
    std::unique_ptr<TParts> parts_;
};

} // namespace tamrie
