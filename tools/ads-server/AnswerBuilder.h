#pragma once
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace adsserver {

// Config reads that never throw: the text or whole number at `key` of `object`, else `fallback` (a
// config edited by hand may hold any kind anywhere). Numbers are clamped to lo..hi.
std::string ConfigText(const nlohmann::json& object, const char* key, const std::string& fallback);
long long ConfigInt(const nlohmann::json& object, const char* key, long long fallback, long long lo, long long hi);

// One settings request as the game sends it.
struct AnswerRequest {
    std::string package;
    bool askCountry = false; // "getcountry=Y": the answer names the country
    std::string base;        // scheme, host and port the game reached us at, for "$base" in texts
};

// The keyword answer ("257#...#...") for `request` from the config: the country when asked, every
// "props" entry as SETPROP, "string_props" as SETSTRINGPROP, the network "lists", the one-time
// "draws", "reward_hours" and the "cross_promotion" games. A package's own "packages" entry overrides
// the shared values. "$now" in a text becomes the UTC time, "$base" the server's own address. A "#"
// inside a value would split it, so it is left out; entries of the wrong kind are left out too.
std::string BuildAnswer(const nlohmann::json& config, const AnswerRequest& request);

// The "pictures" of the config as PNG files (name to bytes): a tile in the game's colour with an
// accent disc, so the cross-promotion has something to show.
std::map<std::string, std::string> MakePictures(const nlohmann::json& config);

} // namespace adsserver
