#pragma once
#include <optional>
#include <string>
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "menus/MenuScreen.h"
#include "race/Enums.h"

namespace engine {
class TextMesh;
class Transform;
} // namespace engine
class LevelBar;

enum class eBuyType : int { Car = 0, Engine = 1, Handling = 2, Brake = 3 };

// The garage: one car on a turntable, flipped through the eight cars and their paints, rated by three
// bars, bought and upgraded with coins after a confirmation popup.
class GuiCarSelection : public MenuScreen {
public:
    static GuiCarSelection* s_instance;
    // A car to show when the garage opens next instead of the stored one (the new-cars popup's
    // pick); showing it never makes it the car the player races with.
    static inline std::optional<ePlayerCarType> showOnOpen;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void instantiatePlayerCar();
    void showCarInfo();
    void KeepIfOwned();
    void showUpgradeLevel(eBuyType type);
    void showNextColor();
    void showPrevColor();
    void buyCar();
    void buyUpgrade(eBuyType type);
    void checkAchievement();
    // The automatic spin.
    void rotateCar();
    // Turning by drag to screen x.
    void rotateCar(float x);
    void leerTouch();
    void OnPointerDown(engine::Vector2 position);
    void OnPointerHold(engine::Vector2 position);
    void Back() override;
    void OnTouchEnded(engine::GameObject* hit, engine::Vector2 position) override;

    eBuyType _buyType = eBuyType::Car;
    engine::Ref<engine::GameObject> btn_play, Ob_buy, btn_buy, btn_engine, btn_handling, btn_brake;
    engine::Template _guiConfirmTemplate;
    // These raw pointers start out null and have to be filled in before they are used.
    engine::TextMesh* LabelMoney = nullptr;
    engine::TextMesh* LabelCarPrice = nullptr;
    engine::TextMesh* LabelUpgradeEnginePrice = nullptr;
    engine::TextMesh* LabelUpgradeBrakePrice = nullptr;
    engine::TextMesh* LabelUpgradeHandlingPrice = nullptr;
    LevelBar* _levelSpeed = nullptr;
    LevelBar* _levelHandling = nullptr;
    LevelBar* _levelBrake = nullptr;
    engine::Transform* _base = nullptr;
    ePlayerCarType _selectedCarType = ePlayerCarType::CarPontiac;
    engine::Ref<engine::GameObject> _selectedCar;
    engine::Ref<engine::GameObject> _guiConfirm;
    float _lastX = 0;
    bool rotateAreaTouched = false;

    // --- What the player reads beside the buttons (scene values; any may be missing) ---
    // The shown car's name and its line from the catalogue.
    engine::TextMesh* LabelCarName = nullptr;
    engine::TextMesh* LabelCarLine = nullptr;
    // In BUY's place while the car costs more than the player has: a greyed plate with the coins missing.
    engine::Ref<engine::GameObject> Ob_buyLocked;
    engine::TextMesh* LabelCarMissing = nullptr;
    // One upgrade row: its level ("LV 1/3", "MAX") and, while the player cannot afford the next level,
    // a greyed plate in the button's place with the price and the coins missing.
    struct UpgradeRow {
        engine::TextMesh* level = nullptr;
        engine::Ref<engine::GameObject> locked;
        engine::TextMesh* lockedPrice = nullptr;
        engine::TextMesh* missing = nullptr;
    };
    UpgradeRow _engineRow, _handlingRow, _brakeRow;
    // A finished purchase, shown for `noticeSeconds`: "SHELBY UNLOCKED", "ENGINE LEVEL 2".
    engine::TextMesh* LabelNotice = nullptr;
    float noticeSeconds = 2.5f;
    // A price the player can pay, and one out of reach.
    engine::Color priceColor = engine::Color::White(), greyedColor = engine::Color(0.5f, 0.5f, 0.5f, 1.f);
    // The confirmation popup's labels that name the item and its price, found by these names in the copy.
    static constexpr const char* kConfirmItem = "confirm_item";
    static constexpr const char* kConfirmPrice = "confirm_price";

protected:
    // MenuScreen::ReadKeys asks this before it looks at the arrows, Enter or the pad's A. While
    // the popup is held, the highlight is hidden and the buttons behind it cannot be pressed by
    // key. The back key and touches are read earlier and do not pass this check.
    bool KeysBlocked() const override { return static_cast<bool>(_guiConfirm); }

private:
    void OpenPopup(eBuyType type);
    void ClosePopup();
    void ApplyYaw(float yaw);
    void ShowMoney();
    UpgradeRow& RowOf(eBuyType type);
    void ShowNotice(const std::string& text);
    // What the open popup would buy, as the player reads it, and its price.
    std::string ItemName(eBuyType type) const;
    int ItemPrice(eBuyType type) const;
};
