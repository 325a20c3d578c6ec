/*
 * Builds an engine for windowless runs in two steps: first the subsystems, then the game's content
 * and long-lived objects. Call them in that order, as the long-lived objects expect an engine that
 * is already up.
 */
#include "app/HeadlessGame.h"

#include "content/ContentRegistry.h"
#include "content/LongLivedObjects.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/io/FileWriter.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/PhysicsWorld.h"

#include <memory>

void AddHeadlessSubsystems(engine::Engine& engine) {
    // First, so it goes last: the saves of everything the engine closes are written before it ends.
    engine.Add(std::make_unique<engine::FileWriter>());
    engine::InputSystemOptions io;
    io.openControllers = false;
    engine.Add(std::make_unique<engine::InputSystem>(io));
    engine.Add(std::make_unique<engine::PhysicsWorld>());
    engine::AudioSystemOptions ao;
    ao.headless = true;
    engine.Add(std::make_unique<engine::AudioSystem>(ao));
}

void AddGameContent(engine::Engine& engine) {
    RegisterGameContent(engine);
    CreateLongLivedObjects();
    // Written last, so it replaces a choice stored earlier.
    engine::PlayerPrefs::SetInt("InputSelection", 1);
}
