/*
 * Formats tagged log lines and passes them to Debug by severity. Write finds the live logger
 * through a cached reference, and LogMessage does the filtering for both direct and static
 * callers.
 */
#include "startup/Logger.h"

#include "engine/core/Engine.h"
#include "startup/Debug.h"

Logger* Logger::Instance() {
    // The scene search needs a running engine, so it is skipped while there is none.
    if (!_instance && engine::Engine::CurrentOrNull()) _instance = engine::FindObjectOfType<Logger>();
    return _instance.get();
}

void Logger::Write(std::string_view className, std::string_view message, logType type) {
    if (Logger* l = Instance()) l->LogMessage(className, message, type);
}

void Logger::Awake() {
    LogMessage("Logger", "Awake()", logType::debug);
    engine::DontDestroyOnLoad(&gameObject());
}

void Logger::LogMessage(std::string_view className, std::string_view message, logType type) {
    if (!debug) return;
    std::string line = TAG + ": " + std::string(className) + " - " + std::string(message);
    switch (type) {
    case logType::debug: Debug::Log(line); break;
    case logType::error: Debug::LogError(line); break;
    case logType::warning: break; // warnings are dropped by design
    }
}
