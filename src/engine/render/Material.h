#pragma once
#include "engine/core/Listed.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Texture;

// How a material is drawn. Lit: ambient, directional, point and spot lights, fog. Unlit: flat colour and
// fog. Transparent: lit and alpha-blended. UnlitTransparent: alpha-blended without lights (GUI panels).
// Additive: added onto what is behind (glows, beams), fading into fog instead of taking its colour.
enum class ShaderKind { Lit, Unlit, Transparent, UnlitTransparent, Additive };

// Shader kind plus named properties. "_Color" is the main colour (multiplies texture and vertex
// colours); "_ReflectColor" tints a rim and highlight on lit surfaces (its alpha is the strength).
// Materials are shared between renderers; MeshRenderer::material() makes a private copy.
// Every live material is in All(): the renderer readies the driver for each one's draws before they
// are first seen.
class Material : public Listed<Material> {
public:
    static constexpr int GeometryQueue = 2000;
    static constexpr int TransparentQueue = 3000;

    explicit Material(ShaderKind shader = ShaderKind::Lit, const Color& color = Color::White());
    static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Lit, const Color& color = Color::White());
    // A copy with the same properties (the texture is shared).
    std::shared_ptr<Material> Clone() const;

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    std::shared_ptr<Texture> mainTexture;
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};
    // Draw back faces too (signs, foliage cards).
    bool twoSided = false;
    // Sky: drawn after the camera's opaque objects and before its blended ones, at the far plane, so
    // it shows only where nothing else is drawn (and no pixel is coloured twice). Not lit, no fog;
    // blended and additive kinds blend over the camera's clear colour.
    bool farPlane = false;
    // Work out the "_ReflectColor" highlight and rim per vertex instead of per pixel: much cheaper on
    // a software renderer, and enough for big flat faces (building fronts); shiny bodies keep theirs
    // per pixel. Per pixel anyway while a point or spot light reaches the draw.
    bool highlightsPerVertex = false;

    const Color& color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    const Color& reflectColor() const { return reflectColor_; }

    void SetColor(std::string_view name, const Color& c);
    // Black (0,0,0,0) when the material has no such colour.
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // 0 when the material has no such float.
    float GetFloat(std::string_view name) const;
    // True for properties of the shader ("_Color", "_MainTex", and "_ReflectColor" on lit kinds) and for
    // any property that was set.
    bool HasProperty(std::string_view name) const;

    // 2000 for opaque kinds, 3000 for blended ones, unless set. Queues of 2500 and above draw blended,
    // back to front, after every opaque object.
    int renderQueue() const;
    void setRenderQueue(int queue) { renderQueue_ = queue; }
    bool blended() const;
    bool lit() const { return shader == ShaderKind::Lit || shader == ShaderKind::Transparent; }

private:
    friend class Renderer;
    unsigned preparedEpoch_ = 0; // the renderer's: when it last readied this material's draws
    Color color_;
    Color reflectColor_{0, 0, 0, 0};
    bool reflectSet_ = false;
    int renderQueue_ = -1;
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
};

} // namespace engine
