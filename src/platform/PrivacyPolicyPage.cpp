/*
 * Picks the policy page's address; a configured one skips the file lookup entirely.
 */
#include "platform/PrivacyPolicyPage.h"

#include "engine/io/DataPaths.h"
#include "engine/net/UrlOpener.h"

namespace platform {

std::string PrivacyPolicyPageUrl() {
    const auto file = engine::DataPaths::GameFile("privacy-policy.html");
    return file.empty() ? std::string() : engine::FileUrl(file);
}

std::string PrivacyPolicyPageOr(const std::string& configured) {
    // Only emptiness is tested: a single space would be returned as it is.
    return configured.empty() ? PrivacyPolicyPageUrl() : configured;
}

} // namespace platform
