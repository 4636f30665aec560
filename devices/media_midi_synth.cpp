#include "devices/media_midi_synth.h"

#include <fluidsynth.h>

namespace tamrie {

struct TMidiSynth::TParts {
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    fluid_audio_driver_t *driver = nullptr;
    fluid_player_t *player = nullptr;

    ~TParts()
    {
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        if (driver)
            delete_fluid_audio_driver(driver);
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

std::unique_ptr<TMidiSynth> TMidiSynth::Open(const QString &soundFont, const QString &path)
{
    if (soundFont.isEmpty())
        return nullptr;
    std::unique_ptr<TMidiSynth> midi(new TMidiSynth);
    midi->parts_ = std::make_unique<TParts>();
    TParts &p = *midi->parts_;
    p.settings = new_fluid_settings();
    if (!p.settings)
        return nullptr;
    p.synth = new_fluid_synth(p.settings);
    if (!p.synth || fluid_synth_sfload(p.synth, soundFont.toLocal8Bit().constData(), 1) == FLUID_FAILED)
        return nullptr;
    p.player = new_fluid_player(p.synth);
    if (!p.player || fluid_player_add(p.player, path.toLocal8Bit().constData()) != FLUID_OK)
        return nullptr;
    p.driver = new_fluid_audio_driver(p.settings, p.synth);
    if (!p.driver)
        return nullptr;
    return midi;
}

TMidiSynth::~TMidiSynth() = default;

bool TMidiSynth::Play() { return fluid_player_play(parts_->player) == FLUID_OK; }

void TMidiSynth::Stop()
{
    fluid_player_stop(parts_->player);
    // Notes still sounding are cut off with the player.
    fluid_synth_all_notes_off(parts_->synth, -1);
}

bool TMidiSynth::Done() const { return fluid_player_get_status(parts_->player) != FLUID_PLAYER_PLAYING; }

} // namespace tamrie
