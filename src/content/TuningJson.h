#pragma once
// Strict readers for tuning files in data/: a missing member or one of the wrong kind throws with the
// member's name, so a loader can catch at its edge and log one clear line.
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace content::tuning {

using Json = nlohmann::json;

inline const Json& Member(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) throw std::runtime_error(std::string("missing \"") + key + "\"");
    return *it;
}

inline float Number(const Json& object, const char* key) {
    const Json& v = Member(object, key);
    if (!v.is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
    return v.get<float>();
}

inline int Whole(const Json& object, const char* key) {
    const Json& v = Member(object, key);
    if (!v.is_number_integer()) throw std::runtime_error(std::string("\"") + key + "\" is not a whole number");
    return v.get<int>();
}

inline std::string Text(const Json& object, const char* key) {
    const Json& v = Member(object, key);
    if (!v.is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    return v.get<std::string>();
}

inline engine::Vector3 Vec3(const Json& object, const char* key) {
    const Json& v = Member(object, key);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw std::runtime_error(std::string("\"") + key + "\" is not three numbers");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

} // namespace content::tuning
