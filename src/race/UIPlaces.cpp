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
}

void UIPlaces::SetBool(std::string_view name, bool value) {
    if (name == "fade") fade_ = value;
}

bool UIPlaces::GetBool(std::string_view name) const { return name == "fade" && fade_; }

void UIPlaces::Update() {
    // Real time, so the name still fades while the race is frozen for the countdown.
    float target = fade_ ? 0.f : 1.f;
    float step = fadeSeconds > 0 ? engine::Time::unscaledDeltaTime() / fadeSeconds : 1.f;
    if (alpha_ < target) alpha_ = std::min(target, alpha_ + step);
    else if (alpha_ > target) alpha_ = std::max(target, alpha_ - step);
    ApplyAlpha();
}

void UIPlaces::ApplyAlpha() {
    if (engine::TextMesh* label = place.get()) label->color.a = alpha_;
}
