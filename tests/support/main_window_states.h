// What every test of the real main window starts from: its own user and data folders, and fresh
// settings, document, scene and run and application flags, all put back when the test ends. A
// fixture derives from it before adding the states its own windows need.
#pragma once

#include "core/document.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "platform/state.h"
#include "support/temp_dir.h"

namespace tamrie::test {

struct TMainWindowStates {
    ScopedUserFolders users;
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TSceneState>::Scoped scene;
    TCurrent<TRunFlags>::Scoped runFlags;
    TCurrent<TApplicationFlags>::Scoped appFlags;
};

} // namespace tamrie::test
