#pragma once
#include <nlohmann/json.hpp>

// The store section of the run report: {"catalogue": "data" or "built-in" (the fallback a missing or
// broken data/store.json leaves), "cars", "cars_owned", "cars_for_sale" (priced and not owned)}; null
// when there is no store.
nlohmann::ordered_json StoreReport();
