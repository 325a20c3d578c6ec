#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Sprite;
class SpriteRenderer;
} // namespace engine

namespace KeloLib::KeloAds::CrossPromotion {

using OpenAdDelegate = std::function<void()>;

// A button made of a sprite: pressed while a touch that began on its face lasts (half transparent
// with the press effect), and on release over the face it opens its store link, or runs its callback
// when it has none. The face's object needs a collider; touches reach it through the camera that
// draws its layer.
class SpriteButtonClicked : public engine::Component {
public:
    void InitializeButton(bool pressEffect, std::string url, std::string name, std::shared_ptr<engine::Sprite> sprite);
    // Runs OpenAd, then opens the link through the engine's safe opener.
    void GoToUrl();
    // The face and every text label below the button take `c`.
    void SetColor(const engine::Color& c);

    // Pointer events; `over`: the pointer lies over the face.
    void OnPointerDown(bool over);
    void OnPointerUp(bool over);
    void OnPointerEnter();
    void OnPointerExit();
    void OnPointerClick() {}

    void Start() override;
    void Update() override;

    engine::Ref<engine::SpriteRenderer> _spriteBtn;
    std::function<void()> _callback;
    bool _PressEffect = true;
    std::string _url;
    std::string _name;
    bool _pressed = false;
    engine::Color _colorPressed, _colorReleased;
    OpenAdDelegate OpenAd;

private:
    void TakeColours();
    int finger_ = -1;
    bool over_ = false;
};

} // namespace KeloLib::KeloAds::CrossPromotion
