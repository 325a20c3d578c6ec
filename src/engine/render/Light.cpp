/*
 * Keeps the shared list of enabled lights: listed_ prevents double entries, and disabling or
 * destroying a light removes it.
 */
#include "engine/render/Light.h"

#include <algorithm>

namespace engine {

Light::~Light() { Unlist(); }

void Light::OnEnable() {
    if (listed_) return;
    all_.push_back(this);
    listed_ = true;
}

void Light::OnDisable() { Unlist(); }

void Light::Unlist() {
    if (!listed_) return;
    all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end());
    listed_ = false;
}

} // namespace engine
