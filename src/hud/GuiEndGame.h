#pragma once
#include "ads/IKeloListener.h"
#include "engine/core/Object.h"
#include "menus/MenuScreen.h"

namespace engine {
class Camera;
class GameObject;
class TextMesh;
} // namespace engine
class Game;
class LabelsGuiEndGame;

// The end-of-race screen. When made it books the race's coins (once), tells the ads facade whether
// the race was won or lost, and shows the result table with an offer to double the coins by a
// rewarded video. Its button bar (restart, garage) stays hidden until the facade reports the win or
// lose placement closed. It acts on touch-down; keys and pads work it through MenuScreen's focus
// (Enter / A presses, Escape / B is back; Enter / A also close the reward popup).
class GuiEndGame : public MenuScreen, public IKeloListener {
public:
    static constexpr float cLoseNoticeDelay = 0.5f;
    static constexpr float cPanelDistance = 2.f; // in front of the GUI camera, along z

    // Shows the button bar.
    void ActivarBotones();
    // The delayed button actions (scheduled _TimerInvoke after the touch).
    void goRestart();
    void goMenu();
    void goAdsReward();
    // The double-coins offer: hides its button and asks for the rewarded video.
    void CoinsRewards();
    // The delayed lose notice to the ads facade.
    void ConDelayOnLose();
    // Back to the result: the box, the table and the button bar return, the popup goes.
    void ClosePopup();

    void OnAdClose(Placements placement, bool result) override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTouchBegan(engine::GameObject* hit, engine::Vector2 position) override;
    void OnTouchMoved(engine::GameObject* hit, engine::Vector2 position) override;
    // Only the keys' press arrives here (the screen acts on touch-down).
    void OnTouchEnded(engine::GameObject* hit, engine::Vector2 position) override;
    // Closes the popup when it is shown, otherwise leaves for the garage at once.
    void Back() override;

    bool popupShown() const;
    LabelsGuiEndGame* labels() const;

    // --- Scene values (set by the panel template) ---
    engine::Ref<engine::GameObject> _btn_adsReward, _Popup_Reward, _Botonera, _Labels, _gameOverBox;
    engine::Ref<engine::TextMesh> Text_Popup_Reward;
    // Seconds between touching a button and its action.
    float _TimerInvoke = 0;

    // --- State ---
    int _CoinsRewards = 0;
    engine::Ref<engine::Camera> _guiCamera;
    engine::Ref<Game> _game;
    engine::Ref<engine::GameObject> _ObjectPressed;

private:
    // Schedules `action` once; a second touch while it waits does nothing.
    void Schedule(const char* action);
    void Press(engine::GameObject* hit);
    static void SetActive(const engine::Ref<engine::GameObject>& go, bool active);

    bool listening_ = false;
    // The offer was taken / its coins were paid: each at most once per screen.
    bool rewardUsed_ = false;
    bool rewardPaid_ = false;
};
