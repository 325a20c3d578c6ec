#include "content/hud/HudStyle.h"

#include "race/Configuration.h"

engine::gui::Layout hudstyle::ScreenLayout() {
    return engine::gui::Layout::Current(Configuration::Instance()->getScaleXFactor());
}
