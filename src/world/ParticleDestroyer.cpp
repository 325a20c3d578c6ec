#include "world/ParticleDestroyer.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

void ParticleDestroyer::Start() { ps = gameObject().GetComponentInChildren<engine::ParticleSystem>(true); }

void ParticleDestroyer::Update() {
    if (replay_) {
        // Here rather than in Replay: the system has had its update of this frame, so it emits from the
        // next one, like a new copy that starts next frame.
        replay_ = false;
        if (engine::ParticleSystem* system = ps.get()) {
            system->Stop();
            system->Play();
        }
        return;
    }
    if (!ps || ps->IsAlive() || gameObject().destroyQueued()) return;
    if (keep)
        gameObject().SetActive(false);
    else
        DestroyNow();
}

void ParticleDestroyer::Replay() {
    gameObject().SetActive(true);
    replay_ = true;
}

void ParticleDestroyer::DestroyNow() { engine::Destroy(&gameObject()); }
