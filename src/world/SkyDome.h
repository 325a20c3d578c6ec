#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class MeshRenderer;
} // namespace engine

// The sky behind the race: a dome around the race camera, drawn at the far plane where no scenery is.
// Its horizon (the camera's clear colour) takes the landscape's day sky (FogTable::LastDaySky: the fog
// colour, so distant scenery melts into it, except where the fog would not read as a sky) and fades up
// to `zenith`; at night both are fixed. The dome keeps level whatever the camera's pitch.
class SkyDome : public engine::Component {
public:
    void LateUpdate() override;

    bool followLandscape = true; // scene values
    engine::Color horizon = engine::Color::Rgb(12, 10, 30);
    engine::Color zenith = engine::Color::Rgb(70, 120, 190);
    engine::Ref<engine::MeshRenderer> horizonDome; // coloured with the horizon (optional: the clear colour is)
    engine::Ref<engine::MeshRenderer> zenithDome;  // transparent towards the horizon, coloured with the zenith
    engine::Ref<engine::Camera> skyCamera;         // the camera it is drawn by, cleared with the horizon colour
};
