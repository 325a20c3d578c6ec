#pragma once
#include "race/Enums.h"

#include <string_view>

class BtnController;

// The three control schemes offered by "btn_inputmode1".."btn_inputmode3" on every screen that picks one:
// a turn mode and an acceleration mode each.
namespace controlschemes {

inline constexpr const char* kButtonNames[3] = {"btn_inputmode1", "btn_inputmode2", "btn_inputmode3"};
// What the buttons call each scheme.
inline constexpr const char* kLabels[3] = {"TILT", "BUTTONS", "TOUCH"};
inline constexpr const char* kCaptions[3] = {"Tilt to steer, touch to go", "Arrows and pedals",
                                             "Touch sides, auto gas"};
inline constexpr eInputMode kTurn[3] = {eInputMode::turnAccelerometer, eInputMode::turnTouchButton,
                                        eInputMode::turnTouchArea};
inline constexpr eInputMode kAccelerate[3] = {eInputMode::accelerateTouchArea, eInputMode::accelerateTouchButton,
                                              eInputMode::accelerateAutomatic};

// The scheme of the button named `name`: 0..2, or -1 for any other name.
int IndexOf(std::string_view name);
// Shows the on-marker of the driving scheme's button only (none for a pair outside the table).
void Mark(BtnController* const (&buttons)[3]);
// TILT only where something supplies a tilt; the others always.
bool Offered(int i);
// Hides the buttons of the schemes not offered.
void ShowOffered(BtnController* const (&buttons)[3]);
// The index of the driving scheme, or -1.
int Chosen();

} // namespace controlschemes
