#include "content/ContentRegistry.h"

#include "content/crosspromo/BubbleFieldTemplate.h"
#include "content/crosspromo/SplashPanelTemplate.h"
#include "content/audio/GameSounds.h"
#include "content/menus/MenuScenes.h"
#include "content/scenes/LaunchScenes.h"
#include "content/scenes/SceneInGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

#if __has_include("content/scenes/SceneEngineDemo.h")
#include "content/scenes/SceneEngineDemo.h"
#define TARNWAY_HAS_ENGINE_DEMO 1
#endif

void RegisterGameContent(engine::Engine& engine) {
    // Sounds and music are made once per process (composing the tracks takes seconds); a second
    // engine in the same process, as in the tests, reuses them.
    if (!engine::Resources::Has("Music/menu")) content::RegisterGameSounds();
    RegisterSceneInGame(engine);
    RegisterMenuScenes(engine);
    RegisterCrossPromotionSplash(engine);
    RegisterBubbleField(engine);
    RegisterLaunchScenes(engine);
#ifdef TARNWAY_HAS_ENGINE_DEMO
    RegisterSceneEngineDemo(engine);
#endif
}
