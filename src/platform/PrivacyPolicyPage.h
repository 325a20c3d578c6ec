#pragma once
#include <string>

namespace platform {

// The privacy policy shipped with the game (privacy-policy.html of its data folder) as a file URL the
// browser opens; empty when there is no data folder. The default wherever no setting or remote value
// names another page.
std::string PrivacyPolicyPageUrl();

// Returns `configured` when it names a page, else PrivacyPolicyPageUrl().
std::string PrivacyPolicyPageOr(const std::string& configured);

} // namespace platform
