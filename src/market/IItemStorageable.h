#pragma once
#include <nlohmann/json.hpp>

namespace Market {

// JSON node of the save file; ordered so members are written in the order they are added.
using JsonNode = nlohmann::ordered_json;

// Everything that goes into the store's save file.
class IItemStorageable {
public:
    virtual ~IItemStorageable() = default;
    // The item's JSON object; every leaf is a string.
    virtual JsonNode Node() const = 0;
    // Takes the item's values from `node`; null (a missing node) changes nothing.
    virtual void Parse(const JsonNode* node) = 0;
};

} // namespace Market
