/*
 * Maintains the shared list of enabled drawables, each storing its own index so that joining and
 * leaving need no search.
 */
#include "engine/render/Drawable.h"

namespace engine {

Drawable::~Drawable() { Unlist(); }

void Drawable::OnEnable() {
    if (listIndex_ >= 0) return;
    listIndex_ = static_cast<int>(all_.size());
    all_.push_back(this);
}

void Drawable::OnDisable() { Unlist(); }

void Drawable::Unlist() {
    if (listIndex_ < 0) return;
    // Swap-remove: the renderer sorts what it draws anyway.
    Drawable* last = all_.back();
    all_[static_cast<std::size_t>(listIndex_)] = last;
    last->listIndex_ = listIndex_;
    all_.pop_back();
    // Must come last: when this is the final entry, last is this same object.
    listIndex_ = -1;
}

} // namespace engine
