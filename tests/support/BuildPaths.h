#pragma once

// Files of this build the tests run or read that are not game data (the game's data folder is found
// as the game finds it, next to the test program).
namespace testpaths {

// The tarnway binary this build made.
const char* GameBinary();
// The local ads server's config in these sources (tools/ads-server/ads-server.json).
const char* AdsServerConfig();

} // namespace testpaths
