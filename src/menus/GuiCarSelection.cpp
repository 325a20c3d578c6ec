/*
 * Runs the garage screen: it spawns the selected car, fills in its bars, prices and buttons, and
 * turns touches and keys into purchases, paint changes and scene loads. Each frame leerTouch
 * gathers the input and passes presses to OnTouchEnded, which acts on the name of the object hit.
 * _selectedCarType is the shared key for prefab, tickets and paint, so a change to it must be
 * followed by instantiatePlayerCar, which ends in showCarInfo. Buying goes through a popup:
 * OpenPopup records _buyType, and btn_confirm_yes carries it out.
 */
#include "menus/GuiCarSelection.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/NumberText.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "market/Currency.h"
#include "market/Store.h"
#include "market/TicketCar.h"
#include "market/TicketCarUpgrade.h"
#include "menus/GuiRay.h"
#include "menus/LevelBar.h"
#include "platform/SystemOverlays.h"
#include "race/Common.h"
#include "race/Configuration.h"
#include "services/GameServicesManager.h"
#include "vehicles/CarController.h"
#include "world/PrefabsList.h"

#include <cctype>
#include <cmath>

namespace gui = engine::gui;

GuiCarSelection* GuiCarSelection::s_instance = nullptr;

namespace {
constexpr int kCars = static_cast<int>(ePlayerCarType::MaxCars);

// A store without a coin entry counts as no money.
float Coins() {
    Market::Currency* coin = Market::Store::Instance()->FindCoin();
    return coin ? coin->Stock() : 0.f;
}

void SetText(engine::TextMesh* label, const std::string& text) {
    if (label) label->setText(text);
}

void Show(const engine::Ref<engine::GameObject>& go, bool visible) {
    if (go) go->SetActive(visible);
}

// Works byte by byte. The cast to unsigned char is needed because std::toupper is undefined for
// negative values other than EOF.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "NEED 1,234 MORE": the coins between the player's stock and a price.
std::string Missing(int price, float coins) {
    // Rounded up so that a fraction of a coin still counts as missing: a price of 5000 with 3765.5
    // coins leaves 1234.5, shown as 1,235.
    return "NEED " + gui::NumberText::N0(std::ceil(static_cast<double>(price) - coins)) + " MORE";
}

void Tint(engine::TextMesh* label, const engine::Color& color) {
    if (label) label->color = color;
}

// Car has no upgrade type and would fall through to Engine, so callers deal with it before coming
// here.
eUpgradeType UpgradeOf(eBuyType type) {
    switch (type) {
    case eBuyType::Handling: return eUpgradeType::Handling;
    case eBuyType::Brake: return eUpgradeType::Brake;
    default: return eUpgradeType::Engine;
    }
}
} // namespace

