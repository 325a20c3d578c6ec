#include "engine/render/DriverLibraries.h"

// A page loads no shared libraries: WebGL is part of the browser.
namespace engine {

std::set<std::string> LoadedLibraries() { return {}; }

void PinLibrariesLoadedSince(const std::set<std::string>&) {}

} // namespace engine
