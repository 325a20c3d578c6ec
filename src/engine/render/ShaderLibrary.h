#pragma once
#include "engine/render/RenderSettings.h"

#include <iterator>
#include <string>
#include <string_view>

namespace engine {

// The renderer's GLSL sources. Bodies are written once for both targets and only the header differs:
// "#version 330 core" on desktop, "#version 300 es" + "precision highp float;" on GLES (Android).
// Vertex inputs: 0 position, 1 normal, 2 colour, 3 uv.
class ShaderLibrary {
public:
    enum class Stage { Vertex, Fragment };
    struct Source {
        const char* name; // file-like name, e.g. "lit.frag"
        Stage stage;
        const char* body;
        const char* defines = ""; // put between the header and the body
    };
    // Lit materials with highlights (a reflect colour) use Lit, or LitDirectional when no point or spot
    // light reaches the draw; with highlights per vertex, VertexLitReflect(Textured). Those without:
    // VertexLit / VertexLitTextured (all light per vertex) or VertexLitPoint (lamps per pixel).
    // Background draws far-plane materials (the sky). Lit, LitDirectional, VertexLitPoint, Unlit and
    // Background leave the texture out; their ...Textured twins sample it.
    enum class Program {
        Lit,
        Unlit,
        Sprite,
        Text,
        LitDirectional,
        VertexLit,
        VertexLitTextured,
        VertexLitReflect,
        VertexLitReflectTextured,
        VertexLitPoint,
        Background,
        // The same with the material's texture (the ones above it leave out).
        LitTextured,
        LitDirectionalTextured,
        VertexLitPointTextured,
        UnlitTextured,
        BackgroundTextured,
    };
    static constexpr int ProgramCount = 16;

    // Every distinct shader stage source.
    static const Source* Sources(int& count);
    static const Source& VertexOf(Program program);
    static const Source& FragmentOf(Program program);
    static const char* NameOf(Program program);

    static std::string Header(bool gles);
    // Header + defines + body. Programs that light pixels by lamps are built once per count of lamps
    // (kPixelLightCounts): their loop runs a fixed number of times. Each program is built for one fog
    // mode (no fog is linear fog of zero).
    static std::string Compose(const Source& source, bool gles, int pixelLights = kMaxPixelLights,
                               FogMode fog = FogMode::Linear);
    static constexpr int kFogModes = 3;
    static bool UsesPixelLights(Program program);
    static constexpr int kMaxPixelLights = 8;
    static constexpr int kPixelLightCounts[] = {2, 4, kMaxPixelLights};
    static constexpr int kPixelLightTiers = static_cast<int>(std::size(kPixelLightCounts));
};

} // namespace engine
