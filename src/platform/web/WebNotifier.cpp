#include "platform/DesktopNotifier.h"

// A browser tab has no notification service the game may use unasked; the wrapper keeps its
// scheduled notifications and reports the service absent.
namespace platform {

bool DesktopNotifier::ServiceAvailable() { return false; }

bool DesktopNotifier::Show(const std::string&, const std::string&, const std::string&) { return false; }

} // namespace platform
