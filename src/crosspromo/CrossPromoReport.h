#pragma once
#include <nlohmann/json.hpp>

// The cross-promotion section of the run report: {"splash_mode" (null until the launch screen asked),
// "ads_listed", "pictures_ready", "pictures_failed", "bubbles_created", "bubbles_launched",
// "bubbles_popped", "clicks_reported", "clicks_answered", and while the catalogue lives
// "in_bubble_mode" and "bubble_field" ("off" when switched off, "running", or "none")}.
nlohmann::ordered_json CrossPromoReport();
