/*
 * Gives the horizon dome and the camera's clear colour the same value every frame, skipping
 * whichever reference is unset.
 */
#include "world/SkyDome.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "world/FogTable.h"

void SkyDome::LateUpdate() {
    engine::Color h = followLandscape ? FogTable::LastDaySky() : horizon;
    // Opaque whatever alpha the chosen source carries.
    h.a = 1;
    if (horizonDome) horizonDome->material()->setColor(h);
    if (zenithDome) zenithDome->material()->setColor(zenith);
    if (skyCamera) skyCamera->backgroundColor = h;
    // Repeated each frame, since the camera's next turn would tilt the dome again.
    transform().setRotation(engine::math::Identity());
}
