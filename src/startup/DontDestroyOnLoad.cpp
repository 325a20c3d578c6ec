/*
 * Keeps its game object alive across scene loads from Start on.
 */
#include "startup/DontDestroyOnLoad.h"

#include "engine/core/GameObject.h"

void DontDestroyOnLoad::Start() { engine::DontDestroyOnLoad(&gameObject()); }
