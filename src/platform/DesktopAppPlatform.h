#pragma once
#include "platform/IAppPlatform.h"

#include <memory>

namespace platform {

// The app's native side on desktop: quitting stops the engine's loop, the language comes from the
// environment (LC_ALL, LC_MESSAGES, LANG) and addresses open through xdg-open.
class DesktopAppPlatform : public IAppPlatform {
public:
    // The one the game uses unless SetShared chose another (a device build's own).
    static std::shared_ptr<IAppPlatform> Shared();
    static void SetShared(std::shared_ptr<IAppPlatform> platform);

    void Quit() override;
    std::string DeviceLanguage() const override;
    std::string DeviceLanguageCode() const override;
    bool OpenUrl(const std::string& url) override;
};

} // namespace platform
