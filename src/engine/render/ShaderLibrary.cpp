#include "engine/render/ShaderLibrary.h"

namespace engine {
namespace {

// Point and spot lights at a pixel (or vertex): position p, unit normal n. Written without branches: a
// software renderer runs every light's code for every pixel anyway (a branch only masks pixels off), so
// out-of-reach lights are zeroed by the falloff instead. Per pixel the loop runs a fixed PIXEL_LIGHTS
// times (a program per count; unused places hold black lights): a loop bounded by a uniform costs a
// software rasteriser more than the lights themselves.
// uLightPosRange: position, 1 / range^2. uLightColor: colour times intensity, spot edge slope.
// uLightSpot: direction, cos of the half angle (a point light: no direction, -1, so it never fades).
#define POINT_LIGHT_FUNCTION_OF(NAME, COUNT, POS, COLOR, SPOT, N)                                                \
    "uniform vec4 " #POS "[" #N "];\n"                                                                           \
    "uniform vec4 " #COLOR "[" #N "];\n"                                                                         \
    "uniform vec4 " #SPOT "[" #N "];\n"                                                                          \
    "vec3 " #NAME "(vec3 p, vec3 n) {\n"                                                                         \
    "    vec3 light = vec3(0.0);\n"                                                                              \
    "    for (int i = 0; i < " #COUNT "; ++i) {\n"                                                               \
    "        vec3 d = " #POS "[i].xyz - p;\n"                                                                    \
    "        float d2 = max(dot(d, d), 1e-8);\n"                                                                 \
    "        float inv = inversesqrt(d2);\n"                                                                     \
    "        float x = max(1.0 - d2 * " #POS "[i].w, 0.0);\n"                                                    \
    "        float s = clamp((-dot(d, " #SPOT "[i].xyz) * inv - " #SPOT "[i].w) * " #COLOR "[i].w, 0.0, 1.0);\n" \
    "        light += " #COLOR "[i].rgb * (x * x * s * s * (3.0 - 2.0 * s) * max(dot(n, d) * inv, 0.0));\n"      \
    "    }\n"                                                                                                    \
    "    return light;\n"                                                                                        \
    "}\n"
#define POINT_LIGHT_FUNCTION \
    POINT_LIGHT_FUNCTION_OF(PointLights, PIXEL_LIGHTS, uLightPosRange, uLightColor, uLightSpot, 8)
// Lamps applied per vertex (soft lamps over big surfaces): the same light, at the corners. Vertices are
// few, so a loop over the lamps that reach the draw does.
#define VERTEX_LIGHT_FUNCTION                                                                                         \
    "uniform int uVertexLightCount;\n" POINT_LIGHT_FUNCTION_OF(VertexLights, uVertexLightCount, uVertexLightPosRange, \
                                                               uVertexLightColor, uVertexLightSpot, 16)

// Fog amount 0..1 at a distance. The distance is the depth in front of the eye (clip w): it varies
// linearly over a face, so it is worked out per vertex and exact at every pixel, however big the face.
// The fog mode is built into the program (FOG_MODE): a software renderer runs every side of a branch on a
// uniform, and two exp() a pixel cost as much as the rest of a simple program.
// Linear: uFog.x = 1 / (end - start), y = -start * x (both 0: no fog). Exponential (squared): x density,
// y 1 with fog, 0 without.
#define FOG_FUNCTION                                     \
    "uniform vec4 uFog;\n"                               \
    "float FogAmount(float d) {\n"                       \
    "#if FOG_MODE == 0\n"                                \
    "    return clamp(d * uFog.x + uFog.y, 0.0, 1.0);\n" \
    "#elif FOG_MODE == 1\n"                              \
    "    return (1.0 - exp(-uFog.x * d)) * uFog.y;\n"    \
    "#else\n"                                            \
    "    float k = uFog.x * d;\n"                        \
    "    return (1.0 - exp(-k * k)) * uFog.y;\n"         \
    "#endif\n"                                           \
    "}\n"

// What every mesh vertex stage reads.
#define MESH_VERTEX_INPUTS                      \
    "layout(location = 0) in vec3 aPosition;\n" \
    "layout(location = 1) in vec3 aNormal;\n"   \
    "layout(location = 2) in vec4 aColor;\n"    \
    "layout(location = 3) in vec2 aUv;\n"       \
    "uniform mat4 uModel;\n"                    \
    "uniform mat3 uNormalMatrix;\n"             \
    "uniform mat4 uViewProj;\n"                 \
    "uniform vec4 uUvTransform; // xy scale, zw offset\n"

// The cheapest lit path, for lit materials without per-pixel highlights: colour times ambient, sun and
// vertex lamps is worked out per vertex (the same at every pixel of a flat-shaded face), and the fragment
// stage only adds fog. Which side of a face the eye sees is the same at all three corners of a flat face,
// so the vertex picks the front or back light. With POINT_LIGHTS the lamps that reach the draw per pixel
// are added at each pixel from the face's (flat) normal: far fewer inputs to interpolate than the full
// per-pixel path, which a software rasteriser pays for at every pixel.
const char* kGouraudVert = MESH_VERTEX_INPUTS R"(
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform vec3 uDirDirection[2];
uniform vec3 uDirColor[2];
out vec4 vShade;
out float vDist;
)" VERTEX_LIGHT_FUNCTION R"(
#if TEXTURED
out vec2 vUv;
#endif
#if POINT_LIGHTS
out vec3 vWorldPos;
out vec3 vAlbedo;
flat out vec3 vNormal;
#endif
#if REFLECT
// Highlight and rim, per vertex: for big faces seen from afar (building fronts), where a
// per-pixel highlight would cost a lot for little to see.
uniform vec4 uReflectColor;
out vec3 vAdd;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 toEye = uCameraPos - world.xyz;
    if (dot(n, toEye) < 0.0) n = -n;
    vec3 light = uAmbient + VertexLights(world.xyz, n);
    for (int i = 0; i < 2; ++i) light += uDirColor[i] * max(dot(n, -uDirDirection[i]), 0.0);
    vec4 c = aColor * uColor;
    vShade = vec4(c.rgb * light, c.a);
#if POINT_LIGHTS
    vWorldPos = world.xyz;
    vAlbedo = c.rgb;
    vNormal = n;
#endif
#if TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#if REFLECT
    vec3 v = normalize(toEye);
    vec3 highlight = vec3(0.0);
    for (int i = 0; i < 2; ++i) {
        float h = max(dot(n, normalize(v - uDirDirection[i])), 0.0);
        h *= h; h *= h; h *= h; h *= h; h *= h;
        highlight += uDirColor[i] * h;
    }
    float r = 1.0 - max(dot(n, v), 0.0);
    vAdd = uReflectColor.rgb * uReflectColor.a * (highlight + vec3(r * r * r * 0.6));
#endif
    gl_Position = uViewProj * world;
    vDist = gl_Position.w;
}
)";

