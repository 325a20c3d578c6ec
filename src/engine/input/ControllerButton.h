#pragma once
#include <SDL2/SDL_gamecontroller.h>

#include <string_view>

namespace engine {

// Game controller buttons in SDL's standard layout (A at the bottom of the right-hand diamond).
enum class ControllerButton : int {
    A = SDL_CONTROLLER_BUTTON_A,
    B = SDL_CONTROLLER_BUTTON_B,
    X = SDL_CONTROLLER_BUTTON_X,
    Y = SDL_CONTROLLER_BUTTON_Y,
    Back = SDL_CONTROLLER_BUTTON_BACK,
    Guide = SDL_CONTROLLER_BUTTON_GUIDE,
    Start = SDL_CONTROLLER_BUTTON_START,
    LeftStick = SDL_CONTROLLER_BUTTON_LEFTSTICK,
    RightStick = SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    LeftShoulder = SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    RightShoulder = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    DPadUp = SDL_CONTROLLER_BUTTON_DPAD_UP,
    DPadDown = SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    DPadLeft = SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    DPadRight = SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

inline constexpr int kControllerButtonCount = 15;

// "Start" -> ControllerButton::Start, case-insensitive; false for unknown names.
[[nodiscard]] bool ControllerButtonFromName(std::string_view name, ControllerButton& out);
const char* ControllerButtonName(ControllerButton button);

} // namespace engine
