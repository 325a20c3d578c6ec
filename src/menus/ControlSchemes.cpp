/*
 * Links the driving input mode kept in Configuration to a screen's three scheme buttons. The
 * header's parallel tables share one index, so a button's slot, name, turn mode and acceleration
 * mode must stay in the same order. Mark and Chosen read the mode afresh on each call, while
 * ShowOffered hides and moves the buttons themselves.
 */
#include "menus/ControlSchemes.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "menus/BtnController.h"
#include "race/Configuration.h"

void controlschemes::Mark(BtnController* const (&buttons)[3]) {
    for (BtnController* b : buttons)
        if (b) b->changeSprite(false);
    const sInputMode mode = Configuration::Instance()->getDrivingInputMode();
    for (int i = 0; i < 3; ++i)
        if (buttons[i] && mode.turnMode == kTurn[i] && mode.accelerateMode == kAccelerate[i])
            buttons[i]->changeSprite(true);
}

bool controlschemes::Offered(int i) {
    return kTurn[i] != eInputMode::turnAccelerometer || engine::Input::accelerometerPresent();
}

// Shifts by the mean x of all buttons present less the mean of the offered ones. With buttons at
// -3, 0 and 3 and the first not offered, that is 0 - 1.5, so the others land at -1.5 and 1.5. It
// measures current positions, so call it once per freshly placed row.
void controlschemes::ShowOffered(BtnController* const (&buttons)[3]) {
    // The row stays centred on where the three stood: the offered ones move in by what is missing.
    float all = 0, offered = 0;
    int total = 0, shown = 0;
    for (int i = 0; i < 3; ++i) {
        if (!buttons[i]) continue;
        const float x = buttons[i]->transform().localPosition().x;
        all += x;
        ++total;
        if (Offered(i)) {
            offered += x;
            ++shown;
        }
    }
    const float shift =
        shown > 0 && shown < total ? all / static_cast<float>(total) - offered / static_cast<float>(shown) : 0.f;
    for (int i = 0; i < 3; ++i) {
        if (!buttons[i]) continue;
        buttons[i]->gameObject().SetActive(Offered(i));
        if (shift != 0.f && Offered(i)) {
            engine::Vector3 p = buttons[i]->transform().localPosition();
            p.x += shift;
            buttons[i]->transform().setLocalPosition(p);
        }
    }
}

int controlschemes::Chosen() {
    const sInputMode mode = Configuration::Instance()->getDrivingInputMode();
    for (int i = 0; i < 3; ++i)
        if (mode.turnMode == kTurn[i] && mode.accelerateMode == kAccelerate[i]) return i;
    return -1;
}

int controlschemes::IndexOf(std::string_view name) {
    for (int i = 0; i < 3; ++i)
        if (name == kButtonNames[i]) return i;
    return -1;
}
