#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Camera;
class GameObject;
class TextMesh;
} // namespace engine

// The developer overlay, kept across scene loads: the text the game's Debug log collects, a
// frame-rate read-out, and a small menu that stops the game's clock while it is open and toggles,
// clears and resizes the text or grants coins. Touched through its own camera (rays of distance 1, no
// layer mask), so it never depends on a screen's "GUI Camera". One overlay at a time: a second one
// destroys itself as it wakes. The back key does nothing here.
class DebugGui : public engine::Component {
public:
    static constexpr const char* kSizeKey = "DebugText_Size";     // float, text size factor [1]
    static constexpr const char* kActiveKey = "DebugText_Active"; // int, 1 when the text is shown [0]
    static constexpr float kSizeStep = 1.1f;
    static constexpr float kCoinsGift = 500000.f;

    // The overlay alive now; null when none.
    static DebugGui* Instance() { return s_instance.get(); }

    // What a tap on the object named `name` does ("btnMenu", "btnShow", "btnClear", "btnSize+",
    // "btnSize-", "btnCoins"); other names do nothing.
    void Press(std::string_view name);
    bool menuShown() const;
    bool textShown() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- Scene values (set by the overlay's builder) ---
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::TextMesh> _text;
    // The frame-rate object; its label (first TextMesh inside) is refreshed twice a second.
    engine::Ref<engine::GameObject> _textFPS;
    engine::Ref<engine::GameObject> _menu;
    // Puts the pieces that keep to the screen's edges in place for its size now; called whenever the
    // game's screen has changed size since the last call.
    std::function<void()> _placeEdges;

    // --- State ---
    float _lastTimeScale = 1;
    static inline engine::Ref<DebugGui> s_instance;

private:
    void ToggleMenu();
    void ShowText(bool shown);
    void Resize(float factor);
    void GiveCoins();
    void RefreshFps();

    engine::Ref<engine::TextMesh> fpsLabel_;
    double fpsSince_ = -1;
    int fpsFrames_ = 0;
    std::string fpsText_;
    int placedWidth_ = 0, placedHeight_ = 0;
};
