#include "world/ParticleDestroyer.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

void ParticleDestroyer::Start() { ps = gameObject().GetComponentInChildren<engine::ParticleSystem>(true); }

void ParticleDestroyer::Update() {
    if (ps && !ps->IsAlive() && !gameObject().destroyQueued()) DestroyNow();
}

void ParticleDestroyer::DestroyNow() { engine::Destroy(&gameObject()); }
