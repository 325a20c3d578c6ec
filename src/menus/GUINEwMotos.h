#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "race/Enums.h"

#include <optional>
#include <string>

namespace engine {
class TextMesh;
}

// The one-time popup of the main menu that announces a new car. It marks itself as seen the moment
// it appears, so it never comes back whatever the player presses.
class GUINEwMotos : public engine::Component {
public:
    static constexpr const char* kPrefKey = "popUpMotos";

    // The car worth announcing now: the dearest car of the store's catalogue the player does not own
    // and can pay for. None while there is no such car (a first start with no coins): then the popup
    // would only be in the way, and the main menu keeps it for a later visit.
    static std::optional<ePlayerCarType> CarToAnnounce();
    // Names `car` and its price on the popup; "btn_continue" opens the garage on it.
    void Announce(ePlayerCarType car);
    ePlayerCarType announced = ePlayerCarType::CarAston;
    // Scene value: the line that names the car.
    engine::Ref<engine::TextMesh> LabelCaption;

    void Awake() override;
    void Update() override;

    // Escape / Android back: closes the popup.
    void Back();
    // A touch ended on the object named `name`.
    void OnButton(const std::string& name);
};
