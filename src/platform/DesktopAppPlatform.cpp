/*
 * Passes the app's quit, language and open-address requests on to the engine, filtering addresses
 * on the way. It also holds the process-wide platform object, which is created on first request
 * unless another was set before.
 */
#include "platform/DesktopAppPlatform.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/net/UrlOpener.h"

namespace platform {
namespace {

// A function-local static is constructed at first use, so it works even when called during the
// start-up of other statics.
std::shared_ptr<IAppPlatform>& Slot() {
    static std::shared_ptr<IAppPlatform> platform;
    return platform;
}

} // namespace

std::shared_ptr<IAppPlatform> DesktopAppPlatform::Shared() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<DesktopAppPlatform>();
    return slot;
}

// Callers that already hold the earlier object keep it alive. Setting null makes the next Shared
// create a desktop one again.
void DesktopAppPlatform::SetShared(std::shared_ptr<IAppPlatform> platform) { Slot() = std::move(platform); }

void DesktopAppPlatform::Quit() {
    engine::Log::Info("App: quitting");
    engine::Application::Quit();
}

std::string DesktopAppPlatform::DeviceLanguage() const { return engine::Application::systemLanguage(); }

std::string DesktopAppPlatform::DeviceLanguageCode() const { return engine::Application::systemLanguageCode(); }

bool DesktopAppPlatform::OpenUrl(const std::string& url) {
    if (!engine::IsHttpUrl(url) && !engine::IsGamePageUrl(url)) {
        engine::Log::Error("App: not opening \"" + url +
                           "\": only http and https addresses and the game's own pages are opened");
        return false;
    }
    return engine::OpenUrl(url);
}

} // namespace platform
