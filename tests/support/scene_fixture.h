// A clean run scene for tests of the character, the scene rasters and the item tests: fresh
// bank tables, scene record, scene rasters, character and drawing state, a fake run host, and
// small generated bank pictures installed straight into a program bank slot.
#pragma once

#include <QRgb>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/bank_slots.h"
#include "core/document.h"
#include "core/item_drawing.h"
#include "core/scene_file.h"
#include "interpreter/character.h"
#include "interpreter/run_scene.h"
#include "interpreter/step_loop.h"
#include "platform/palette.h"
#include "runtime/event_queue.h"
#include "platform/state.h"
#include "support/fake_run_host.h"
#include "support/temp_dir.h"

namespace tamrie::test {

class SceneFixture {
public:
    SceneFixture();

    // Bank `bank` of the program table: pixel (x, y) of item n (1..150) is colour(n, x, y);
    // item n's transparent colour is transparency(n) (255 none).
    static void InstallBank(int bank, const std::function<QRgb(int item, int x, int y)> &colour,
                            const std::function<uint8_t(int item)> &transparency);

    // A checksum of the rectangle's pixels of a raster.
    static uint64_t Checksum(const TRaster &raster, int x, int y, int width, int height);
    static uint64_t CellChecksum(const TRaster &raster, int col, int row)
    {
        return Checksum(raster, col * 39, row * 29, 39, 29);
    }

    TSceneRecord &record() { return RunSceneRecord(); }
    TCharacterState &character() { return CharacterState(); }
    TRaster &background() { return RunSceneState().SceneBackground; }

    ScopedUserFolders folders;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TBankState>::Scoped banks;
    TCurrent<TSceneState>::Scoped scenes;
    TCurrent<TRunSceneState>::Scoped runScene;
    TCurrent<TCharacterState>::Scoped characterState;
    TCurrent<TItemDrawingState>::Scoped drawing;
    TCurrent<TStepLoopState>::Scoped stepLoop;
    TCurrent<TEventQueueState>::Scoped eventQueue;
    TFakeRunHost host;
};

inline QRgb Palette(int n) { return PalettePixel(n); }

} // namespace tamrie::test
