#pragma once

// "SceneEngineDemo": a small lit, fogged scene that shows the engine at work when the game has nothing
// else to show: a crate falls onto a floor and thuds, a label, and a GUI button that drops it again.
void BuildSceneEngineDemo();
