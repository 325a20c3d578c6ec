#pragma once
#include "ads/IKeloListener.h"
#include "engine/core/Object.h"
#include "menus/MenuScreen.h"

namespace engine {
class GameObject;
class TextMesh;
} // namespace engine

// The revive offer of a one-way or two-way race, made by GUIController 3 s into `revive`: continue for
// Common::revive_coins coins or for a rewarded video, or decline and go straight to the end screen.
// An offer the player cannot take (too few coins and no video) declines itself when it starts. A way
// that cannot be paid has its EffectButton switched off: greyed out, out of the keyboard focus order,
// and ignored when touched. Escape (Android back, pad B) always declines.
class GuiRevive : public MenuScreen, public IKeloListener {
public:
    GuiRevive() { layerOnMoved = false; }

    // Pays the coins (straight off the stock, then saves the store), revives the race, closes.
    void goReviveYesCoins();
    // Shows the rewarded video; the outcome arrives in OnAdClose.
    void goReviveYesVideo();
    // The race ends without the delayed end sequence: the end screen shows at once; closes.
    void goReviveNo();

    // Only AdRewarded matters: earned revives, not earned declines.
    void OnAdClose(Placements placement, bool result) override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTouchBegan(engine::GameObject* hit, engine::Vector2 position) override;
    void OnTouchMoved(engine::GameObject* hit, engine::Vector2 position) override;
    void OnTouchEnded(engine::GameObject* hit, engine::Vector2 position) override;
    void Back() override { goReviveNo(); }

    // True once an outcome has been chosen (the panel is going).
    bool closed() const { return closed_; }

    // --- Scene values (set by the panel's builder) ---
    // The accept buttons; each carries an EffectButton whose `enable` says whether it may be used.
    engine::Ref<engine::GameObject> _btn_Yes_Video, _btn_Yes_Coins;
    // Optional read-outs under the buttons: the player's balance, and what the video offers.
    engine::TextMesh* _labelBalance = nullptr;
    engine::TextMesh* _labelVideo = nullptr;

    // --- State ---
    bool touched = false;
    // The button under the finger when the touch began; cleared when the finger slides off it.
    engine::Ref<engine::GameObject> _ObjectPressed;

private:
    static bool Usable(const engine::Ref<engine::GameObject>& button);
    // Switches the button's EffectButton off and greys its labels and icons.
    void SwitchOff(engine::GameObject* button);
    void ShowBalance(float coins);
    void Close();
    void ReviveByVideo();

    bool listening_ = false;
    bool reviveEarned_ = false; // by a video whose card has not gone yet
    bool closed_ = false;
};
