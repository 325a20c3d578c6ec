/*
 * Stores a material's named properties and derives its draw queue. "_Color" and "_ReflectColor"
 * have their own fields, while other names live in small vectors searched linearly, where setting
 * a name again overwrites its entry.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace engine {

Material::Material(ShaderKind shader_, const Color& color) : shader(shader_), color_(color) {}

std::shared_ptr<Material> Material::Create(ShaderKind shader, const Color& color) {
    return std::make_shared<Material>(shader, color);
}

// The copy constructor carries over all properties, including an explicit render queue; only the
// name changes.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->name = name + " (Instance)";
    return m;
}

void Material::SetColor(std::string_view key, const Color& c) {
    if (key == "_Color") {
        color_ = c;
        return;
    }
    if (key == "_ReflectColor") {
        reflectColor_ = c;
        // Remembered so that HasProperty reports the colour even on unlit kinds.
        reflectSet_ = true;
        return;
    }
    for (auto& [k, v] : colors_)
        if (k == key) {
            v = c;
            return;
        }
    colors_.emplace_back(std::string(key), c);
}

Color Material::GetColor(std::string_view key) const {
    if (key == "_Color") return color_;
    if (key == "_ReflectColor") return reflectColor_;
    for (const auto& [k, v] : colors_)
        if (k == key) return v;
    return Color::Clear();
}

void Material::SetFloat(std::string_view key, float value) {
    for (auto& [k, v] : floats_)
        if (k == key) {
            v = value;
            return;
        }
    floats_.emplace_back(std::string(key), value);
}

float Material::GetFloat(std::string_view key) const {
    for (const auto& [k, v] : floats_)
        if (k == key) return v;
    return 0;
}

bool Material::HasProperty(std::string_view key) const {
    if (key == "_Color" || key == "_MainTex") return true;
    if (key == "_ReflectColor") return lit() || reflectSet_;
    for (const auto& [k, v] : colors_)
        if (k == key) return true;
    for (const auto& [k, v] : floats_)
        if (k == key) return true;
    return false;
}

int Material::renderQueue() const {
    // A negative value means "not set", so the queue follows the shader kind, even if that changes
    // later.
    if (renderQueue_ >= 0) return renderQueue_;
    return shader == ShaderKind::Lit || shader == ShaderKind::Unlit ? GeometryQueue : TransparentQueue;
}

// Decided by queue, not shader: a Lit material set to queue 2600 counts as blended, and an
// Additive one set to 2000 does not.
bool Material::blended() const { return renderQueue() >= 2500; }

} // namespace engine
