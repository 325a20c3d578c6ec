/*
 * Keeps build functions in a map by name and runs them to create object trees. Get returns a
 * Template with its own copy of the function, which the Instantiate overloads call inside a
 * BuildScope. The string overload is just a lookup followed by the pose overload.
 */
#include "engine/core/Templates.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Templates::Register(std::string name, std::function<GameObject*()> build) {
    // Registering a name again replaces its function; Templates already handed out keep the old
    // one.
    templates_[std::move(name)] = std::move(build);
}

Template Templates::Get(std::string_view name) const {
    auto it = templates_.find(name);
    // The unknown name is still returned, so Instantiate can print it.
    if (it == templates_.end()) return {std::string(name), {}};
    return {it->first, it->second};
}

bool Templates::Has(std::string_view name) const { return templates_.find(name) != templates_.end(); }

std::vector<std::string> Templates::Names() const {
    std::vector<std::string> out;
    for (auto& [n, f] : templates_) out.push_back(n);
    return out;
}

GameObject* Instantiate(const Template& tmpl, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if (!tmpl.valid()) {
        Log::Error("The object you want to instantiate is null (template '" + tmpl.name + "').");
        return nullptr;
    }
    BuildScope scope;
    GameObject* go = tmpl.build();
    if (!go) {
        Log::Error("template '" + tmpl.name + "' built nothing");
        return nullptr;
    }
    // Parent first, because the world pose set next is converted into that parent's space.
    if (parent) go->transform().SetParent(parent, false);
    go->transform().SetPositionAndRotation(position, rotation);
    return go;
}

GameObject* Instantiate(const Template& tmpl) {
    // Goes there only for the log line and null.
    if (!tmpl.valid()) return Instantiate(tmpl, Vector3(0), math::Identity());
    BuildScope scope;
    return tmpl.build();
}

GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Instantiate(Engine::Current().templates().Get(templateName), position, rotation, parent);
}

} // namespace engine
