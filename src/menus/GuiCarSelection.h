#pragma once
#include <optional>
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

protected:
    bool KeysBlocked() const override { return static_cast<bool>(_guiConfirm); }

private:
    void OpenPopup(eBuyType type);
    void ClosePopup();
    void ApplyYaw(float yaw);
    void ShowMoney();
};
