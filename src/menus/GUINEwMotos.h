#pragma once
#include "engine/core/Component.h"

// The one-time popup of the main menu that announces the new cars. It marks itself as seen the moment
// it appears, so it never comes back whatever the player presses.
class GUINEwMotos : public engine::Component {
public:
    static constexpr const char* kPrefKey = "popUpMotos";

    void Awake() override;
    void Update() override;

    // Escape / Android back: closes the popup.
    void Back();
    // A touch ended on the object named `name`.
    void OnButton(const std::string& name);
};
