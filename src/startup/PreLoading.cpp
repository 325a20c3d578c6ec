/*
 * Goes straight on to "SceneLoading" at start, and uses listening_ to pair each added ads listener
 * with one removal as the component is enabled and disabled.
 */
#include "startup/PreLoading.h"

#include "ads/KeloAds.h"
#include "engine/core/Engine.h"

void PreLoading::Start() {
    if (engine::Engine* engine = engine::Engine::CurrentOrNull()) engine->scenes().LoadScene("SceneLoading");
}

void PreLoading::OnEnable() {
    if (KeloAds* ads = KeloAds::GetInstance(); ads && !listening_) {
        ads->AddListener(this);
        listening_ = true;
    }
}

void PreLoading::OnDisable() {
    if (KeloAds* ads = KeloAds::GetInstance(); ads && listening_) ads->RemoveListener(this);
    listening_ = false;
}