void GuiCarSelection::Awake() {
    // A second garage gives way to the first. Start and Update test s_instance as well, so the
    // duplicate stays idle for as long as it exists.
    if (s_instance && s_instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    s_instance = this;
}

void GuiCarSelection::OnDestroy() {
    // The test keeps a dying duplicate from unregistering the live garage.
    if (s_instance == this) s_instance = nullptr;
}

void GuiCarSelection::Start() {
    if (s_instance != this) return;
    ScaleScreen();
    ShowMoney();
    // A car left by the popup wins over the stored one. It is cleared straight after, so the next
    // visit starts from the stored car again.
    _selectedCarType = showOnOpen.value_or(Configuration::Instance()->getPlayerCarType());
    showOnOpen.reset();
    instantiatePlayerCar();
    checkAchievement();
}

void GuiCarSelection::KeepIfOwned() {
    // Only a car the player owns becomes the one raced with; looking at others changes nothing.
    Market::TicketCar* ticket = Market::Store::Instance()->FindCarTicket(_selectedCarType);
    // A car with no ticket counts as not owned.
    if (ticket && ticket->Quantity() > 0) Configuration::Instance()->setPlayerCarType(_selectedCarType);
}

void GuiCarSelection::ShowMoney() { SetText(LabelMoney, gui::NumberText::N0(Coins())); }

void GuiCarSelection::instantiatePlayerCar() {
    // The old car goes and its reference is emptied before the prefab list is checked, so an early
    // return leaves no stale car behind for the other methods.
    if (_selectedCar) engine::Destroy(_selectedCar.get());
    _selectedCar.reset();
    PrefabsList* lists = PrefabsList::Instance();
    if (!lists) return;
    // The car starts 2 units up, slightly tilted, and is sent downwards below, so it drops onto
    // the turntable. Its yaw of 220 matches the one given to Base, so both start out facing the
    // same way.
    _selectedCar =
        engine::Instantiate(lists->getPlayerCar(_selectedCarType), {0, 2, 0}, engine::math::Euler(5, 220, 5));
    if (engine::GameObject* base = engine::GameObject::Find("Base")) base->transform().setEulerAngles({0, 220, 0});
    if (!_selectedCar) return;
    if (auto* body = _selectedCar->GetComponent<engine::Rigidbody>()) body->setVelocity({0, -20, 0});
    if (auto* listener = _selectedCar->GetComponent<engine::AudioListener>()) engine::Destroy(listener);
    showCarInfo();
}

// Rebuilds everything shown about the selected car from the store and its CarController; call it
// after any change of car, coins or upgrades. Without a ticket the car counts as not owned, with a
// price of 0 and empty texts.
void GuiCarSelection::showCarInfo() {
    CarController* car = _selectedCar ? _selectedCar->GetComponent<CarController>() : nullptr;
    if (car) {
        // The levels must be loaded before the bars read them.
        car->loadUpgrades();
        if (_levelSpeed)
            _levelSpeed->setLevel(car->engine.getLevel(), car->engine.getMaxLevel(), car->engine.getNextLevel());
        if (_levelBrake)
            _levelBrake->setLevel(car->breakSystem.getLevel(), car->breakSystem.getMaxLevel(),
                                  car->breakSystem.getNextLevel());
        if (_levelHandling)
            _levelHandling->setLevel(car->handling.getLevel(), car->handling.getMaxLevel(),
                                     car->handling.getNextLevel());
    }
    Market::TicketCar* ticket = Market::Store::Instance()->FindCarTicket(_selectedCarType);
    const bool owned = ticket && ticket->Quantity() > 0;
    Show(btn_play, owned);
    // The upgrade buttons are first shown for an owned car. The showUpgradeLevel calls at the end
    // can only hide them again, so they have to come after this.
    Show(btn_engine, owned);
    Show(btn_handling, owned);
    Show(btn_brake, owned);
    Show(Ob_buy, !owned);
    const int price = ticket ? ticket->getPrice() : 0;
    const bool affordable = Coins() >= static_cast<float>(price);
    SetText(LabelCarName, ticket ? Upper(ticket->Name()) : std::string());
    SetText(LabelCarLine, ticket ? ticket->Description() : std::string());
    SetText(LabelCarPrice, owned ? std::string() : gui::NumberText::N0(price));
    Tint(LabelCarPrice, affordable ? priceColor : greyedColor);
    Show(btn_buy, affordable);
    // Out of reach, the price stays in view with what is missing, where BUY would be.
    Show(Ob_buyLocked, !owned && !affordable);
    SetText(LabelCarMissing, owned || affordable ? std::string() : Missing(price, Coins()));
    showUpgradeLevel(eBuyType::Engine);
    showUpgradeLevel(eBuyType::Brake);
    showUpgradeLevel(eBuyType::Handling);
}

// Fills one upgrade row and withdraws its button when the top level is reached or coins are short.
// For an owned car at level 1 with a next price of 8000 and 5000 coins, the button goes and the
// locked plate reads 8,000 and NEED 3,000 MORE.
void GuiCarSelection::showUpgradeLevel(eBuyType type) {
    Market::TicketCarUpgrade* ticket = Market::Store::Instance()->FindUpgradeTicket(_selectedCarType, UpgradeOf(type));
    if (!ticket) return;
    engine::TextMesh* label = type == eBuyType::Engine  ? LabelUpgradeEnginePrice
                              : type == eBuyType::Brake ? LabelUpgradeBrakePrice
                                                        : LabelUpgradeHandlingPrice;
    const engine::Ref<engine::GameObject>& button = type == eBuyType::Engine  ? btn_engine
                                                    : type == eBuyType::Brake ? btn_brake
                                                                              : btn_handling;
    const int level = ticket->upgradeLevel();
    SetText(label, level < 3 ? gui::NumberText::N0(ticket->actualPrice()) : std::string());
    const bool affordable = Coins() >= static_cast<float>(ticket->actualPrice());
    // Only ever hides: whether the car is owned was settled by showCarInfo, and showing the button
    // here would undo that. The limit of 3 is written out here and as `> 2` in buyUpgrade, apart
    // from MaxLevel, so a change of limit touches all three.
    if (level >= 3 || !affordable) Show(button, false);

    UpgradeRow& row = RowOf(type);
    const int top = Market::TicketCarUpgrade::MaxLevel;
    SetText(row.level, level >= top ? std::string("MAX") : "LV " + std::to_string(level) + "/" + std::to_string(top));
    Market::TicketCar* car = Market::Store::Instance()->FindCarTicket(_selectedCarType);
    const bool owned = car && car->Quantity() > 0;
    // An upgrade the player cannot pay yet keeps its price in view, greyed, with the coins missing.
    const bool shortOfCoins = owned && level < 3 && !affordable;
    Show(row.locked, shortOfCoins);
    SetText(row.lockedPrice, shortOfCoins ? gui::NumberText::N0(ticket->actualPrice()) : std::string());
    SetText(row.missing, shortOfCoins ? Missing(ticket->actualPrice(), Coins()) : std::string());
}

GuiCarSelection::UpgradeRow& GuiCarSelection::RowOf(eBuyType type) {
    return type == eBuyType::Handling ? _handlingRow : type == eBuyType::Brake ? _brakeRow : _engineRow;
}

std::string GuiCarSelection::ItemName(eBuyType type) const {
    Market::Store* store = Market::Store::Instance();
    if (type == eBuyType::Car) {
        Market::TicketCar* car = store->FindCarTicket(_selectedCarType);
        return car ? Upper(car->Name()) : std::string();
    }
    Market::TicketCarUpgrade* up = store->FindUpgradeTicket(_selectedCarType, UpgradeOf(type));
    // Names the level being bought, not the one held: an upgrade at level 1 reads LEVEL 2.
    return up ? Upper(up->Name()) + " LEVEL " + std::to_string(up->upgradeLevel() + 1) : std::string();
}

int GuiCarSelection::ItemPrice(eBuyType type) const {
    Market::Store* store = Market::Store::Instance();
    if (type == eBuyType::Car) {
        Market::TicketCar* car = store->FindCarTicket(_selectedCarType);
        return car ? car->getPrice() : 0;
    }
    Market::TicketCarUpgrade* up = store->FindUpgradeTicket(_selectedCarType, UpgradeOf(type));
    // An upgrade with no next level has nothing to sell and gives 0.
    return up && up->HasNextLevel() ? up->actualPrice() : 0;
}

void GuiCarSelection::ShowNotice(const std::string& text) {
    if (!LabelNotice) return;
    LabelNotice->setText(text);
    LabelNotice->gameObject().SetActive(true);
    // Drops the timer of an earlier notice, which would otherwise cut this one short. With 2.5
    // seconds each, a notice at 0 and another at 2 would both vanish at 2.5; now the second stays
    // until 4.5.
    CancelInvoke("HideNotice");
    Invoke("HideNotice", noticeSeconds, [this] {
        if (LabelNotice) LabelNotice->gameObject().SetActive(false);
    });
}

void GuiCarSelection::showNextColor() {
    CarController* car = _selectedCar ? _selectedCar->GetComponent<CarController>() : nullptr;
    const int c = Configuration::Instance()->getPlayerCarColor(_selectedCarType);
    // The new paint index is stored only if the car accepts it, so a refused step leaves the saved
    // paint as it was. The same holds for showPrevColor.
    if (car && car->setPlayerColor(c + 1)) Configuration::Instance()->setPlayerCarColor(_selectedCarType, c + 1);
}

void GuiCarSelection::showPrevColor() {
    CarController* car = _selectedCar ? _selectedCar->GetComponent<CarController>() : nullptr;
    const int c = Configuration::Instance()->getPlayerCarColor(_selectedCarType);
    if (car && car->setPlayerColor(c - 1)) Configuration::Instance()->setPlayerCarColor(_selectedCarType, c - 1);
}

void GuiCarSelection::buyCar() {
    Market::Store* store = Market::Store::Instance();
    const std::string name = ItemName(eBuyType::Car);
    const bool bought = store->buyCar(store->FindCarTicket(_selectedCarType));
    // The screen is refreshed whether or not the purchase went through; only the notice depends on
    // success.
    showCarInfo();
    ShowMoney();
    if (bought) ShowNotice(name + " UNLOCKED");
}

void GuiCarSelection::buyUpgrade(eBuyType type) {
    Market::Store* store = Market::Store::Instance();
    Market::TicketCarUpgrade* ticket = store->FindUpgradeTicket(_selectedCarType, UpgradeOf(type));
    if (!ticket || ticket->upgradeLevel() > 2) return;
    const bool bought = store->buyCarUpgrade(ticket);
    showCarInfo();
    ShowMoney();
    checkAchievement();
    // The level is read after the purchase, so it needs no + 1 as in ItemName.
    if (bought) ShowNotice(Upper(ticket->Name()) + " NOW LEVEL " + std::to_string(ticket->upgradeLevel()));
}

// Checked when the garage opens and after each upgrade attempt. Once the limit is reached, the
// unlock is requested again each time.
void GuiCarSelection::checkAchievement() {
    if (Market::Store::Instance()->getUpgradesQuantity() < Common::IDAchievement_tune_my_ride_limit) return;
    if (auto* services = GameServicesManager::GetInstance())
        services->UnlockAchievement([](bool) {}, Common::IDAchievement_tune_my_ride);
}

// Turns the base about y, keeping its other angles, and gives the car the same full rotation so
// the two move as one.
void GuiCarSelection::ApplyYaw(float yaw) {
    if (!_base) return;
    const engine::Vector3 e = _base->eulerAngles();
    const engine::Vector3 r(e.x, yaw, e.z);
    _base->setEulerAngles(r);
    if (_selectedCar) _selectedCar->transform().setEulerAngles(r);
}

void GuiCarSelection::rotateCar() {
    if (!_base) return;
    // std::fmod keeps the sign of its input, so a yaw of -10 stays -10 and is lifted to 350. At 20
    // degrees a second a full turn takes 18 seconds.
    float yaw = std::fmod(_base->eulerAngles().y, 360.f);
    if (yaw < 0) yaw += 360.f;
    ApplyYaw(yaw + 20.f * engine::Time::deltaTime());
}

void GuiCarSelection::rotateCar(float x) {
    if (!_base) return;
    // Half a degree per unit of finger travel, against the sign of x: dragging from 300 to 340
    // turns by -20. _lastX is left to the caller, and OnPointerHold updates it after this.
    ApplyYaw(_base->eulerAngles().y + (_lastX - x) * 0.5f);
}

void GuiCarSelection::Update() {
    if (s_instance != this) return;
    if (_selectedCar) {
        const engine::Vector3 p = _selectedCar->transform().position();
        // Pins the car to the middle of the turntable in x and z, leaving the height to the
        // physics so that it can fall and settle.
        _selectedCar->transform().setPosition({0, p.y, 0});
    }
    leerTouch();
    // Input comes first because a drag raises the flag that holds back the automatic spin. It is
    // lowered each frame, so the spin resumes in the first frame with no movement over the area.
    if (!rotateAreaTouched) rotateCar();
    rotateAreaTouched = false;
}

void GuiCarSelection::leerTouch() {
    if (platform::SystemOverlayHasInput()) return;
    if (engine::Input::backPressed()) {
        // With the popup open, the back key closes only that; a further press leaves the garage.
        // The lookup relies on the name OpenPopup gives the copy.
        if (engine::GameObject* confirm = engine::GameObject::Find("GUIConfirm(Clone)")) {
            engine::Destroy(confirm);
            _guiConfirm.reset();
        } else {
            Back();
        }
        return;
    }
    for (const engine::Touch& touch : engine::Input::touches()) {
        switch (touch.phase) {
        case engine::TouchPhase::Began: _lastX = touch.position.x; break;
        // Buttons act when the finger lifts: OnPointerDown is called for an ended touch, while a
        // beginning one only records where a drag starts.
        case engine::TouchPhase::Ended: OnPointerDown(touch.position); break;
        case engine::TouchPhase::Moved: OnPointerHold(touch.position); break;
        default: break;
        }
    }
    // Keys and pads: left / right flip cars, up / down move the focus, Enter presses.
    const bool enter =
        engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetButtonDown(engine::ControllerButton::A);
    // Enter confirms the popup and returns, so the same press does not go on to ReadKeys.
    if (_guiConfirm && enter) {
        OnTouchEnded(engine::GameObject::Find("btn_confirm_yes"), {});
        return;
    }
    // The arrows must not flip cars under an open popup, since the purchase uses _selectedCarType
    // at the moment of confirming.
    if (!_guiConfirm) {
        if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow))
            OnTouchEnded(engine::GameObject::Find("btn_left"), {});
        if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow))
            OnTouchEnded(engine::GameObject::Find("btn_right"), {});
    }
    ReadKeys();
}

