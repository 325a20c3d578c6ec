#include "content/ContentRegistry.h"

#include "content/crosspromo/BubbleFieldTemplate.h"
#include "content/crosspromo/SplashPanelTemplate.h"
#include "content/audio/GameSounds.h"
#include "content/menus/MenuScenes.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/LoadingTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

void RegisterGameContent(engine::Engine& engine) {
    // Sounds and music are made once per process (composing the tracks takes seconds); a second
    // engine in the same process, as in the tests, reuses them.
    if (!engine::Resources::Has("Music/menu")) content::RegisterGameSounds();
    RegisterMenuTemplates(engine);
    RegisterCrossPromotionSplash(engine);
    RegisterBubbleField(engine);
    RegisterLoadingTemplates(engine);
    RegisterGameScenes(engine);
}
