#pragma once

namespace engine {
class Engine;
}

// The garage "SceneCarSelection": a turntable "Base" under a 3D camera, the screen's buttons, labels
// and rating bars over it.
void BuildGarage();
// The purchase confirmation template "GUIConfirm".
void RegisterGarageTemplates(engine::Engine& engine);
