/*
 * Picks a car the player could buy, names it on a popup and turns one key, pad button or touch
 * into opening the garage or closing. CarToAnnounce is static and can be asked before a popup
 * exists; Announce then keeps the car that btn_continue hands over through
 * GuiCarSelection::showOnOpen.
 */
#include "menus/GUINEwMotos.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gui/NumberText.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/TextMesh.h"
#include "market/Currency.h"
#include "market/Store.h"
#include "market/TicketCar.h"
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

std::optional<ePlayerCarType> GUINEwMotos::CarToAnnounce() {
    Market::Store* store = Market::Store::Instance();
    Market::Currency* coin = store ? store->FindCoin() : nullptr;
    if (!coin) return std::nullopt;
    std::optional<ePlayerCarType> best;
    // Starting below zero lets a car priced at 0 qualify. With a stock of 5000 and unowned cars at
    // 3000, 4500, 4500 and 8000, the first 4500 wins: an equal price does not replace it, and 8000
    // is out of reach.
    int bestPrice = -1;
    for (int i = 0; i < static_cast<int>(ePlayerCarType::MaxCars); ++i) {
        Market::TicketCar* car = store->FindCarTicket(static_cast<ePlayerCarType>(i));
        if (!car || car->Quantity() > 0 || car->getPrice() > coin->Stock() || car->getPrice() <= bestPrice) continue;
        best = car->carType();
        bestPrice = car->getPrice();
    }
    return best;
}

void GUINEwMotos::Announce(ePlayerCarType car) {
    // Stored even when the caption or ticket is missing, so btn_continue still opens the garage on
    // this car.
    announced = car;
    Market::Store* store = Market::Store::Instance();
    Market::TicketCar* ticket = store ? store->FindCarTicket(car) : nullptr;
    if (engine::TextMesh* caption = LabelCaption.get(); caption && ticket)
        caption->setText("The " + ticket->Name() + " is within reach: " +
                         engine::gui::NumberText::N0(ticket->getPrice()) + " coins. Take a look?");
}

void GUINEwMotos::Back() {
    engine::Log::Info("Cerrar popUp");
    engine::Destroy(&gameObject());
}

void GUINEwMotos::OnButton(const std::string& name) {
    if (name == "btn_continue") {
        engine::PlayerPrefs::SetInt(kPrefKey, 1);
        // Set before the scene is loaded, because the garage reads and clears it in its Start.
        GuiCarSelection::showOnOpen = announced;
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
    // The first ended touch that hits an object uses up the frame, whatever its name; OnButton may
    // have destroyed the popup, so no further touch is handled.
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase != engine::TouchPhase::Ended) continue;
        if (engine::GameObject* hit = GuiRay::HitAny(touch.position, 10.f)) {
            OnButton(hit->name());
            return;
        }
    }
}
