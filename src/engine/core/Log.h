#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// The engine's log. Lines go to stderr (when at or above the level) and to every sink.
// Safe to call from any thread; sinks are called under the log's lock, so they must not log.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Lines below this level are not printed (sinks still see every line).
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Parses "debug", "info", "warning", "error", "off"; false when unknown.
    [[nodiscard]] static bool ParseLevel(std::string_view text, LogLevel& out);

    // Error lines written since start or the last ResetCounts.
    static int ErrorCount();
    static void ResetCounts();

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

} // namespace engine
