/*
 * Gives the input tests an engine that already holds an input system, and builders for the SDL
 * events they feed to it. A test passes a built event to input.HandleEvent, calls Frame and then
 * reads the result through Input. The builders start from a zeroed event, so fields they don't set
 * are 0.
 */
#pragma once
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

#include <SDL2/SDL.h>

#include <memory>

// An engine with an input system on a 1280x720 screen, stepped at 60 fps.
class InputFixture {
public:
    InputFixture() : input(engine.Add(std::make_unique<engine::InputSystem>())) {}
    void Frame() { engine.Frame(1.f / 60.f); }

    // Must stay declared before input: members are initialised in this order, and input is bound
    // to what engine.Add returns.
    engine::Engine engine;
    engine::InputSystem& input;
};

// x and y are fractions of the window from 0 to 1, with y pointing down, and not pixels.
inline SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

inline SDL_Event MouseButtonEvent(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event MouseMotionEvent(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

inline SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

inline SDL_Event PadButtonEvent(Uint32 type, SDL_GameControllerButton button, SDL_JoystickID pad = 3) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// SDL stick values run from -32768 to 32767, and up is negative on the y axis.
inline SDL_Event PadAxisEvent(SDL_GameControllerAxis axis, Sint16 value, SDL_JoystickID pad = 3) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}