const char* kGouraudFrag = R"(
in vec4 vShade;
in float vDist;
#if POINT_LIGHTS
in vec3 vWorldPos;
in vec3 vAlbedo;
flat in vec3 vNormal;
#endif
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if REFLECT
in vec3 vAdd;
#endif
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
)" FOG_FUNCTION "#if POINT_LIGHTS\n" POINT_LIGHT_FUNCTION "#endif\n"
                           R"(
void main() {
    vec4 c = vShade;
#if POINT_LIGHTS
    c.rgb += vAlbedo * PointLights(vWorldPos, vNormal);
#endif
#if TEXTURED
    c *= texture(uTexture, vUv);
#endif
#if REFLECT
    c.rgb += vAdd;
#endif
    fragColor = vec4(mix(c.rgb, uFogColor, FogAmount(vDist)), c.a);
}
)";

const char* kMeshVert = MESH_VERTEX_INPUTS R"(
out vec3 vWorldPos;
out float vDist; // depth for fog
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
#if VERTEX_LIGHT
// Ambient and sun (or moon) diffuse light of the front and the back face: on flat-shaded faces it is
// the same at every pixel, so the fragment stage need not work it out.
uniform vec3 uAmbient;
uniform vec3 uDirDirection[2];
uniform vec3 uDirColor[2];
out vec3 vLightFront;
out vec3 vLightBack;
)" VERTEX_LIGHT_FUNCTION R"(
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#if VERTEX_LIGHT
    vec3 n = normalize(vNormal);
    vLightFront = uAmbient + VertexLights(world.xyz, n);
    vLightBack = uAmbient + VertexLights(world.xyz, -n);
    for (int i = 0; i < 2; ++i) {
        float d = dot(n, -uDirDirection[i]);
        vLightFront += uDirColor[i] * max(d, 0.0);
        vLightBack += uDirColor[i] * max(-d, 0.0);
    }
#endif
    gl_Position = uViewProj * world;
    vDist = gl_Position.w;
#if FAR_PLANE
    gl_Position.z = gl_Position.w; // depth 1: behind everything drawn, in front of nothing
#endif
}
)";

