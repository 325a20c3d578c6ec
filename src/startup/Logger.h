#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>

enum class logType { debug = 0, warning = 1, error = 2 };

// The one tagged logger of the game: lines "TAG: Class - message" through Debug. Created with the first
// scene and kept across scene loads.
class Logger : public engine::Component {
public:
    std::string TAG = "TRNW";
    bool debug = true;

    // The live logger, looked up again after the cached one was destroyed; null when there is none.
    static Logger* Instance();
    // Convenience for callers that may run before any logger exists: does nothing then.
    static void Write(std::string_view className, std::string_view message, logType type = logType::debug);

    void Awake() override;
    void LogMessage(std::string_view className, std::string_view message, logType type);

private:
    static inline engine::Ref<Logger> _instance;
};
