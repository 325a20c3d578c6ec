#pragma once
#include "ads/IKeloListener.h"
#include "engine/core/Object.h"
#include "menus/MenuScreen.h"
#include "race/Enums.h"

#include <vector>

namespace engine {
class GameObject;
class TextMesh;
} // namespace engine
class BtnController;

// The pause panel of a race and, in "SceneOptions", the options screen: one panel, two roles, picked
// once when it is created (in-race when a scene object "Game" exists). In-race the player resumes,
// restarts or leaves; everywhere sound, music and the control scheme are switched. The options role
// adds the back button and the privacy controls. Restart and leave wait for the ads facade to report
// the `Lose` placement closed (an ad may show first).
class GuiInGameOptions : public MenuScreen, public IKeloListener {
public:
    // Back to the race through `begin` (the countdown runs again), then the panel goes.
    void Resume();
    // Options role: to the main menu.
    void goMenuNoIngame();
    // Toggle and store the switch, mark it, master volume / "MusicSource" volume 1 or 0.
    void changeSound();
    void changeMusic();
    // Stores the scheme (turn first) and marks it; the race shows it from the next `begin`.
    void setInputMode(eInputMode turn, eInputMode acceleration);
    void ShowGDPR();
    void HideGDPR();
    void RevokeGDPR();
    void ShowPrivacyPolicy();
    // After the `Lose` report: book the coins, then restart in this scene / leave for the garage.
    void RestartCallback();
    void ExitIngameCallback();

    void OnAdClose(Placements placement, bool result) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTouchBegan(engine::GameObject* hit, engine::Vector2 position) override;
    void OnTouchMoved(engine::GameObject* hit, engine::Vector2 position) override;
    void OnTouchEnded(engine::GameObject* hit, engine::Vector2 position) override;
    // In-race: Resume. Options: close the consent panel if open, else the main menu.
    void Back() override;

    bool inGame() const { return _inGame; }
    bool gdprShown() const { return _panel_gdpr_active; }

    // --- Scene values (set by the panel's builder) ---
    engine::Ref<engine::GameObject> _btn_back, _btn_mainmenu, _btn_resume, _btn_restart;
    engine::Ref<BtnController> _btn_input1, _btn_input2, _btn_input3, _btn_sound, _btn_music;
    engine::Ref<engine::GameObject> _btn_gdpr, _panel_gdpr, _btn_privacy_policy;
    // The ad network's consent form again, in the options role where that form applies to this device.
    engine::Ref<engine::GameObject> _btn_privacy_options;
    // Decorations of one role only (titles, the coin line), shown with that role.
    std::vector<engine::Ref<engine::GameObject>> _inGameOnly, _optionsOnly;
    // The coin line of the pause role: the coins this race books when it is left now; may be absent.
    engine::TextMesh* _labelRaceCoins = nullptr;
    engine::TextMesh* _labelBalance = nullptr;
    // Keyboard / pad order over the consent panel's buttons while it is shown.
    std::vector<engine::Ref<engine::GameObject>> _gdprNavButtons;

    // --- State ---
    bool _panel_gdpr_active = false;
    bool _inGame = false;
    bool _restartPressed = false;

private:
    void MarkScheme();
    void ShowRole();
    void ShowCoins();
    void SetPressed(engine::GameObject* button);
    bool listening_ = false;
    // A lose notice was sent for restart / leave and its closed report has not come yet.
    bool losePending_ = false;
    // The panel's own press look: the race is frozen at a time scale near 0 while it shows, so the
    // scaled-time button feedback would barely move. Snaps on press and release.
    engine::Ref<engine::GameObject> pressed_;
    engine::Vector3 pressedScale_{1};
    std::vector<engine::Ref<engine::GameObject>> mainNavButtons_;
};
