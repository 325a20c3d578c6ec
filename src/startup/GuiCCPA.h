#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

// A consent panel driven by touch: until the player has answered, every touch that ends is cast from
// each "GUI Camera" into the scene and the button hit ("btn_continue", "btn_decline", "btn_privacy")
// acts. Answering tells the PrivacyManager and removes the panel.
class GuiCCPA : public engine::Component {
public:
    // The panel's buttons (scene values).
    engine::Ref<engine::GameObject> _continueButton;
    engine::Ref<engine::GameObject> _declineButton;
    engine::Ref<engine::GameObject> _privacyButton;
    // Set once the player has answered.
    bool realized = false;
    // The address "btn_privacy" opens; PrivacyManager::PrivacyPolicySetting() unless set.
    std::string privacyUrl;

    static constexpr float RayDistance = 50;

    void ReadTouchscreen();
    // Acts on the button under a screen position (pixels from the lower-left corner), if any.
    void OnPointerDown(const engine::Vector2& position);
    void Accepted();
    void NotAccepted();
    void ShowPrivacy();

    void Update() override;
};
