#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "race/Enums.h"
#include "world/Camara.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// The race camera ("Main Camera", tagged "MainCamera"): follows the player's car from behind in one of
// four views, cycled by the HUD's camera button and remembered in the settings. A crash shakes it for
// cColisiontime seconds, harder the faster the car went.
class CameraController : public engine::Component {
public:
    static constexpr float cColisiontime = 0.1f;

    // Next view (0 -> 1 -> 2 -> 3 -> 0), stored at once with Configuration::setCamara.
    void changeCamera();
    // Starts (or restarts) a shake of strength pFuerza (the car's speed).
    void setCollision(float pFuerza);
    void setPlayerCar(engine::Transform* playerCar);
    // Re-reads the stored view and the road middle after a revive; the shake goes on.
    void init();

    // The view in use (the current entry of Camaras; a zero view when Camaras is short).
    const Camara& currentView() const;
    engine::Transform* playerCar() const;

    void Start() override;
    void LateUpdate() override;

    // Scene value: the four views, indexed by eCamara.
    std::vector<Camara> Camaras;

    // State.
    float _collisionTime = 0;
    float _coeficienteCollision = 0; // kept for the scene data; nothing reads it
    float _posX = 0;                 // middle of the road, AnchoRoad x 0.5
    float desplazamientoX = 0.2f;
    float desplazamientoY = 0.1f;
    eCamara _camaraActual = eCamara::Camara2;

private:
    void ReadView();
    engine::Ref<engine::GameObject> _playerCar;
};
