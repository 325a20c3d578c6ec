#pragma once
#include <functional>
#include <string>

// Base of the platforms: holds the callback that carries outcomes back to the facade as
// (operation name, text argument), e.g. ("onAdLoseClosedResult", "true").
class BasePlatforms {
public:
    using CallbackFn = std::function<void(const std::string& method, const std::string& args)>;

    explicit BasePlatforms(CallbackFn callback);
    virtual ~BasePlatforms() = default;

    // Runs the stored callback; nothing (logged) without one.
    void Callback(const std::string& method, const std::string& value) const;

protected:
    CallbackFn callback;
};
