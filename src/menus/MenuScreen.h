#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// The common reading of a menu screen each frame: the back key first, then every touch of the frame
// turned into a ray from the "GUI Camera" (distance 10), the name of the object hit picking the action.
// Keys and pads work the same screens: arrows / stick move a highlight over `navButtons`, Enter / A
// presses the highlighted one, Escape / B is back (the back key). The mouse arrives as touch 0.
class MenuScreen : public engine::Component {
public:
    void Awake() override;
    void Update() override;

    // The screen's actions, by the exact name of the object hit.
    virtual void OnTouchBegan(engine::GameObject* hit, engine::Vector2 position) {}
    virtual void OnTouchMoved(engine::GameObject* hit, engine::Vector2 position) {}
    virtual void OnTouchEnded(engine::GameObject* hit, engine::Vector2 position) = 0;
    virtual void Back() = 0;
    // Loads a scene by name at the end of the frame.
    static void LoadScene(const char* name);
    // Scales the screen root to (getScaleXFactor, 1, 1).
    void ScaleScreen();

    // Layer mask of the screen's touchable objects.
    std::uint32_t Layer = 0xffffffffu;
    // Whether began / moved / ended casts are restricted to Layer.
    bool layerOnBegan = true, layerOnMoved = false, layerOnEnded = true;

    // Keyboard and pad focus, in order; `highlight` is moved behind the focused one.
    std::vector<engine::Ref<engine::GameObject>> navButtons;
    engine::Ref<engine::GameObject> highlight;
    int navIndex = 0;
    // Whether left / right (and the stick sideways) move the focus too, not only up / down.
    bool navHorizontal = true;

protected:
    // True while something above the screen (a popup) takes the keys.
    virtual bool KeysBlocked() const { return false; }
    // Steps the focus by `step` over the active buttons; Enter / A presses the focused one.
    void ReadKeys();
    void PlaceHighlight();
    engine::GameObject* Focused() const;
    // Keys and pad start on `button` (a choice screen's chosen item); nothing changes if it is not listed.
    void FocusOn(const engine::GameObject* button);

    float lastAxis_ = 0;
};
