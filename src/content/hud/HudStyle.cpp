/*
 * Derives the layout shared by the race panels from Configuration's x scale, read anew on each
 * call.
 */
#include "content/hud/HudStyle.h"

#include "race/Configuration.h"

engine::gui::Layout hudstyle::ScreenLayout() {
    return engine::gui::Layout::Current(Configuration::Instance()->getScaleXFactor());
}

engine::Vector2 hudstyle::DimSize(const engine::gui::Layout& l) { return {4 * l.halfW, 4 * l.halfH}; }
