#include "startup/Debug.h"

#include "engine/core/Log.h"

#include <csignal>
#include <sstream>

void Debug::Log(std::string_view message) {
    if (_active) {
        _log += "\n";
        _log += message;
        // The overlay shows a screenful; older lines go so a long session does not keep growing.
        if (_log.size() > kKeptChars) {
            size_t cut = _log.find('\n', _log.size() - kKeptChars);
            _log.erase(0, cut == std::string::npos ? _log.size() - kKeptChars : cut + 1);
        }
    }
    engine::Log::Info(message);
}

void Debug::Log(double number) {
    std::ostringstream text;
    text << number;
    Log(text.str());
}

void Debug::LogError(std::string_view message) { engine::Log::Error(message); }

void Debug::Break() {
#ifndef NDEBUG
    // Only meaningful under a debugger; a plain run would die from the trap.
    if (std::getenv("TARNWAY_DEBUG_BREAK")) std::raise(SIGTRAP);
#endif
}

void Debug::DrawRay(const engine::Vector3&, const engine::Vector3&, const engine::Color&) {
    // No debug line renderer yet; rays are only drawn in development views.
}
