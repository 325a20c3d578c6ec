#pragma once
#include <string>

namespace engine {

// Asks the platform's browser to show an already checked URL (on the desktop through xdg-open,
// without a shell); false when it could not be asked.
bool OpenInSystemBrowser(const std::string& url);

} // namespace engine
