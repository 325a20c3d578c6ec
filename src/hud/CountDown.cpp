#include "hud/CountDown.h"

#include "engine/core/GameObject.h"

using engine::GameObject;

void CountDown::Awake() { HideAll(); }

void CountDown::HideAll() { ShowOnly(nullptr); }

void CountDown::ShowOnly(GameObject* shown) {
    // The race asks for "3" again on every frame of the first step: the sign already up stays up
    // rather than going off and on, which would start its pop-in again each frame and leave it stuck
    // at its largest.
    for (GameObject* go : {_count_1.get(), _count_2.get(), _count_3.get(), _count_go.get()})
        if (go && go != shown) go->SetActive(false);
    if (shown) shown->SetActive(true);
}

void CountDown::setCount(int count) {
    GameObject* shown = nullptr;
    switch (count) {
    case 0: shown = _count_3.get(); break;
    case 1: shown = _count_2.get(); break;
    case 2: shown = _count_1.get(); break;
    case 3: shown = _count_go.get(); break;
    default: break;
    }
    ShowOnly(shown);
}
