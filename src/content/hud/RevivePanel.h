#pragma once

namespace engine {
class GameObject;
}

// The "GuiRevive" template: a dimmed backdrop and the "CONTINUE?" card holding the coin button
// "btn_reviveCoins_yes" (the price and, under it, the player's balance), the video button
// "btn_reviveVideo_yes" (a play icon) and the decline button "btn_revive_no". The two accept buttons
// are EffectButtons with normal, pressed and greyed-out faces. Carries GuiRevive on its root; laid out
// for the current screen.
engine::GameObject* BuildRevivePanel();
