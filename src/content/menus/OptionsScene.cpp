#include "content/menus/OptionsScene.h"

#include "content/hud/PausePanel.h"
#include "content/menus/MenuKit.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"

namespace mk = menukit;

void BuildOptions() {
    engine::BuildScope scope;
    mk::BuildMenuCamera();
    mk::BuildBackdrop();
    // The same panel as the race's pause; without a "Game" in the scene it takes the options role.
    BuildPausePanel();
}
