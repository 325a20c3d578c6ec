#include "support/BuildPaths.h"

// Both paths come from CMake for this file alone (tests/CMakeLists.txt).
const char* testpaths::GameBinary() { return TARNWAY_BINARY_PATH; }
const char* testpaths::AdsServerConfig() { return TARNWAY_ADS_SERVER_CONFIG; }