// The per-pixel lit body. With HIGHLIGHTS, the reflect colour's highlight and rim follow the view at
// each pixel; with POINT_LIGHTS, point and spot lights are added per pixel. Ambient and directional
// diffuse light come from the vertex stage either way (a software renderer pays for every per-pixel
// term on every pixel, whether it adds anything or not).
const char* kLitFrag = R"(
in vec3 vWorldPos;
in float vDist;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vLightFront;
in vec3 vLightBack;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
#if HIGHLIGHTS
uniform vec4 uReflectColor;
uniform vec3 uDirDirection[2]; // the way the light travels (both places always set: a loop of fixed
uniform vec3 uDirColor[2];     // length is far cheaper per pixel; an unused one is black)
#endif
layout(location = 0) out vec4 fragColor;
)" FOG_FUNCTION "#if POINT_LIGHTS\n" POINT_LIGHT_FUNCTION "#endif\n"
                       R"(
void main() {
    vec4 albedo = vColor * uColor;
#if TEXTURED
    albedo *= texture(uTexture, vUv);
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = gl_FrontFacing ? vLightFront : vLightBack;
#if POINT_LIGHTS
    light += PointLights(vWorldPos, n);
#endif
    vec3 rgb = albedo.rgb * light;
#if HIGHLIGHTS
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 highlight = vec3(0.0);
    for (int i = 0; i < 2; ++i) {
        float h = max(dot(n, normalize(v - uDirDirection[i])), 0.0);
        h *= h; h *= h; h *= h; h *= h; h *= h; // h^32, without a software pow
        highlight += uDirColor[i] * h;
    }
    float r = 1.0 - max(dot(n, v), 0.0);
    rgb += uReflectColor.rgb * uReflectColor.a * (highlight + vec3(r * r * r * 0.6));
#endif
    rgb = mix(rgb, uFogColor, FogAmount(vDist));
    fragColor = vec4(rgb, albedo.a);
}
)";

const char* kUnlitFrag = R"(
in float vDist;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uFogColor;
uniform float uAdditive; // 1: fade to nothing in fog instead of taking its colour
layout(location = 0) out vec4 fragColor;
)" FOG_FUNCTION R"(
void main() {
    vec4 c = vColor * uColor;
#if TEXTURED
    c *= texture(uTexture, vUv);
#endif
    float f = FogAmount(vDist);
    if (uAdditive > 0.5) c.rgb *= 1.0 - f;
    else c.rgb = mix(c.rgb, uFogColor, f);
    fragColor = c;
}
)";

const char* kBackgroundFrag = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec4 uUnder; // with alpha 1: the colour under the draw, blended over here (the draw is unblended)
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vColor * uColor;
#if TEXTURED
    c *= texture(uTexture, vUv);
