#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// The start countdown on the scene object "CountDown": four objects showing three, two, one and go.
// The race controller steps it once per frame in `begin` through setCount.
class CountDown : public engine::Component {
public:
    // 0 shows "3", 1 "2", 2 "1", 3 "GO"; any other count hides all four.
    void setCount(int count);

    void Awake() override;

    // Scene values: the objects for one, two, three and go.
    engine::Ref<engine::GameObject> _count_1, _count_2, _count_3, _count_go;

private:
    void HideAll();
    // Hides every sign but `shown` (none when null), which is switched on if it is not on already.
    void ShowOnly(engine::GameObject* shown);
};
