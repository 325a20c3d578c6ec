#pragma once

namespace engine {
class Engine;
}

// The garage "SceneCarSelection": a turntable "Base" under a 3D camera, the screen's buttons, labels
// and rating bars over it, and the purchase confirmation template "GUIConfirm".
void RegisterGarageScene(engine::Engine& engine);
