#pragma once
#include "engine/core/Math.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// A named factory that builds a fresh object tree: a car, a road segment, a traffic car, a panel.
struct Template {
    std::string name;
    std::function<GameObject*()> build;
    bool valid() const { return static_cast<bool>(build); }
};

// Registry of templates by name.
class Templates {
public:
    void Register(std::string name, std::function<GameObject*()> build);
    // Empty template (invalid) when unknown.
    Template Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::function<GameObject*()>, std::less<>> templates_;
};

// Builds a template at a pose, under `parent` when given (pose in world space). Awake of the new
// components runs after the whole tree is built and placed. Null (and a log line) for an invalid template.
GameObject* Instantiate(const Template& tmpl, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Template& tmpl);
// By registered name.
GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

} // namespace engine