void GuiCarSelection::OnPointerHold(engine::Vector2 position) {
    for (engine::Camera* cam : engine::Camera::allCameras()) {
        if (cam->gameObject().name() != GuiRay::kCameraName) continue;
        engine::GameObject* hit = GuiRay::Hit(cam, position, 10.f, Layer);
        if (hit && hit->name() == "area_rotation") {
            rotateCar(position.x);
            rotateAreaTouched = true;
        }
    }
    // Updated after the cameras are tried, so rotateCar still sees the previous position, and also
    // off the area, so a drag that enters it does not jump.
    _lastX = position.x;
}

void GuiCarSelection::OnPointerDown(engine::Vector2 position) {
    _lastX = position.x;
    for (engine::Camera* cam : engine::Camera::allCameras()) {
        if (cam->gameObject().name() != GuiRay::kCameraName) continue;
        OnTouchEnded(GuiRay::Hit(cam, position, 10.f, Layer), position);
    }
}

void GuiCarSelection::OnTouchEnded(engine::GameObject* hit, engine::Vector2) {
    if (!hit) return;
    const std::string& name = hit->name();
    Configuration* config = Configuration::Instance();
    if (name == "btn_play") {
        // Stored without an ownership test, because showCarInfo shows btn_play for owned cars
        // only.
        config->setPlayerCarType(_selectedCarType);
        LoadScene("SceneModeSelection");
    } else if (name == "btn_back") {
        KeepIfOwned();
        LoadScene("SceneMainMenu");
    } else if (name == "btn_right" || name == "btn_left") {
        // Saves the car being left, so it must run before the selection changes.
        KeepIfOwned();
        // Left steps forward by kCars - 1 to keep the remainder from going negative: with eight
        // cars, from index 0 it gives (0 + 7) % 8 = 7, the last car.
        const int step = name == "btn_right" ? 1 : kCars - 1;
        _selectedCarType = static_cast<ePlayerCarType>((static_cast<int>(_selectedCarType) + step) % kCars);
        instantiatePlayerCar();
    } else if (name == "btn_colorright") {
        showNextColor();
    } else if (name == "btn_colorleft") {
        showPrevColor();
    } else if (name == "btn_buy") {
        OpenPopup(eBuyType::Car);
    } else if (name == "btn_buyupgradeEngine") {
        OpenPopup(eBuyType::Engine);
    } else if (name == "btn_buyupgradeHandling") {
        OpenPopup(eBuyType::Handling);
    } else if (name == "btn_buyupgradeBrake") {
        OpenPopup(eBuyType::Brake);
    } else if (name == "btn_confirm_yes") {
        if (_buyType == eBuyType::Car)
            buyCar();
        else
            buyUpgrade(_buyType);
        ClosePopup();
    } else if (name == "btn_confirm_no") {
        ClosePopup();
    }
}

void GuiCarSelection::OpenPopup(eBuyType type) {
    _buyType = type;
    if (_guiConfirm || !_guiConfirmTemplate.valid()) return;
    _guiConfirm = engine::Instantiate(_guiConfirmTemplate);
    if (!_guiConfirm) return;
    // leerTouch finds the popup by this exact name when the back key is pressed.
    _guiConfirm->setName("GUIConfirm(Clone)");
    // The popup says what the player is about to buy and what it costs.
    auto label = [&](const char* name) -> engine::TextMesh* {
        engine::Transform* t = _guiConfirm->transform().FindDeep(name);
        return t ? t->gameObject().GetComponent<engine::TextMesh>() : nullptr;
    };
    // A label absent from the copy comes back null, and SetText skips it.
    SetText(label(kConfirmItem), ItemName(type));
    SetText(label(kConfirmPrice), gui::NumberText::N0(ItemPrice(type)) + " coins");
}

void GuiCarSelection::ClosePopup() {
    if (_guiConfirm) engine::Destroy(_guiConfirm.get());
    // Emptying the reference lets OpenPopup make a new copy and makes KeysBlocked return false
    // again.
    _guiConfirm.reset();
}

void GuiCarSelection::Back() { LoadScene("SceneMainMenu"); }
