// Readying the driver for the draws the live materials will make. A software rasteriser (llvmpipe) builds
// machine code for each combination of program, blending, depth test and texture kind the first time it
// draws with it: 10-50 ms each (0.1-0.4 s for the slowest), a visible stall in the middle of a race when
// the first traffic car, skid mark or a third lamp on the car shows up. Each combination is drawn here
// once, as an empty triangle, ahead of its first real draw: those earlier runs used (remembered in the
// cache folder) from the first frames of a new context on, and those of each material alive for the
// first time, a frame's budget at a time.
#include "engine/render/Renderer.h"

#include "engine/app/BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/io/CacheFile.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <sstream>
#include <string>

namespace engine {

namespace {

// What of a texture the driver's code depends on: format, power-of-two sides, filtering, wrapping, mips.
std::uint32_t TextureKind(const Texture* t) {
    if (!t) return 0;
    const auto pot = [](int n) { return n > 0 && std::has_single_bit(static_cast<unsigned>(n)); };
    return 1u | (t->format() == TextureFormat::R8 ? 2u : 0u) | (pot(t->width()) ? 4u : 0u) |
           (pot(t->height()) ? 8u : 0u) | (static_cast<std::uint32_t>(t->filterMode) << 4) |
           (t->wrapMode == TextureWrapMode::Repeat ? 64u : 0u) | (t->mipmaps ? 128u : 0u);
}

} // namespace

namespace {

// The cache file's version: keys name program slots, so they hold only for the same program table.
std::string KnownDrawsVersion() {
    // The commit too: the program table can change between two builds of one version.
    const std::string build = std::string(BuildInfo::Version()) + "-" + std::string(BuildInfo::Commit());
    return "1-" + build + "-" + std::to_string(ShaderLibrary::kFogModes) + "x" +
           std::to_string(ShaderLibrary::ProgramCount) + "x" + std::to_string(ShaderLibrary::kPixelLightTiers);
}

constexpr const char* kKnownDrawsFile = "draw-combinations";
constexpr std::size_t kMaxKnownDraws = 4096;
// Epochs of readiness: one per context and fog mode (program builds are per fog mode).
constexpr unsigned kPerContext = ShaderLibrary::kFogModes + 1;

} // namespace

void Renderer::LoadKnownDraws() {
    if (knownLoaded_) return;
    knownLoaded_ = true;
    std::string text;
    if (!CacheFile::Read(kKnownDrawsFile, KnownDrawsVersion(), text, 64u << 10)) return;
    std::istringstream in(text);
    std::string word;
    while (in >> word && knownDraws_.size() < kMaxKnownDraws) {
        char* end = nullptr;
        const unsigned long key = std::strtoul(word.c_str(), &end, 16);
        if (end && *end == '\0' && key <= 0xFFFFFFFFul) knownDraws_.insert(static_cast<std::uint32_t>(key));
    }
}

void Renderer::SaveKnownDraws() {
    if (!knownChanged_) return;
    knownChanged_ = false;
    std::vector<std::uint32_t> keys(knownDraws_.begin(), knownDraws_.end());
    std::sort(keys.begin(), keys.end());
    std::string text;
    char word[16];
    for (std::uint32_t k : keys) {
        std::snprintf(word, sizeof word, "%x\n", k);
        text += word;
    }
    CacheFile::Write(kKnownDrawsFile, KnownDrawsVersion(), text);
}

void Renderer::PrepareKnownDraws(double budgetMsPerFrame) {
    LoadKnownDraws();
    queuedDraws_.assign(knownDraws_.begin(), knownDraws_.end());
    std::erase_if(queuedDraws_, [this](std::uint32_t k) { return preparedStates_.count(k) != 0; });
    queueBudgetMs_ = std::max(0.0, budgetMsPerFrame);
}

unsigned Renderer::PrepareEpoch() const {
    const FogMode mode = RenderSettings::fog ? RenderSettings::fogMode : FogMode::Linear;
    return generation_ * kPerContext + static_cast<unsigned>(mode) + 1;
}

int Renderer::drawsToPrepare() const {
    const auto& all = Material::All();
    const unsigned epoch = PrepareEpoch();
    const auto materials =
        std::count_if(all.begin(), all.end(), [epoch](const Material* m) { return m->preparedEpoch_ != epoch; });
    return static_cast<int>(queuedDraws_.size()) + static_cast<int>(materials);
}

Texture* Renderer::KindTexture(std::uint32_t kind) {
    if (kind == 0) return nullptr;
    for (auto& t : kindTextures_)
        if (TextureKind(t.get()) == kind) return t.get();
    const int w = kind & 4u ? 4 : 3, h = kind & 8u ? 4 : 3;
    auto t = std::make_shared<Texture>(w, h, kind & 2u ? TextureFormat::R8 : TextureFormat::RGBA8);
    t->name = "PrepareDraw";
    t->filterMode = static_cast<FilterMode>((kind >> 4) & 3u);
    t->wrapMode = kind & 64u ? TextureWrapMode::Repeat : TextureWrapMode::Clamp;
    t->mipmaps = (kind & 128u) != 0;
    t->Apply();
    kindTextures_.push_back(t);
    return t.get();
}

void Renderer::PrepareKey(std::uint32_t key) {
    constexpr int tiers = ShaderLibrary::kPixelLightTiers;
    const int index = static_cast<int>(key & 0xFFu);
    const int tier = index % tiers, program = index / tiers % ShaderLibrary::ProgramCount;
    const int mode = index / tiers / ShaderLibrary::ProgramCount;
    const std::uint32_t blend = (key >> 8) & 3u;
    if (mode >= ShaderLibrary::kFogModes || blend > static_cast<std::uint32_t>(Blend::Additive)) return;
    // The program build of the key's fog mode: fog on under that mode (the linear build serves no fog too).
    const FogMode wanted = RenderSettings::fogMode;
    RenderSettings::fogMode = static_cast<FogMode>(mode);
    PrepareDraw(static_cast<Program>(program), tier, static_cast<Blend>(blend), (key >> 10) & 1u, (key >> 11) & 1u,
                true, KindTexture(key >> 12));
    RenderSettings::fogMode = wanted;
}

void Renderer::PrepareDrawStates() {
    // Program builds are per fog mode (no fog draws with the linear build): a material ready under one
    // mode is not under another. A new context knows nothing yet, and starts on what earlier runs used.
    const unsigned epoch = PrepareEpoch();
    const bool newContext = epoch / kPerContext != preparedEpoch_ / kPerContext;
    // Unless a loading screen asked for them, what earlier runs used waits for the second frame: the
    // first picture of a start is not held back (each combination costs the software driver 10-100 ms).
    const bool queueNow = !newContext || queueBudgetMs_ > 0;
    if (newContext) {
        preparedStates_.clear();
        PrepareKnownDraws(std::max(prepareBudgetMs, queueBudgetMs_)); // a loading screen may have asked for more
    }
    preparedEpoch_ = epoch;
    const auto& all = Material::All();
    if (queuedDraws_.empty() &&
        std::none_of(all.begin(), all.end(), [epoch](const Material* m) { return m->preparedEpoch_ != epoch; }))
        return;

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
    const auto spentMs = [&start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    // The live materials first (what this scene draws soon), then what earlier runs used.
    // At least one material and one remembered combination a frame, so any budget gets through them.
    bool one = false;
    for (Material* m : all) {
        if (m->preparedEpoch_ == epoch) continue;
        if (one && spentMs() >= prepareBudgetMs) break;
        one = true;
        m->preparedEpoch_ = epoch;
        PrepareMaterial(*m);
    }
    const double queueBudget = std::max(prepareBudgetMs, queueBudgetMs_);
    for (bool first = true; queueNow && !queuedDraws_.empty() && (first || spentMs() < queueBudget); first = false) {
        const std::uint32_t key = queuedDraws_.back();
        queuedDraws_.pop_back();
        PrepareKey(key);
    }
    if (queuedDraws_.empty()) queueBudgetMs_ = 0;
    SetFog(RenderSettings::fog);
    // Particles and flares without a texture of their own use the renderer's.
    for (Texture* t : {DefaultTexture(0), DefaultTexture(1)})
        for (Blend b : {Blend::Alpha, Blend::Additive})
            PrepareDraw(Program::Sprite, 0, b, true, false, RenderSettings::fog, t);

    glEnable(GL_DEPTH_TEST);
    SetDepthWrite(true);
    SetBlend(Blend::Off);
    glBindVertexArray(0);
    boundVao_ = 0;
    lastMaterial_ = nullptr;
    const int added = static_cast<int>(preparedStates_.size()) - before;
    stats_.preparedStates += added;
    if (added > 0)
        Log::Debug("renderer: readied " + std::to_string(added) + " draw combinations in " +
                   std::to_string(std::lround(spentMs())) + " ms, " + std::to_string(drawsToPrepare()) + " waiting");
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
    if (m.farPlane && blend == Blend::Alpha)
        PrepareDraw(plain, 0, Blend::Off, true, false, RenderSettings::fog, texture);
    // Unlit kinds also make up the GUI: no fog there, and blended ones go without the depth test.
    if (!m.lit() && !m.farPlane) PrepareDraw(plain, 0, blend, !blended, !blended, false, texture);
}

void Renderer::PrepareDraw(Program program, int tier, Blend blend, bool depthTest, bool depthWrite, bool fog,
                           Texture* texture) {
    SetFog(fog);
    const FogMode mode = fogMode();
    const bool quad = program == Program::Sprite || program == Program::Text;
    const std::uint32_t key = static_cast<std::uint32_t>(ProgramIndex(mode, static_cast<int>(program), tier)) |
                              static_cast<std::uint32_t>(blend) << 8 | (depthTest ? 1u << 10 : 0u) |
                              (depthWrite ? 1u << 11 : 0u) | TextureKind(texture) << 12;
    if (!preparedStates_.insert(key).second) return;
    if (knownDraws_.size() < kMaxKnownDraws && knownDraws_.insert(key).second) knownChanged_ = true;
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
