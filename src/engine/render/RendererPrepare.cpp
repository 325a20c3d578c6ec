// Readying the driver for the draws the live materials will make. A software rasteriser (llvmpipe) builds
// machine code for each combination of program, blending, depth test and texture kind the first time it
// draws with it: 0.1-0.4 s, a visible stall in the middle of a race when the first traffic car, skid mark
// or a third lamp on the car shows up. Each combination is drawn here once, as an empty triangle, on the
// first frame a material is alive, so the stall comes with the scene's first frame instead.
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <string>

namespace engine {

namespace {

// What of a texture the driver's code depends on: format, power-of-two sides, filtering, wrapping, mips.
std::uint32_t TextureKind(const Texture* t) {
    if (!t) return 0;
    const auto pot = [](int n) { return n > 0 && std::has_single_bit(static_cast<unsigned>(n)); };
    return 1u | (t->format() == TextureFormat::R8 ? 2u : 0u) | (pot(t->width()) ? 4u : 0u) | (pot(t->height()) ? 8u : 0u) |
           (static_cast<std::uint32_t>(t->filterMode) << 4) | (t->wrapMode == TextureWrapMode::Repeat ? 64u : 0u) |
           (t->mipmaps ? 128u : 0u);
}

} // namespace

void Renderer::PrepareDrawStates() {
    // Program builds are per fog mode (no fog draws with the linear build): a material ready under one
    // mode is not under another. A new context knows nothing yet.
    const FogMode mode = RenderSettings::fog ? RenderSettings::fogMode : FogMode::Linear;
    constexpr unsigned kPerContext = ShaderLibrary::kFogModes + 1;
    const unsigned epoch = generation_ * kPerContext + static_cast<unsigned>(mode) + 1;
    if (epoch / kPerContext != preparedEpoch_ / kPerContext) preparedStates_.clear();
    preparedEpoch_ = epoch;
    const auto& all = Material::All();
    if (std::none_of(all.begin(), all.end(), [epoch](const Material* m) { return m->preparedEpoch_ != epoch; })) return;

    if (!prepareMesh_) {
        // One triangle with every corner at the origin: it covers no pixel, yet goes through the
        // whole pipeline like any mesh (every mesh has the same vertex layout).
        prepareMesh_ = std::make_unique<Mesh>();
        prepareMesh_->name = "PrepareDraw";
        prepareMesh_->SetVertices({Vector3(0), Vector3(0), Vector3(0)});
        prepareMesh_->SetTriangles({0, 1, 2});
    }
    if (!prepareMesh_->UploadIfNeeded()) return;
    const auto start = std::chrono::steady_clock::now();
    const int before = static_cast<int>(preparedStates_.size());
    for (Material* m : all) {
        if (m->preparedEpoch_ == epoch) continue;
        m->preparedEpoch_ = epoch;
        PrepareMaterial(*m);
    }
    // Particles and flares without a texture of their own use the renderer's.
    for (Texture* t : {DefaultTexture(0), DefaultTexture(1)})
        for (Blend b : {Blend::Alpha, Blend::Additive}) PrepareDraw(Program::Sprite, 0, b, true, false, RenderSettings::fog, t);

    glEnable(GL_DEPTH_TEST);
    SetDepthWrite(true);
    SetBlend(Blend::Off);
    glBindVertexArray(0);
    boundVao_ = 0;
    lastMaterial_ = nullptr;
    const int added = static_cast<int>(preparedStates_.size()) - before;
    stats_.preparedStates += added;
    if (added > 0) {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        Log::Debug("renderer: readied " + std::to_string(added) + " draw combinations in " + std::to_string(std::lround(ms)) + " ms");
    }
}

void Renderer::PrepareMaterial(const Material& m) {
    const bool blended = m.blended();
    const Blend blend = m.shader == ShaderKind::Additive ? Blend::Additive : blended ? Blend::Alpha : Blend::Off;
    Texture* texture = m.mainTexture.get();
    const Program plain = ProgramFor(m, false), lamps = ProgramFor(m, true);
    // As a perspective camera draws it: the scene's fog, the depth test on; and with one lamp count
    // after the other when lamps light it per pixel.
    PrepareDraw(plain, 0, blend, true, !blended, RenderSettings::fog, texture);
    // The build for the most lamps is left to its first use: it is the slowest to build (up to 0.8 s
    // each) and the rarest (tunnels), and readying it for every lit material would double the wait.
    if (ShaderLibrary::UsesPixelLights(lamps))
        for (int tier = 0; tier + 1 < ShaderLibrary::kPixelLightTiers; ++tier)
            PrepareDraw(lamps, tier, blend, true, !blended, RenderSettings::fog, texture);
    // A blended sky goes out unblended when it is the first over the camera's clear (DrawBackground).
    if (m.farPlane && blend == Blend::Alpha) PrepareDraw(plain, 0, Blend::Off, true, false, RenderSettings::fog, texture);
    // Unlit kinds also make up the GUI: no fog there, and blended ones go without the depth test.
    if (!m.lit() && !m.farPlane) PrepareDraw(plain, 0, blend, !blended, !blended, false, texture);
}

void Renderer::PrepareDraw(Program program, int tier, Blend blend, bool depthTest, bool depthWrite, bool fog, Texture* texture) {
    SetFog(fog);
    const FogMode mode = fogMode();
    const bool quad = program == Program::Sprite || program == Program::Text;
    const std::uint32_t key = static_cast<std::uint32_t>(ProgramIndex(mode, static_cast<int>(program), tier)) |
                              static_cast<std::uint32_t>(blend) << 8 | (depthTest ? 1u << 10 : 0u) |
                              (depthWrite ? 1u << 11 : 0u) | TextureKind(texture) << 12;
    if (!preparedStates_.insert(key).second) return;
    UseProgram(program, ShaderLibrary::UsesPixelLights(program) ? ShaderLibrary::kPixelLightCounts[tier] : 0);
    SetBlend(blend);
    SetDepthWrite(depthWrite);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    BindTexture(texture);
    // Quads have their own vertex layout; the empty quad of their buffer set aside for this.
    const unsigned vao = quad ? prepareQuadVao_ : prepareMesh_->vao();
    if (boundVao_ != vao) {
        glBindVertexArray(vao);
        boundVao_ = vao;
    }
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
}

} // namespace engine
