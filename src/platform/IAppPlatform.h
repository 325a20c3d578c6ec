#pragma once
#include <string>

namespace platform {

// What the app's native side does for the game: leave, say which language the device speaks, and open
// a web address in the system's browser.
class IAppPlatform {
public:
    virtual ~IAppPlatform() = default;
    // Ends the app after the current frame.
    virtual void Quit() = 0;
    // The device's language by name ("Spanish", "English", ..., "Unknown").
    virtual std::string DeviceLanguage() const = 0;
    // Its two-letter code ("es"); empty when unknown.
    virtual std::string DeviceLanguageCode() const = 0;
    // Opens an http or https address; false for any other address or when no browser could start.
    virtual bool OpenUrl(const std::string& url) = 0;
};

} // namespace platform
