/*
 * Keeps at most one notice at a time and draws it with a camera of its own. Show builds the object
 * on first use, or reuses the one `shown` refers to, then sets the text and restarts the
 * countdown. Update runs the countdown down and destroys the object, and OnDestroy clears `shown`
 * so that the next Show builds a new one.
 */
#include "market/SaveNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/gui/GuiKit.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"

namespace Market {

namespace {

engine::Ref<SaveNotice> shown;
// Far from every scene's own objects, so only the notice's camera sees it.
const engine::Vector3 kOrigin(0, -9500, 0);

} // namespace

void SaveNotice::Show(const std::string& message) {
    if (!engine::Engine::CurrentOrNull()) return;
    SaveNotice* notice = shown.get();
    if (!notice) {
        engine::Layers::SetName(kLayer, "SaveNotice");
        engine::GameObject* root = engine::GameObject::Create("SaveNotice");
        // A scene change must not cut the message short.
        engine::DontDestroyOnLoad(root);
        notice = root->AddComponent<SaveNotice>();
        notice->Build();
        // Comes after Build so that the camera and text objects it creates get the layer too; the
        // camera draws nothing but kLayer.
        root->SetLayerRecursively(kLayer);
        shown = notice;
    }
    notice->message_ = message;
    // A repeat four seconds in goes back to the full 6 seconds instead of adding a second line.
    notice->remaining_ = kSeconds;
    if (notice->text_) notice->text_->setText(message);
}

SaveNotice* SaveNotice::Current() { return shown.get(); }

void SaveNotice::Build() {
    transform().setPosition(kOrigin);
    engine::GameObject* camGo = engine::GameObject::Create("SaveNoticeCamera", &transform());
    camGo->transform().setLocalPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = engine::gui::kOrthoSize;
    cam->depth = 1050; // over the game's screens, under an ad card
    // Clears depth only, so the picture already drawn stays visible behind the line.
    cam->clearFlags = engine::CameraClearFlags::Depth;
    cam->cullingMask = engine::Layers::Mask(kLayer);

    engine::GameObject* line = engine::GameObject::Create("SaveNoticeText", &transform());
    line->transform().setLocalPosition({0, -engine::gui::kOrthoSize + 0.45f, 1});
    text_ = line->AddComponent<engine::TextMesh>();
    text_->setCharacterSize(0.3f);
    text_->setFontStyle(engine::FontStyle::Bold);
    text_->setAnchor(engine::TextAnchor::MiddleCenter);
    text_->color = engine::Color(1.f, 0.85f, 0.3f, 1.f);
}

void SaveNotice::Update() {
    // Real time: the notice also goes while the race is paused or frozen.
    remaining_ -= engine::Time::unscaledDeltaTime();
    if (remaining_ <= 0) engine::Destroy(&gameObject());
}

void SaveNotice::OnDestroy() {
    // Only the notice that `shown` refers to may clear it, so the end of another one cannot drop
    // it.
    if (shown.get() == this) shown = nullptr;
}

} // namespace Market
