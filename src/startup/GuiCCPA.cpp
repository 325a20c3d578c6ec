/*
 * Turns finished touches into the player's answer on the consent panel. Update polls the touches
 * until an answer is given; each one that ended becomes a ray, and the name of the object hit
 * picks the action. Both answers set realized, report to the PrivacyManager if there is one, and
 * queue the panel for destruction.
 */
#include "startup/GuiCCPA.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "platform/DesktopAppPlatform.h"
#include "startup/PrivacyManager.h"

#include <vector>

void GuiCCPA::Update() {
    if (!realized) ReadTouchscreen();
}

void GuiCCPA::ReadTouchscreen() {
    for (const engine::Touch& touch : engine::Input::touches()) {
        // Two touches can end in the same frame; once the first has answered, the second must not
        // answer again.
        if (realized) return;
        if (touch.phase == engine::TouchPhase::Ended) OnPointerDown(touch.position);
    }
}

void GuiCCPA::OnPointerDown(const engine::Vector2& position) {
    // Copied: acting on a hit may enable or disable cameras.
    const std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    for (engine::Camera* camera : cameras) {
        if (realized) return;
        if (camera->gameObject().name() != "GUI Camera") continue;
        engine::RaycastHit hit;
        // A miss, or a hit farther than RayDistance, leaves the next "GUI Camera" to try.
        if (!engine::Physics::Raycast(camera->ScreenPointToRay({position.x, position.y, 0}), hit, RayDistance))
            continue;
        const std::string& name = hit.collider->gameObject().name();
        if (name == "btn_continue")
            Accepted();
        else if (name == "btn_decline")
            NotAccepted();
        else if (name == "btn_privacy")
            ShowPrivacy();
    }
}

void GuiCCPA::Accepted() {
    realized = true;
    if (PrivacyManager* manager = PrivacyManager::Instance()) manager->OnAcceptGDPRButtonClick();
    engine::Destroy(&gameObject());
}

void GuiCCPA::NotAccepted() {
    realized = true;
    if (PrivacyManager* manager = PrivacyManager::Instance()) manager->OnCancelCCPAButtonClick();
    engine::Destroy(&gameObject());
}

// Leaves realized unset, so the panel stays and still takes an answer.
void GuiCCPA::ShowPrivacy() {
    platform::DesktopAppPlatform::Shared()->OpenUrl(privacyUrl.empty() ? PrivacyManager::PrivacyPolicySetting()
                                                                       : privacyUrl);
}
