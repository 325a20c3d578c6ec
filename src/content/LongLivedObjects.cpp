/*
 * Creates the objects that outlive scene changes, each with one component on an object of its own.
 */
#include "content/LongLivedObjects.h"

#include "ads/KeloAds.h"
#include "crosspromo/CrossPromotionManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "market/Store.h"
#include "race/LeaderBoard.h"
#include "services/GameServicesManager.h"
#include "services/NotificationsAdapter.h"
#include "startup/Logger.h"

namespace {

template <class T> void Keep(const char* name) {
    // Either an object of this name or a component of this type stops the creation, so one made by
    // a scene or an earlier call is kept and not doubled.
    if (engine::GameObject::Find(name) || engine::FindObjectOfType<T>()) return;
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<T>();
    engine::DontDestroyOnLoad(go);
}

} // namespace

void CreateLongLivedObjects() {
    // The logger first: the others write to it while they start.
    Keep<Logger>("Logger");
    Keep<Market::Store>("Store");
    Keep<KeloAds>("KeloAds");
    Keep<GameServicesManager>("GameServicesManager");
    Keep<LeaderBoard>("LeaderBoard");
    Keep<KeloLib::KeloAds::CrossPromotion::CrossPromotionManager>("CrossPromotionManager");
    Keep<NotificationsAdapter>("NotificationsAdapter");
}
