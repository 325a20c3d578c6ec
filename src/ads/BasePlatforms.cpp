/*
 * Keeps the platform's callback and sends outcomes through it; a missing callback is logged at
 * construction and again, as an error, for each outcome lost.
 */
#include "ads/BasePlatforms.h"

#include "startup/Logger.h"

BasePlatforms::BasePlatforms(CallbackFn cb) : callback(std::move(cb)) {
    Logger::Write("BasePlatform", "Initialize");
    if (!callback) Logger::Write("BasePlatform", "Callback not assigned");
}

void BasePlatforms::Callback(const std::string& method, const std::string& value) const {
    if (!callback) {
        Logger::Write("BasePlatform", "Callback not assigned: " + method, logType::error);
        return;
    }
    callback(method, value);
}
