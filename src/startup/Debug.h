#pragma once
#include <string>
#include <string_view>

#include "engine/core/Math.h"

// The game's static log wrapper. Every message goes to the engine's log; while collecting is on
// (ActivateLog) messages are also kept as text for the debug overlay.
class Debug {
public:
    // The collected text keeps about this many of the newest characters (whole lines).
    static constexpr size_t kKeptChars = size_t{16} * 1024;

    static void ActivateLog() { _active = true; }
    static const std::string& getLog() { return _log; }
    static void Log(std::string_view message);
    static void Log(double number);
    static void Clear() { _log = "Clear()"; }
    static void LogError(std::string_view message);
    // A development break: stops under a debugger in debug builds, nothing in release builds.
    static void Break();
    static void DrawRay(const engine::Vector3& start, const engine::Vector3& dir,
                        const engine::Color& color = engine::Color::White());

    // For tests: back to the state at start-up.
    static void Reset() {
        _active = false;
        _log.clear();
    }

private:
    static inline bool _active = false;
    static inline std::string _log;
};
