#include "engine/render/ShaderLibrary.h"

namespace engine {
namespace {

// Fog amount 0..1 at a distance: x mode (0 off, 1 linear, 2 exp, 3 exp2), y start, z end, w density.
#define FOG_FUNCTION                                                                                  \
    "uniform vec4 uFog;\n"                                                                            \
    "float FogAmount(float d) {\n"                                                                    \
    "    if (uFog.x < 0.5) return 0.0;\n"                                                             \
    "    if (uFog.x < 1.5) return clamp((d - uFog.y) / max(uFog.z - uFog.y, 0.0001), 0.0, 1.0);\n"    \
    "    float k = uFog.w * d;\n"                                                                     \
    "    if (uFog.x < 2.5) return 1.0 - exp(-k);\n"                                                   \
    "    return 1.0 - exp(-k * k);\n"                                                                 \
    "}\n"

const char* kMeshVert = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uUvTransform; // xy scale, zw offset
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProj * world;
}
)";

// The lit body, built twice: with point and spot lights, and without (a software renderer pays for
// the light loop on every pixel even when no light reaches the draw).
const char* kLitFrag = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec4 uReflectColor;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform int uDirCount;
uniform vec3 uDirDirection[2]; // the way the light travels
uniform vec3 uDirColor[2];     // colour times intensity
#if POINT_LIGHTS
uniform int uLightCount;
uniform vec4 uLightPosRange[8]; // position, range
uniform vec3 uLightColor[8];
uniform vec4 uLightSpot[8];     // direction, cos of the half angle (below -1: point light)
#endif
layout(location = 0) out vec4 fragColor;
)" FOG_FUNCTION R"(
void main() {
    vec4 albedo = texture(uTexture, vUv) * vColor * uColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uCameraPos - vWorldPos;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 0.0001);
    vec3 light = uAmbient;
    vec3 highlight = vec3(0.0);
    for (int i = 0; i < uDirCount; ++i) {
        vec3 l = -uDirDirection[i];
        light += uDirColor[i] * max(dot(n, l), 0.0);
        highlight += uDirColor[i] * pow(max(dot(n, normalize(l + v)), 0.0), 32.0);
    }
#if POINT_LIGHTS
    for (int i = 0; i < uLightCount; ++i) {
        vec3 d = uLightPosRange[i].xyz - vWorldPos;
        float range = max(uLightPosRange[i].w, 0.0001);
        float d2 = dot(d, d);
        // Out of reach: skipped (whole blocks of pixels at once on a software renderer).
        if (d2 >= range * range) continue;
        float len = sqrt(d2);
        vec3 l = d / max(len, 0.0001);
        float t = len / range;
        float atten = (1.0 - t * t) * (1.0 - t * t);
        float cosOuter = uLightSpot[i].w;
        if (cosOuter > -1.5) atten *= smoothstep(cosOuter, mix(cosOuter, 1.0, 0.3), dot(-l, uLightSpot[i].xyz));
        light += uLightColor[i] * atten * max(dot(n, l), 0.0);
    }
#endif
    vec3 rgb = albedo.rgb * light;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    rgb += uReflectColor.rgb * uReflectColor.a * (highlight + vec3(rim * 0.6));
    rgb = mix(rgb, uFogColor, FogAmount(dist));
    fragColor = vec4(rgb, albedo.a);
}
)";

const char* kUnlitFrag = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uAdditive; // 1: fade to nothing in fog instead of taking its colour
layout(location = 0) out vec4 fragColor;
)" FOG_FUNCTION R"(
void main() {
    vec4 c = texture(uTexture, vUv) * vColor * uColor;
    float f = FogAmount(length(uCameraPos - vWorldPos));
    if (uAdditive > 0.5) c.rgb *= 1.0 - f;
    else c.rgb = mix(c.rgb, uFogColor, f);
    fragColor = c;
}
)";

const char* kQuadVert = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec4 vColor;
out vec2 vUv;
void main() {
    vWorldPos = aPosition;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kSpriteFrag = R"(
in vec3 vWorldPos;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform float uAdditive;
layout(location = 0) out vec4 fragColor;
)" FOG_FUNCTION R"(
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    float keep = 1.0 - FogAmount(length(uCameraPos - vWorldPos));
    if (uAdditive > 0.5) c.rgb *= keep;
    else c.a *= keep;
    fragColor = c;
}
)";

const char* kTextFrag = R"(
in vec3 vWorldPos;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture; // distance field, 0.5 on the glyph edge
uniform vec3 uCameraPos;
layout(location = 0) out vec4 fragColor;
)" FOG_FUNCTION R"(
void main() {
    float d = texture(uTexture, vUv).r;
    float w = clamp(fwidth(d) * 0.7, 0.004, 0.25);
    float a = smoothstep(0.5 - w, 0.5 + w, d);
    float keep = 1.0 - FogAmount(length(uCameraPos - vWorldPos));
    fragColor = vec4(vColor.rgb, vColor.a * a * keep);
}
)";

const ShaderLibrary::Source kSources[] = {
    {"mesh.vert", ShaderLibrary::Stage::Vertex, kMeshVert},
    {"lit.frag", ShaderLibrary::Stage::Fragment, kLitFrag, "#define POINT_LIGHTS 1\n"},
    {"unlit.frag", ShaderLibrary::Stage::Fragment, kUnlitFrag},
    {"quad.vert", ShaderLibrary::Stage::Vertex, kQuadVert},
    {"sprite.frag", ShaderLibrary::Stage::Fragment, kSpriteFrag},
    {"text.frag", ShaderLibrary::Stage::Fragment, kTextFrag},
    {"lit_directional.frag", ShaderLibrary::Stage::Fragment, kLitFrag, "#define POINT_LIGHTS 0\n"},
};

} // namespace

const ShaderLibrary::Source* ShaderLibrary::Sources(int& count) {
    count = static_cast<int>(sizeof(kSources) / sizeof(kSources[0]));
    return kSources;
}

const ShaderLibrary::Source& ShaderLibrary::VertexOf(Program p) {
    return p == Program::Lit || p == Program::LitDirectional || p == Program::Unlit ? kSources[0] : kSources[3];
}

const ShaderLibrary::Source& ShaderLibrary::FragmentOf(Program p) {
    switch (p) {
    case Program::Lit:
        return kSources[1];
    case Program::Unlit:
        return kSources[2];
    case Program::Sprite:
        return kSources[4];
    case Program::Text:
        return kSources[5];
    case Program::LitDirectional:
        return kSources[6];
    }
    return kSources[1];
}

const char* ShaderLibrary::NameOf(Program p) {
    switch (p) {
    case Program::Lit:
        return "lit";
    case Program::Unlit:
        return "unlit";
    case Program::Sprite:
        return "sprite";
    case Program::Text:
        return "text";
    case Program::LitDirectional:
        return "lit_directional";
    }
    return "?";
}

std::string ShaderLibrary::Header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

std::string ShaderLibrary::Compose(const Source& source, bool gles) {
    return Header(gles) + source.defines + source.body;
}

} // namespace engine
