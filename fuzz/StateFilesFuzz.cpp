// libFuzzer target: the game-services and consent state files as the next start may find them (the
// remote configuration's has a target of its own). The same bytes go to both.
#include "FuzzSupport.h"

#include "platform/LocalConsentPlatform.h"
#include "platform/LocalGameServices.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace {

std::filesystem::path servicesFile, consentFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietPrivateWorld("state-files");
    servicesFile = platform::LocalGameServices().StateFile();
    consentFile = platform::LocalConsentPlatform().StateFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& file : {servicesFile, consentFile}) {
        fuzzsupport::FreshFolder(file.parent_path());
        fuzzsupport::PlantInput(file, bytes);
    }
    {
        platform::LocalGameServices services;
        services.Authenticate(nullptr);
        for (const auto& a : services.Achievements()) services.ReportProgress(a.id, 50, nullptr);
        for (const auto& l : services.Leaderboards()) services.ReportScore(7, l.id, nullptr);
    }
    {
        platform::LocalConsentPlatform consent;
        (void)consent.StateFile();
    }
    return 0;
}
