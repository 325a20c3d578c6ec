/*
 * Turns levels into x scales for the images of a rating bar.
 */
#include "menus/LevelBar.h"

#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"

void LevelBar::Start() {
    if (_labelNombre) _labelNombre->setText(_nombre);
}

void LevelBar::setLevel(float carLevel, float maxCarLevel, float nextLevel) {
    const float range = _maxLevel - _minLevel;
    // With limits 50 and 250, level 150 gives 100 / 200 = 0.5. Equal limits give 0 instead of a
    // division by zero, and values outside the limits are not clamped.
    auto fraction = [&](float v) { return range != 0.f ? (v - _minLevel) / range : 0.f; };
    if (_imgLevel) _imgLevel->setLocalScale({fraction(carLevel), 1, 1});
    if (_imgNextLevel) _imgNextLevel->setLocalScale({fraction(nextLevel), 1, 1});
    if (_imgMaxLevel) _imgMaxLevel->setLocalScale({fraction(maxCarLevel), 1, 1});
}