#endif
    fragColor = mix(c, vec4(mix(uUnder.rgb, c.rgb, c.a), 1.0), uUnder.a);
}
)";

const char* kQuadVert = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProj;
out float vDist; // depth for fog
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
    vDist = gl_Position.w;
}
)";

const char* kSpriteFrag = R"(
in float vDist;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform float uAdditive;
layout(location = 0) out vec4 fragColor;
)" FOG_FUNCTION R"(
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    float keep = 1.0 - FogAmount(vDist);
    if (uAdditive > 0.5) c.rgb *= keep;
    else c.a *= keep;
    fragColor = c;
}
)";

const char* kTextFrag = R"(
in float vDist;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture; // distance field, 0.5 on the glyph edge
layout(location = 0) out vec4 fragColor;
)" FOG_FUNCTION R"(
void main() {
    float d = texture(uTexture, vUv).r;
    float w = clamp(fwidth(d) * 0.7, 0.004, 0.25);
    float a = smoothstep(0.5 - w, 0.5 + w, d);
    float keep = 1.0 - FogAmount(vDist);
    fragColor = vec4(vColor.rgb, vColor.a * a * keep);
}
)";

#define GOURAUD(TEXTURED, REFLECT, POINT_LIGHTS) \
    "#define TEXTURED " #TEXTURED "\n#define REFLECT " #REFLECT "\n#define POINT_LIGHTS " #POINT_LIGHTS "\n"

const ShaderLibrary::Source kSources[] = {
    {"mesh.vert", ShaderLibrary::Stage::Vertex, kMeshVert, "#define VERTEX_LIGHT 0\n#define FAR_PLANE 0\n"}, // 0
    {"lit.frag", ShaderLibrary::Stage::Fragment, kLitFrag,
     "#define HIGHLIGHTS 1\n#define POINT_LIGHTS 1\n#define TEXTURED 0\n"},
    {"unlit.frag", ShaderLibrary::Stage::Fragment, kUnlitFrag, "#define TEXTURED 0\n"},
    {"quad.vert", ShaderLibrary::Stage::Vertex, kQuadVert},
    {"sprite.frag", ShaderLibrary::Stage::Fragment, kSpriteFrag},
    {"text.frag", ShaderLibrary::Stage::Fragment, kTextFrag}, // 5
    {"lit_directional.frag", ShaderLibrary::Stage::Fragment, kLitFrag,
     "#define HIGHLIGHTS 1\n#define POINT_LIGHTS 0\n#define TEXTURED 0\n"},
    {"mesh_vertex_lit.vert", ShaderLibrary::Stage::Vertex, kMeshVert, "#define VERTEX_LIGHT 1\n#define FAR_PLANE 0\n"},
    {"mesh_far.vert", ShaderLibrary::Stage::Vertex, kMeshVert, "#define VERTEX_LIGHT 0\n#define FAR_PLANE 1\n"},
    {"background.frag", ShaderLibrary::Stage::Fragment, kBackgroundFrag, "#define TEXTURED 0\n"},
    {"gouraud.vert", ShaderLibrary::Stage::Vertex, kGouraudVert, GOURAUD(0, 0, 0)}, // 10
    {"gouraud.frag", ShaderLibrary::Stage::Fragment, kGouraudFrag, GOURAUD(0, 0, 0)},
    {"gouraud_textured.vert", ShaderLibrary::Stage::Vertex, kGouraudVert, GOURAUD(1, 0, 0)},
    {"gouraud_textured.frag", ShaderLibrary::Stage::Fragment, kGouraudFrag, GOURAUD(1, 0, 0)},
    {"gouraud_reflect.vert", ShaderLibrary::Stage::Vertex, kGouraudVert, GOURAUD(0, 1, 0)},
    {"gouraud_reflect.frag", ShaderLibrary::Stage::Fragment, kGouraudFrag, GOURAUD(0, 1, 0)}, // 15
    {"gouraud_reflect_textured.vert", ShaderLibrary::Stage::Vertex, kGouraudVert, GOURAUD(1, 1, 0)},
    {"gouraud_reflect_textured.frag", ShaderLibrary::Stage::Fragment, kGouraudFrag, GOURAUD(1, 1, 0)},
    {"gouraud_point.vert", ShaderLibrary::Stage::Vertex, kGouraudVert, GOURAUD(0, 0, 1)},
    {"gouraud_point.frag", ShaderLibrary::Stage::Fragment, kGouraudFrag, GOURAUD(0, 0, 1)},
    {"gouraud_point_textured.vert", ShaderLibrary::Stage::Vertex, kGouraudVert, GOURAUD(1, 0, 1)}, // 20
    {"gouraud_point_textured.frag", ShaderLibrary::Stage::Fragment, kGouraudFrag, GOURAUD(1, 0, 1)},
    // Textured twins: a software renderer samples the texture even behind a uniform branch, which
    // costs more than the rest of a simple shader, so untextured materials get programs without it.
    {"lit_textured.frag", ShaderLibrary::Stage::Fragment, kLitFrag,
     "#define HIGHLIGHTS 1\n#define POINT_LIGHTS 1\n#define TEXTURED 1\n"},
    {"lit_directional_textured.frag", ShaderLibrary::Stage::Fragment, kLitFrag,
     "#define HIGHLIGHTS 1\n#define POINT_LIGHTS 0\n#define TEXTURED 1\n"},
    {"unlit_textured.frag", ShaderLibrary::Stage::Fragment, kUnlitFrag, "#define TEXTURED 1\n"},
    {"background_textured.frag", ShaderLibrary::Stage::Fragment, kBackgroundFrag, "#define TEXTURED 1\n"}, // 25
};

