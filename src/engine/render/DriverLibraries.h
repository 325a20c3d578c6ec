#pragma once
#include <set>
#include <string>

namespace engine {

// The shared libraries loaded in the process now, by path.
std::set<std::string> LoadedLibraries();

// SDL unloads the GL libraries (and with them Mesa's driver) when video shuts down. Drivers keep
// one-time allocations in their globals, so unloading them mid-run makes every later open slower and
// makes leak checkers report those allocations. Keeps whatever came in since `before` loaded for good.
void PinLibrariesLoadedSince(const std::set<std::string>& before);

} // namespace engine
