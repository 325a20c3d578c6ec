#pragma once
#include <nlohmann/json.hpp>

// The ads section of the run report: {"server": {"requested", "answered", "accepted"},
// "ad_network_started", "launch_decisions", "interstitials_shown": {"ON_LOADED": n, "ON_WIN": n, ...}
// (moments with at least one), "closed": [{"placement": "Load", "result": true}, ...] (the facade's
// reports to its listeners, in order, the first 64), "closed_count", and, while the ads manager
// lives, "launch_count", "count_on_win", "count_on_die", "ads_enabled", "banner_showing"}.
nlohmann::ordered_json AdsReport();
