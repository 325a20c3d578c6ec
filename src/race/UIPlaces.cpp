#include "race/UIPlaces.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"

#include <algorithm>

namespace {
const std::string kEmpty;
}

void UIPlaces::Awake() {
    singleton_ = this;
    if (!place) place = GetComponent<engine::TextMesh>();
    ApplyAlpha();
}

void UIPlaces::Start() {
    if (!place) place = GetComponent<engine::TextMesh>();
}

void UIPlaces::OnDestroy() {
    if (singleton_.get() == this) singleton_.reset();
}

const std::string& UIPlaces::text() const { return place ? place->text() : kEmpty; }

void UIPlaces::setText(std::string_view text) {
    if (engine::TextMesh* label = place.get()) label->setText(text);
    if (engine::TextMesh* back = shadow.get()) back->setText(text);
}

bool UIPlaces::GetBool(std::string_view name) const { return name == "fade" && fade_; }

void UIPlaces::SetBool(std::string_view name, bool value) {
    if (name != "fade") return;
    if (!value && fade_) shownFor_ = 0; // a new name gets its full reading time
    fade_ = value;
}

void UIPlaces::Update() {
    // Real time, so the name still fades while the race is frozen for the countdown.
    float dt = engine::Time::unscaledDeltaTime();
    float step = fadeSeconds > 0 ? dt / fadeSeconds : 1.f;
    if (alpha_ >= 1.f) shownFor_ += dt;
    // A name asked to go first finishes fading in, stays for holdSeconds, then fades out.
    bool readable = shownFor_ > 0;
    bool fadeOut = fade_ && (alpha_ >= 1.f ? shownFor_ >= holdSeconds : readable || alpha_ <= 0.f);
    if (fadeOut)
        alpha_ = std::max(0.f, alpha_ - step);
    else if (alpha_ < 1.f)
        alpha_ = std::min(1.f, alpha_ + step);
    ApplyAlpha();
}

void UIPlaces::ApplyAlpha() {
    if (engine::TextMesh* label = place.get()) label->color.a = alpha_;
    if (engine::TextMesh* back = shadow.get()) back->color.a = alpha_ * 0.55f;
}