// Which sources make each program: vertex and fragment index into kSources, and the name.
struct ProgramSources {
    int vertex, fragment;
    const char* name;
};
constexpr ProgramSources kPrograms[ShaderLibrary::ProgramCount] = {
    {7, 1, "lit"},
    {0, 2, "unlit"},
    {3, 4, "sprite"},
    {3, 5, "text"},
    {7, 6, "lit_directional"},
    {10, 11, "vertex_lit"},
    {12, 13, "vertex_lit_textured"},
    {14, 15, "vertex_lit_reflect"},
    {16, 17, "vertex_lit_reflect_textured"},
    {18, 19, "vertex_lit_point"},
    {8, 9, "background"},
    {7, 22, "lit_textured"},
    {7, 23, "lit_directional_textured"},
    {20, 21, "vertex_lit_point_textured"},
    {0, 24, "unlit_textured"},
    {8, 25, "background_textured"},
};

} // namespace

const ShaderLibrary::Source* ShaderLibrary::Sources(int& count) {
    count = static_cast<int>(sizeof(kSources) / sizeof(kSources[0]));
    return kSources;
}

const ShaderLibrary::Source& ShaderLibrary::VertexOf(Program p) {
    return kSources[kPrograms[static_cast<int>(p)].vertex];
}

const ShaderLibrary::Source& ShaderLibrary::FragmentOf(Program p) {
    return kSources[kPrograms[static_cast<int>(p)].fragment];
}

const char* ShaderLibrary::NameOf(Program p) { return kPrograms[static_cast<int>(p)].name; }

std::string ShaderLibrary::Header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

std::string ShaderLibrary::Compose(const Source& source, bool gles, int pixelLights, FogMode fog) {
    return Header(gles) + "#define PIXEL_LIGHTS " + std::to_string(pixelLights) + "\n#define FOG_MODE " +
           std::to_string(static_cast<int>(fog)) + "\n" + source.defines + source.body;
}

bool ShaderLibrary::UsesPixelLights(Program p) {
    return p == Program::Lit || p == Program::LitTextured || p == Program::VertexLitPoint ||
           p == Program::VertexLitPointTextured;
}

} // namespace engine
