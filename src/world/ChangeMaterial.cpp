/*
 * Chooses the material once, from the scene active at start; an object without a mesh renderer is
 * left alone.
 */
#include "world/ChangeMaterial.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "world/FogTable.h"

void ChangeMaterial::Start() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    const bool day = engine::Engine::Current().scenes().activeSceneName() == FogTable::cDaySceneName;
    renderer->setSharedMaterial(day ? dia : noche);
}
