/*
 * Shared lookups for the world components: the race controller by object name, the template lists
 * by reference or tag, and the player's car by tag.
 */
#include "world/WorldTags.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "race/Game.h"
#include "world/PrefabsList.h"

namespace world {

Game* FindGame() {
    engine::GameObject* go = engine::GameObject::Find(cGameName);
    return go ? go->GetComponent<Game>() : nullptr;
}

PrefabsList* FindPrefabs(const Game& game) {
    // The controller's own reference comes first; the search by tag runs only when it is empty.
    if (PrefabsList* p = game._PrefabsList.get()) return p;
    engine::GameObject* go = engine::GameObject::FindWithTag(cPrefabsListTag);
    return go ? go->GetComponent<PrefabsList>() : nullptr;
}

bool IsPlayerCar(const engine::Collider& other) {
    if (other.gameObject().CompareTag(cPlayerCarTag)) return true;
    // The collider may sit on an untagged child of the car, so the object holding its rigidbody is
    // tested as well.
    const engine::Rigidbody* body = other.attachedRigidbody();
    return body && body->gameObject().CompareTag(cPlayerCarTag);
}

} // namespace world
