/*
 * Switches between four scene objects so that at most one of them shows: setCount first hides all
 * four, so nobody has to remember which digit was up before the new one.
 */
#include "hud/CountDown.h"

#include "engine/core/GameObject.h"

using engine::GameObject;

void CountDown::Awake() { HideAll(); }

void CountDown::HideAll() {
    for (GameObject* go : {_count_1.get(), _count_2.get(), _count_3.get(), _count_go.get()})
        if (go) go->SetActive(false);
}

void CountDown::setCount(int count) {
    HideAll();
    GameObject* shown = nullptr;
    switch (count) {
    case 0: shown = _count_3.get(); break;
    case 1: shown = _count_2.get(); break;
    case 2: shown = _count_1.get(); break;
    case 3: shown = _count_go.get(); break;
    default: break;
    }
    if (shown) shown->SetActive(true);
}
