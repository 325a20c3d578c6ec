#include "menus/GUINEwMotos.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "menus/GuiCarSelection.h"
#include "menus/GuiRay.h"
#include "race/Configuration.h"
#include "platform/SystemOverlays.h"

#include <string>

void GUINEwMotos::Awake() {
    Configuration* config = Configuration::Instance();
    transform().setLocalScale({config->getScaleXFactor(), config->getScaleYFactor(), 1.f});
    engine::PlayerPrefs::SetInt(kPrefKey, 1);
}

void GUINEwMotos::Back() {
    engine::Log::Info("Cerrar popUp");
    engine::Destroy(&gameObject());
}

void GUINEwMotos::OnButton(const std::string& name) {
    if (name == "btn_continue") {
        engine::PlayerPrefs::SetInt(kPrefKey, 1);
        GuiCarSelection::showOnOpen = ePlayerCarType::CarAston;
        if (auto* engine = engine::Engine::CurrentOrNull()) engine->scenes().LoadScene("SceneCarSelection");
        engine::Destroy(&gameObject());
    } else if (name == "btn_confirm_no") {
        engine::PlayerPrefs::SetInt(kPrefKey, 1);
        engine::Destroy(&gameObject());
    }
}

void GUINEwMotos::Update() {
    if (platform::SystemOverlayHasInput()) return;
    if (engine::Input::backPressed()) {
        Back();
        return;
    }
    // Keys and pads: Enter / A sees the new car.
    if (engine::Input::GetKeyDown(engine::KeyCode::Return) ||
        engine::Input::GetButtonDown(engine::ControllerButton::A)) {
        OnButton("btn_continue");
        return;
    }
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase != engine::TouchPhase::Ended) continue;
        if (engine::GameObject* hit = GuiRay::HitAny(touch.position, 10.f)) {
            OnButton(hit->name());
            return;
        }
    }
}
