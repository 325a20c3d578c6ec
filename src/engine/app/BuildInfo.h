#pragma once
#include <string_view>

namespace engine::BuildInfo {

// Written by the build (cmake/BuildInfo.cmake) into one generated source, so a new commit
// recompiles that file alone.

// CMake's project version, "0.1.0".
std::string_view Version();
// The git commit built, "f5050e6c1a2b", with "-dirty" when the tree had changes; empty when the
// sources did not come from git.
std::string_view Commit();

} // namespace engine::BuildInfo
