/*
 * Plays a MIDI file through FluidSynth, whose functions are looked up at run time. Open builds
 * settings, synth with sound font, player with file and audio driver in turn, and gives null at
 * the first step that fails. Play, Stop and Done use those handles unchecked, relying on Open
 * having made them all.
 */
#include "devices/media_midi_synth.h"

#include <fluidsynth.h>

#include "platform/on_demand_library.h"

namespace tamrie {

namespace {

// The synthesiser's functions, bound at the first MIDI file opened.
struct TFluidFunctions {
    // decltype takes the signature from the header without using the function, so these members
    // add no link-time need for the library.
    decltype(&new_fluid_settings) new_settings = nullptr;
    decltype(&delete_fluid_settings) delete_settings = nullptr;
    decltype(&new_fluid_synth) new_synth = nullptr;
    decltype(&delete_fluid_synth) delete_synth = nullptr;
    decltype(&fluid_synth_sfload) sfload = nullptr;
    decltype(&fluid_synth_all_notes_off) all_notes_off = nullptr;
    decltype(&new_fluid_player) new_player = nullptr;
    decltype(&delete_fluid_player) delete_player = nullptr;
    decltype(&fluid_player_add) player_add = nullptr;
    decltype(&fluid_player_play) player_play = nullptr;
    decltype(&fluid_player_stop) player_stop = nullptr;
    decltype(&fluid_player_get_status) player_status = nullptr;
    decltype(&new_fluid_audio_driver) new_driver = nullptr;
    decltype(&delete_fluid_audio_driver) delete_driver = nullptr;
};

// Null when the synthesiser is not installed: MIDI then has no device, as without a sound font.
const TFluidFunctions *Fluid()
{
    // Initialised once per process, so a failed binding is remembered and not tried again.
    static const TFluidFunctions *const functions = []() -> const TFluidFunctions * {
        static TOnDemandLibrary library(TAMRIE_FLUIDSYNTH_LIBRARY);
        static TFluidFunctions f;
        const bool bound =
            library.Bind(f.new_settings, "new_fluid_settings") &&
            library.Bind(f.delete_settings, "delete_fluid_settings") &&
            library.Bind(f.new_synth, "new_fluid_synth") && library.Bind(f.delete_synth, "delete_fluid_synth") &&
            library.Bind(f.sfload, "fluid_synth_sfload") &&
            library.Bind(f.all_notes_off, "fluid_synth_all_notes_off") &&
            library.Bind(f.new_player, "new_fluid_player") && library.Bind(f.delete_player, "delete_fluid_player") &&
            library.Bind(f.player_add, "fluid_player_add") && library.Bind(f.player_play, "fluid_player_play") &&
            library.Bind(f.player_stop, "fluid_player_stop") &&
            library.Bind(f.player_status, "fluid_player_get_status") &&
            library.Bind(f.new_driver, "new_fluid_audio_driver") &&
            library.Bind(f.delete_driver, "delete_fluid_audio_driver");
        // One missing function refuses the whole table, so callers need not test single pointers.
        return bound ? &f : nullptr;
    }();
    return functions;
}

} // namespace

struct TMidiSynth::TParts {
    const TFluidFunctions &fluid;
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    fluid_audio_driver_t *driver = nullptr;
    fluid_player_t *player = nullptr;

    ~TParts()
    {
        // Users go before what they use: the player and the driver both work on the synth, and the
        // settings outlast all three. Null handles are skipped, so an Open that stopped halfway is
        // cleaned up here too.
        if (player) {
            fluid.player_stop(player);
            fluid.delete_player(player);
        }
        if (driver)
            fluid.delete_driver(driver);
        if (synth)
            fluid.delete_synth(synth);
        if (settings)
            fluid.delete_settings(settings);
    }
};

std::unique_ptr<TMidiSynth> TMidiSynth::Open(const QString &soundFont, const QString &path)
{
    if (soundFont.isEmpty())
        return nullptr;
    const TFluidFunctions *fluid = Fluid();
    if (!fluid)
        return nullptr;
    std::unique_ptr<TMidiSynth> midi(new TMidiSynth);
    // The temporary is copied and destroyed while its handles are still null; handles made before
    // this copy would be freed twice.
    midi->parts_ = std::make_unique<TParts>(TParts{*fluid});
    TParts &p = *midi->parts_;
    const TFluidFunctions &f = *fluid;
    p.settings = f.new_settings();
    if (!p.settings)
        return nullptr;
    p.synth = f.new_synth(p.settings);
    // The 1 resets the channels' presets so that they take their instruments from the font just
    // loaded.
    if (!p.synth || f.sfload(p.synth, soundFont.toLocal8Bit().constData(), 1) == FLUID_FAILED)
        return nullptr;
    p.player = f.new_player(p.synth);
    if (!p.player || f.player_add(p.player, path.toLocal8Bit().constData()) != FLUID_OK)
        return nullptr;
    // Made last, so that no audio output is opened when the font or the file fails to load.
    p.driver = f.new_driver(p.settings, p.synth);
    if (!p.driver)
        return nullptr;
    return midi;
}

// Defined here because deleting the parts needs the complete TParts.
TMidiSynth::~TMidiSynth() = default;

bool TMidiSynth::Play() { return parts_->fluid.player_play(parts_->player) == FLUID_OK; }

void TMidiSynth::Stop()
{
    // The -1 below means all channels.
    parts_->fluid.player_stop(parts_->player);
    // Notes still sounding are cut off with the player.
    parts_->fluid.all_notes_off(parts_->synth, -1);
}

// A player not yet started also counts as done.
bool TMidiSynth::Done() const { return parts_->fluid.player_status(parts_->player) != FLUID_PLAYER_PLAYING; }

} // namespace tamrie
