#include "content/ContentRegistry.h"

#include "content/audio/GameSounds.h"
#include "content/scenes/SceneInGame.h"
#include "engine/core/Engine.h"

#if __has_include("content/scenes/SceneEngineDemo.h")
#include "content/scenes/SceneEngineDemo.h"
#define TARNWAY_HAS_ENGINE_DEMO 1
#endif

void RegisterGameContent(engine::Engine& engine) {
    content::RegisterGameSounds();
    RegisterSceneInGame(engine);
#ifdef TARNWAY_HAS_ENGINE_DEMO
    RegisterSceneEngineDemo(engine);
#endif
}
