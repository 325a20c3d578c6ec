#include "engine/render/Renderer.h"

#include <SDL2/SDL_video.h>

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Frustum.h"
#include "engine/render/GpuContext.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

namespace {

constexpr int kMaxDirectional = 2;
constexpr int kMaxLights = ShaderLibrary::kMaxPixelLights; // per pixel
constexpr int kMaxVertexLights = 16;                       // per vertex

// About a millisecond of this thread's draw calls on llvmpipe: pieces much smaller leave its threads
// waiting on each other at every piece's end; much larger, waiting for the first.
constexpr int kSoftwareFlushTriangles = 2500;

bool SoftwareRasteriser(std::string_view glRenderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader"})
        if (glRenderer.find(name) != std::string_view::npos) return true;
    return false;
}

} // namespace

// Where a program takes one set of point and spot lights ("<prefix>PosRange", "<prefix>Color",
// "<prefix>Spot", and "<prefix>Count" where the count is not fixed), and which of the camera's lights
// it holds.
struct Renderer::LightUniforms {
    int count = -1, posRange = -1, color = -1, spot = -1;
    unsigned pass = 0; // the lights of `mask` are current for this camera pass
    std::uint32_t mask = 0;
    void Locate(const ShaderProgram& program, const std::string& prefix) {
        count = program.Uniform((prefix + "Count").c_str());
        posRange = program.Uniform((prefix + "PosRange").c_str());
        color = program.Uniform((prefix + "Color").c_str());
        spot = program.Uniform((prefix + "Spot").c_str());
    }
};

// A camera's point and spot lights of one kind (per pixel or per vertex).
struct Renderer::LightSet {
    int count = 0;
    Vector4 posRange[kMaxVertexLights];       // position, range: for reach tests
    std::uint32_t layers[kMaxVertexLights];   // the lights' culling masks
    const Transform* mount[kMaxVertexLights]; // the bodies they shine out of (Light::mountedOn)
    float sinHalf[kMaxVertexLights];          // a spot's cone: sine of its half angle (point lights: 1)
    // As the shaders take them: position and 1 / range^2; colour and spot edge slope; direction and
    // cos of the half angle (a point light: none and -1).
    Vector4 shaderPos[kMaxVertexLights];
    Vector4 shaderColor[kMaxVertexLights];
    Vector4 shaderSpot[kMaxVertexLights];
};

struct Renderer::ProgramSlot {
    ShaderProgram program;
    int model = -1, normalMatrix = -1, viewProj = -1, uvTransform = -1, texture = -1, color = -1, reflectColor = -1,
        cameraPos = -1, ambient = -1, fogColor = -1, fog = -1, dirDirection = -1, dirColor = -1, additive = -1,
        under = -1;
    unsigned cameraPass = 0; // camera uniforms are current for this pass
    LightUniforms pixelLights, vertexLights;
    int pixelLightPlaces = 0; // lamps the program's per-pixel loop runs over (0: none)
    float additiveValue = -1;

    void Locate() {
        model = program.Uniform("uModel");
        normalMatrix = program.Uniform("uNormalMatrix");
        viewProj = program.Uniform("uViewProj");
        uvTransform = program.Uniform("uUvTransform");
        texture = program.Uniform("uTexture");
        color = program.Uniform("uColor");
        reflectColor = program.Uniform("uReflectColor");
        cameraPos = program.Uniform("uCameraPos");
        ambient = program.Uniform("uAmbient");
        fogColor = program.Uniform("uFogColor");
        fog = program.Uniform("uFog");
        dirDirection = program.Uniform("uDirDirection");
        dirColor = program.Uniform("uDirColor");
        pixelLights.Locate(program, "uLight");
        vertexLights.Locate(program, "uVertexLight");
        additive = program.Uniform("uAdditive");
        under = program.Uniform("uUnder");
    }
};

// What every draw of one camera shares.
struct Renderer::CameraFrame {
    Matrix4 viewProj{1};
    Frustum view; // of viewProj, for culling draws and lamps
    Vector3 position{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    bool orthographic = false;
    FogMode fogMode = FogMode::Linear; // the programs' build
    Vector4 fog{0};                    // their uFog
    Vector3 fogColor{0};
    float fullFog = 0;
    Vector3 ambient{0};
    int dirCount = 0;
    Vector3 dirDirection[kMaxDirectional];
    Vector3 dirColor[kMaxDirectional];
    LightSet pixelLights, vertexLights;
};

Renderer::Renderer(Window* window) : window_(window), frame_(std::make_unique<CameraFrame>()) {
    if (window_ && window_->isOpen()) {
        ready_ = Init();
        if (!ready_) Shutdown();
    }
}

Renderer::~Renderer() { Shutdown(); }

bool Renderer::Init() {
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreenDriver_ = driver && std::string_view(driver) == "offscreen";
    window_->MakeCurrent();
    gles_ = window_->isGles();
    generation_ = GpuContext::generation();
    // Programs for linear fog (and none) now; those for exponential fog when a camera first needs them.
    if (!BuildPrograms(FogMode::Linear)) {
        Log::Error("renderer: shaders failed to build; drawing is off");
        return false;
    }

    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &quadIbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    SetQuadLayout();
    // The same layout over four corners at the origin, for readying quad draws (see PrepareDrawStates).
    glGenVertexArrays(1, &prepareQuadVao_);
    glGenBuffers(1, &prepareQuadVbo_);
    glGenBuffers(1, &prepareQuadIbo_);
    glBindVertexArray(prepareQuadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, prepareQuadVbo_);
    const QuadVertex corners[4] = {};
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, prepareQuadIbo_);
    const std::uint32_t triangle[3] = {0, 1, 2};
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
    SetQuadLayout();
    glBindVertexArray(0);
    boundVao_ = 0;

    if (!EnsureTarget(window_->drawableWidth(), window_->drawableHeight())) return false;
    if (SoftwareRasteriser(window_->glRenderer())) {
        flushTriangles = kSoftwareFlushTriangles;
        Log::Debug("renderer: software rasteriser '" + window_->glRenderer() + "': frames handed over every " +
                   std::to_string(flushTriangles) + " triangles");
    }
    // The text atlases are drawn now: a style first shown later (the end screen's regular text) would
    // stall that frame by a tenth of a second while its distance field is drawn.
    for (const bool bold : {false, true})
        if (const std::shared_ptr<Font> font = Font::Default(bold)) font->atlas();
    // Start the error count clean of whatever ran on the context before us.
    while (glGetError() != GL_NO_ERROR) {
    }
    return true;
}

void Renderer::SetQuadLayout() {
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
}

bool Renderer::BuildPrograms(FogMode fog) {
    // Each program is built on its first use: a menu or a race uses about half of them, and a software
    // driver keeps a megabyte or so of every linked program. The plain lit one is built now, to learn
    // whether the fog mode builds at all.
    const int f = static_cast<int>(fog);
    fogBuilt_[static_cast<size_t>(f)] = BuildProgram(fog, static_cast<int>(Program::Lit), 0) ? 1 : -1;
    return fogBuilt_[static_cast<size_t>(f)] > 0;
}

Renderer::ProgramSlot* Renderer::BuildProgram(FogMode fog, int program, int tier) {
    const Program p = static_cast<Program>(program);
    const int f = static_cast<int>(fog);
    const int tiers = ShaderLibrary::UsesPixelLights(p) ? ShaderLibrary::kPixelLightTiers : 1;
    const int lights = ShaderLibrary::kPixelLightCounts[tier];
    const size_t index = ProgramIndex(fog, program, tier);
    if (programFailed_[index]) return nullptr;
    auto slot = std::make_unique<ProgramSlot>();
    const std::string name = std::string(ShaderLibrary::NameOf(p)) + (tiers > 1 ? "_" + std::to_string(lights) : "") +
                             (f > 0 ? "_fog" + std::to_string(f) : "");
    if (!slot->program.Build(name, ShaderLibrary::Compose(ShaderLibrary::VertexOf(p), gles_, lights, fog),
                             ShaderLibrary::Compose(ShaderLibrary::FragmentOf(p), gles_, lights, fog))) {
        programFailed_[index] = true;
        return nullptr;
    }
    slot->Locate();
    slot->pixelLightPlaces = tiers > 1 ? lights : 0;
    glUseProgram(slot->program.id());
    if (slot->texture >= 0) glUniform1i(slot->texture, 0);
    glUseProgram(0);
    boundProgram_ = 0;
    auto& kept = programs_[index];
    kept = std::move(slot);
    return kept.get();
}

size_t Renderer::ProgramIndex(FogMode fog, int program, int tier) {
    const auto slot = static_cast<size_t>(fog) * ShaderLibrary::ProgramCount + static_cast<size_t>(program);
    return slot * ShaderLibrary::kPixelLightTiers + static_cast<size_t>(tier);
}

void Renderer::Shutdown() {
    SaveKnownDraws();
    if (GpuContext::Owns(generation_)) {
        if (window_) window_->MakeCurrent();
        for (auto& p : programs_)
            if (p) p->program.Release();
        glDeleteVertexArrays(1, &quadVao_);
        glDeleteBuffers(1, &quadVbo_);
        glDeleteBuffers(1, &quadIbo_);
        glDeleteVertexArrays(1, &prepareQuadVao_);
        glDeleteBuffers(1, &prepareQuadVbo_);
        glDeleteBuffers(1, &prepareQuadIbo_);
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &colorBuffer_);
        glDeleteRenderbuffers(1, &depthBuffer_);
    }
    for (auto& p : programs_) p.reset();
    programFailed_ = {};
    fogBuilt_ = {};
    quadVao_ = quadVbo_ = quadIbo_ = fbo_ = colorBuffer_ = depthBuffer_ = 0;
    prepareQuadVao_ = prepareQuadVbo_ = prepareQuadIbo_ = 0;
    prepareMesh_.reset();
    preparedStates_.clear();
    preparedEpoch_ = 0;
    ready_ = false;
    rendered_ = false;
    offscreenCurrent_ = false;
}

bool Renderer::EnsureTarget(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (fbo_ && width == targetWidth_ && height == targetHeight_) return true;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colorBuffer_);
        glGenRenderbuffers(1, &depthBuffer_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("renderer: offscreen target " + std::to_string(width) + "x" + std::to_string(height) +
                   " incomplete");
        return false;
    }
    targetWidth_ = width;
    targetHeight_ = height;
    offscreenCurrent_ = false;
    return true;
}

void Renderer::Render() {
    // A frame that ends in a scene load draws nothing: its picture would be the old scene's last one,
    // already on screen, and the new scene's build follows in the same frame.
    if (Engine* engine = Engine::CurrentOrNull(); engine && !engine->scenes().pendingSceneName().empty()) return;
    if (autoRender) RenderFrame();
}

void Renderer::RenderFrame() {
    if (!ready_ || !GpuContext::Owns(generation_)) return;
    window_->MakeCurrent();
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    if (w <= 0 || h <= 0) return; // minimised
    Screen::SetSurfaceSize(w, h);
    // A shown window gets the frame drawn straight into it (a copy from a target costs about as much as
    // a light scene on a software renderer); a hidden one draws into the offscreen target, which keeps
    // the picture for screenshots.
    const bool toWindow = present && !window_->hidden();
    if (!DrawFrame(toWindow, w, h)) return;
    rendered_ = true;
    offscreenCurrent_ = !toWindow;
    if (toWindow) window_->Swap();
    // Without a display to pace it (hidden window, SDL's offscreen driver) the software rasteriser queues
    // frame after frame and memory grows by megabytes a frame: wait for each frame instead.
    if (!toWindow || offscreenDriver_) glFinish();
}

bool Renderer::DrawFrame(bool toWindow, int w, int h) {
    if (!toWindow && !EnsureTarget(w, h)) return false;
    stats_ = {};
    trianglesSinceFlush_ = 0;

    glBindFramebuffer(GL_FRAMEBUFFER, toWindow ? 0 : fbo_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW); // clockwise front faces: the left-handed convention
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    cull_ = 1;
    glDisable(GL_BLEND);
    blend_ = Blend::Off;
    glDepthMask(GL_TRUE);
    depthWrite_ = true;
    boundProgram_ = 0;
    boundVao_ = 0;
    boundTexture_ = 0;
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    PrepareDrawStates();

    // Cameras by depth; insertion sort keeps equal depths in enable order and allocates nothing.
    cameras_.clear();
    for (Camera* c : Camera::allCameras()) cameras_.push_back(c);
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j - 1]->depth > cameras_[j]->depth; --j)
            std::swap(cameras_[j - 1], cameras_[j]);

    // Bars beside a game screen that keeps its proportions in a resized window, or a whole surface
    // with no camera to draw it: black.
    if (cameras_.empty() || !Screen::fillsSurface()) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (size_t i = 0; i < cameras_.size(); ++i) {
        bool depthReadLater = false;
        for (size_t j = i + 1; j < cameras_.size(); ++j)
            depthReadLater = depthReadLater || cameras_[j]->clearFlags == CameraClearFlags::Nothing;
        DrawCamera(*cameras_[i], depthReadLater);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    boundVao_ = 0;
    CheckErrors();
    return true;
}

void Renderer::CheckErrors() {
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        ++stats_.glErrors;
        // A broken state would repeat every frame: say it a few times, not forever.
        if (errorLines_ < 10) {
            ++errorLines_;
            Log::Error("renderer: GL error 0x" + [e] {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%04x", static_cast<unsigned>(e));
                return std::string(buf);
            }());
        }
    }
}

void Renderer::SelectLights(const Vector3& cameraPosition) {
    CameraFrame& f = *frame_;
    f.dirCount = 0;
    for (int i = 0; i < kMaxDirectional; ++i) f.dirDirection[i] = f.dirColor[i] = Vector3(0);
    f.pixelLights.count = 0;
    f.vertexLights.count = 0;
    lightOrder_.clear();
    const auto& lights = Light::All();
    for (int i = 0; i < static_cast<int>(lights.size()); ++i) {
        const Light& l = *lights[static_cast<size_t>(i)];
        // A black or switched-off lamp (a tail lamp while not braking) adds nothing, yet would cost
        // every pixel of everything in its reach.
        if (l.intensity <= 0 || std::max({l.color.r, l.color.g, l.color.b}) <= 0) continue;
        if (l.type == LightType::Directional) {
            if (f.dirCount < kMaxDirectional) {
                f.dirDirection[f.dirCount] = math::Normalized(l.transform().forward());
                f.dirColor[f.dirCount] = Vector3(l.color.r, l.color.g, l.color.b) * l.intensity;
                ++f.dirCount;
            }
            continue;
        }
        // A lamp whose reach is all outside the view (behind the camera) lights nothing seen: it must
        // not take the place of one that does.
        const Vector3 at = l.transform().position();
        if (!f.view.Intersects(Bounds(at, Vector3(2 * std::max(l.range, 0.f))))) continue;
        // Nearest reach first: a big lamp further away can matter more than a small one close by.
        float d = glm::length(at - cameraPosition) - l.range;
        if (l.renderMode == LightRenderMode::ForcePixel) d -= 1e9f; // ahead of every other
        lightOrder_.emplace_back(d, i);
    }
    std::sort(lightOrder_.begin(), lightOrder_.end());
    // The nearest lamps that may go per pixel take those places; the others (and those kept per vertex)
    // light the vertices, where they cost next to nothing.
    for (const auto& [distance, index] : lightOrder_) {
        const Light& l = *lights[static_cast<size_t>(index)];
        const bool pixel = l.renderMode != LightRenderMode::ForceVertex && f.pixelLights.count < kMaxLights;
        LightSet& set = pixel ? f.pixelLights : f.vertexLights;
        if (!pixel && set.count >= kMaxVertexLights) continue;
        const Transform& t = l.transform();
        const float range = std::max(l.range, 0.001f);
        const int k = set.count++;
        set.posRange[k] = Vector4(t.position(), range);
        set.layers[k] = l.cullingMask;
        set.shaderPos[k] = Vector4(t.position(), 1.f / (range * range));
        // A spot fades in over the outer 30 % of its cone (from the edge's cosine towards 1).
        const bool spot = l.type == LightType::Spot;
        const float cosHalf = spot ? std::cos(std::clamp(l.spotAngle, 1.f, 179.f) * 0.5f * math::Deg2Rad) : -1.f;
        const float slope = spot ? 1.f / std::max(0.3f * (1.f - cosHalf), 1e-4f) : 2.f;
        set.shaderColor[k] = Vector4(Vector3(l.color.r, l.color.g, l.color.b) * l.intensity, slope);
        set.shaderSpot[k] = Vector4(spot ? math::Normalized(t.forward()) : Vector3(0), cosHalf);
        const GameObject* mount = l.mountedOn.get();
        set.mount[k] = mount ? &mount->transform() : nullptr;
        set.sinHalf[k] = spot ? std::sqrt(std::max(0.f, 1.f - cosHalf * cosHalf)) : 1.f;
    }
}

void Renderer::DrawCamera(Camera& camera, bool depthReadLater) {
    const Rect r = camera.pixelRect(); // on the game's screen, which may sit inside bars
    const int rx = static_cast<int>(std::floor(r.x + 0.5f)), ry = static_cast<int>(std::floor(r.y + 0.5f));
    const int w = static_cast<int>(std::floor(r.xMax() + 0.5f)) - rx,
              h = static_cast<int>(std::floor(r.yMax() + 0.5f)) - ry;
    if (w <= 0 || h <= 0) return;
    const int x = Screen::x() + rx, y = Screen::y() + ry;
    ++stats_.cameras;
    ++cameraPass_;
    lastMaterial_ = nullptr;

    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    GLbitfield clear = 0;
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1);
        clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        clear = GL_DEPTH_BUFFER_BIT;
    }

    CameraFrame& f = *frame_;
    const Transform& t = camera.transform();
    f.viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    f.view = Frustum::FromMatrix(f.viewProj);
    f.position = t.position();
    const Quaternion rot = t.rotation();
    f.forward = rot * Vector3(0, 0, 1);
    f.right = rot * Vector3(1, 0, 0);
    f.up = rot * Vector3(0, 1, 0);
    f.orthographic = camera.orthographic;
    const bool fog = RenderSettings::fog && !camera.orthographic;
    SetFog(fog);
    f.fogColor = Vector3(RenderSettings::fogColor.r, RenderSettings::fogColor.g, RenderSettings::fogColor.b);
    f.fullFog = fog ? RenderSettings::FullFogDistance() : std::numeric_limits<float>::infinity();
    f.ambient = Vector3(RenderSettings::ambientLight.r, RenderSettings::ambientLight.g, RenderSettings::ambientLight.b);
    SelectLights(f.position);

    Collect(camera);
    // A camera that clears only depth and draws only blended things (the HUD) writes no depth, so the
    // clear matters only to keep the scene below from hiding them: leaving the depth test off instead
    // draws the same picture without a pass over every pixel of the depth buffer.
    const bool depthFree = clear == GL_DEPTH_BUFFER_BIT && opaque_.empty() && background_.empty() && !depthReadLater;
    if (depthFree) {
        clear = 0;
        glDisable(GL_DEPTH_TEST);
    }
    if (clear) {
        SetDepthWrite(true);
        glClear(clear);
    }
    DrawOpaque();
    DrawBackground(camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox
                       ? &camera.backgroundColor
                       : nullptr);
    DrawBlended();
    if (depthFree) glEnable(GL_DEPTH_TEST);
}

void Renderer::Collect(Camera& camera) {
    const CameraFrame& f = *frame_;
    const std::uint32_t mask = camera.cullingMask;
    const Vector3 absForward = glm::abs(f.forward);
    opaque_.clear();
    background_.clear();
    blended_.clear();
    const auto& all = Drawable::All();
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        Drawable* d = all[static_cast<size_t>(i)];
        const std::uint32_t layerBit = Layers::Mask(d->gameObject().layer());
        if (!(mask & layerBit)) continue;
        const Bounds b = d->bounds();
        // Fog goes by depth: gone are bounds whose nearest point lies at least that deep.
        const float nearestDepth = glm::dot(b.center - f.position, f.forward) - glm::dot(b.extents, absForward);
        const float reach = f.orthographic ? f.fullFog : std::min(f.fullFog, d->maxDrawDistance);
        const bool tooNear = !f.orthographic && d->minDrawDistance > 0 && nearestDepth <= d->minDrawDistance;
        if (!f.view.Intersects(b) || nearestDepth > reach || tooNear) {
            ++stats_.culled;
            continue;
        }
        const Vector3 toCentre = b.center - f.position;
        DrawItem item;
        item.drawable = d;
        item.kind = static_cast<int>(d->kind());
        item.order = d->sortingOrder;
        item.sequence = i;
        item.depth = f.orthographic ? glm::dot(toCentre, f.forward) : glm::length(toCentre);
        if (d->kind() == DrawableKind::Mesh) {
            auto* mr = static_cast<MeshRenderer*>(d);
            Mesh* mesh = mr->mesh.get();
            const auto& mats = mr->sharedMaterials();
            if (!mesh || mats.empty()) continue;
            bool any = false;
            for (int s = 0; s < mesh->subMeshCount(); ++s) {
                Material* m = mats[std::min<size_t>(static_cast<size_t>(s), mats.size() - 1)].get();
                if (!m || mesh->subMeshes()[static_cast<size_t>(s)].count == 0) continue;
                // A blended draw at zero alpha adds nothing (a touch area's wash until it is held), but
                // would still cost every pixel it covers.
                if (m->blended() && m->color().a <= 0) continue;
                item.material = m;
                item.mesh = mesh;
                item.subMesh = s;
                item.lights = m->lit() ? LightsReaching(f.pixelLights, b, layerBit, d->transform()) : 0;
                item.vertexLights = m->lit() ? LightsReaching(f.vertexLights, b, layerBit, d->transform()) : 0;
                stats_.pixelLightsDrawn += std::popcount(item.lights);
                item.queue = m->renderQueue();
                (m->farPlane ? background_ : m->blended() ? blended_ : opaque_).push_back(item);
                any = true;
            }
            if (any) ++stats_.drawn;
            continue;
        }
        item.queue = Material::TransparentQueue;
        blended_.push_back(item);
        ++stats_.drawn;
    }
}

void Renderer::SetFog(bool on) {
    CameraFrame& f = *frame_;
    f.fogMode = on ? RenderSettings::fogMode : FogMode::Linear;
    const size_t built = static_cast<size_t>(f.fogMode);
    if (fogBuilt_[built] == 0 && !BuildPrograms(f.fogMode))
        Log::Error("renderer: programs for exponential fog failed to build; using linear fog instead");
    if (fogBuilt_[built] < 0) f.fogMode = FogMode::Linear;
    if (!on) {
        f.fog = Vector4(0);
    } else if (f.fogMode == FogMode::Linear) {
        // Linear to the distance where fog hides all: the given end, or where exponential fog ends
        // if its programs are missing.
        const float start = RenderSettings::fogMode == FogMode::Linear ? RenderSettings::fogStartDistance : 0.f;
        const float k = 1.f / std::max(RenderSettings::FullFogDistance() - start, 0.0001f);
        f.fog = Vector4(k, -start * k, 0, 0);
    } else {
        f.fog = Vector4(RenderSettings::fogDensity, 1, 0, 0);
    }
}

FogMode Renderer::fogMode() const { return frame_->fogMode; }

Renderer::ProgramSlot& Renderer::UseProgram(Program program, int pixelLights) {
    int tier = 0;
    if (ShaderLibrary::UsesPixelLights(program))
        while (tier + 1 < ShaderLibrary::kPixelLightTiers && ShaderLibrary::kPixelLightCounts[tier] < pixelLights)
            ++tier;
    ProgramSlot* slot = programs_[ProgramIndex(frame_->fogMode, static_cast<int>(program), tier)].get();
    if (!slot) slot = BuildProgram(frame_->fogMode, static_cast<int>(program), tier);
    // A stage that does not build is a fault of the game's own shaders (logged as it fails): draw with the
    // plain lit program rather than nothing at all.
    if (!slot) slot = programs_[ProgramIndex(frame_->fogMode, static_cast<int>(Program::Lit), 0)].get();
    ProgramSlot& p = *slot;
    if (boundProgram_ != p.program.id()) {
        glUseProgram(p.program.id());
        boundProgram_ = p.program.id();
        lastMaterial_ = nullptr;
    }
    if (p.cameraPass != cameraPass_) {
        const CameraFrame& f = *frame_;
        p.cameraPass = cameraPass_;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &f.viewProj[0][0]);
        if (p.cameraPos >= 0) glUniform3fv(p.cameraPos, 1, &f.position[0]);
        if (p.fog >= 0) glUniform4fv(p.fog, 1, &f.fog[0]);
        if (p.fogColor >= 0) glUniform3fv(p.fogColor, 1, &f.fogColor[0]);
        if (p.ambient >= 0) glUniform3fv(p.ambient, 1, &f.ambient[0]);
        if (p.dirDirection >= 0) {
            // Both places, the unused ones black: the shaders loop over a fixed two.
            glUniform3fv(p.dirDirection, kMaxDirectional, &f.dirDirection[0][0]);
            glUniform3fv(p.dirColor, kMaxDirectional, &f.dirColor[0][0]);
        }
    }
    return p;
}

std::uint32_t Renderer::LightsReaching(const LightSet& set, const Bounds& b, std::uint32_t layerBit,
                                       const Transform& drawn) {
    std::uint32_t mask = 0;
    const float radius = glm::length(b.extents);
    for (int i = 0; i < set.count; ++i) {
        if (!(set.layers[i] & layerBit)) continue;
        const Vector4& pr = set.posRange[i];
        const Vector3 apex(pr);
        if (b.SqrDistance(apex) >= pr.w * pr.w) continue;
        // A spot lights nothing outside its cone: leave out bounds whose sphere lies wholly outside it
        // (behind the lamp, or off to the side), such as the cars behind a car with its headlights on.
        const Vector4& spot = set.shaderSpot[i];
        if (spot.w > -1.f) {
            const Vector3 v = b.center - apex;
            const float along = glm::dot(v, Vector3(spot));
            const float across = std::sqrt(std::max(0.f, glm::dot(v, v) - along * along));
            // Distance of the sphere's centre from the cone's side (negative inside it).
            if (spot.w * across - set.sinHalf[i] * along > radius || along < -radius) continue;
        }
        if (set.mount[i] && drawn.IsChildOf(*set.mount[i])) continue;
        mask |= 1u << i;
    }
    return mask;
}

void Renderer::UploadLights(LightUniforms& u, const LightSet& set, std::uint32_t mask, int places) {
    if (u.posRange < 0 || (u.pass == cameraPass_ && u.mask == mask)) return;
    u.pass = cameraPass_;
    u.mask = mask;
    // Only the lights that reach this draw: each one costs every pixel (or vertex) of it.
    Vector4 pos[kMaxVertexLights], color[kMaxVertexLights], spot[kMaxVertexLights];
    int n = 0;
    for (int i = 0; i < set.count; ++i) {
        if (!(mask & (1u << i))) continue;
        pos[n] = set.shaderPos[i];
        color[n] = set.shaderColor[i];
        spot[n] = set.shaderSpot[i];
        ++n;
    }
    // A program with a fixed number of places gets black lights in those left over.
    const int upload = std::max(n, places);
    for (int i = n; i < upload; ++i) pos[i] = color[i] = spot[i] = Vector4(0);
    if (u.count >= 0) glUniform1i(u.count, n);
    if (upload > 0) {
        glUniform4fv(u.posRange, upload, &pos[0][0]);
        glUniform4fv(u.color, upload, &color[0][0]);
        glUniform4fv(u.spot, upload, &spot[0][0]);
    }
}

void Renderer::SetBlend(Blend blend) {
    if (blend == blend_) return;
    if (blend == Blend::Off) {
        glDisable(GL_BLEND);
    } else {
        if (blend_ == Blend::Off) glEnable(GL_BLEND);
        if (blend == Blend::Alpha)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }
    blend_ = blend;
}

void Renderer::SetDepthWrite(bool on) {
    if (on == depthWrite_) return;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    depthWrite_ = on;
}

void Renderer::SetCull(bool on, bool mirrored) {
    const int want = !on ? 0 : mirrored ? 2 : 1;
    if (want == cull_) return;
    if (want == 0)
        glDisable(GL_CULL_FACE);
    else {
        if (cull_ == 0) glEnable(GL_CULL_FACE);
        // A mirroring scale flips the winding on screen.
        glFrontFace(want == 2 ? GL_CCW : GL_CW);
    }
    cull_ = want;
}

void Renderer::BindTexture(Texture* texture) {
    if (!texture) texture = Texture::White().get();
    // GpuHandle binds (and uploads when needed); skip it only when nothing can have changed.
    unsigned handle = texture->GpuHandle();
    boundTexture_ = handle;
}

Texture* Renderer::DefaultTexture(int which) {
    // 0: soft round dot for particles; 1: wide glow for flares.
    std::shared_ptr<Texture>& slot = which == 0 ? particleTexture_ : flareTexture_;
    if (!slot) {
        const int n = which == 0 ? 64 : 128;
        slot = std::make_shared<Texture>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                float a = which == 0 ? math::Clamp01(1 - r) : std::exp(-r * r * 6.f) * math::Clamp01((1 - r) * 4);
                if (which == 0) a = a * a * (3 - 2 * a);
                slot->SetPixel(x, y, Color(1, 1, 1, a));
            }
        slot->name = which == 0 ? "particle" : "flare";
    }
    return slot.get();
}

Renderer::Program Renderer::ProgramFor(const Material& m, bool pointLights) {
    const bool tex = m.mainTexture != nullptr;
    if (m.farPlane) return tex ? Program::BackgroundTextured : Program::Background;
    if (!m.lit()) return tex ? Program::UnlitTextured : Program::Unlit;
    // Highlights and rim light depend on the view at each pixel; everything else of a lit material
    // can come from the vertices.
    if (m.reflectColor().a > 0) {
        if (pointLights) return tex ? Program::LitTextured : Program::Lit;
        if (!m.highlightsPerVertex) return tex ? Program::LitDirectionalTextured : Program::LitDirectional;
        return tex ? Program::VertexLitReflectTextured : Program::VertexLitReflect;
    }
    if (pointLights) return tex ? Program::VertexLitPointTextured : Program::VertexLitPoint;
    return tex ? Program::VertexLitTextured : Program::VertexLit;
}

void Renderer::DrawMeshItem(const DrawItem& item, bool blendedPass, const Color* under) {
    Mesh& mesh = *item.mesh;
    const Material& m = *item.material;
    if (!mesh.UploadIfNeeded()) return;
    const Program program = ProgramFor(m, item.lights != 0);
    ProgramSlot& p = UseProgram(program, std::popcount(item.lights));
    UploadLights(p.pixelLights, frame_->pixelLights, item.lights, p.pixelLightPlaces);
    UploadLights(p.vertexLights, frame_->vertexLights, item.vertexLights, 0);

    Blend blend = Blend::Off;
    if (m.shader == ShaderKind::Additive)
        blend = Blend::Additive;
    else if (blendedPass && !under)
        blend = Blend::Alpha;
    SetBlend(blend);
    SetDepthWrite(!blendedPass);
    if (p.under >= 0) {
        const Vector4 u = under ? Vector4(under->r, under->g, under->b, 1.f) : Vector4(0.f);
        glUniform4fv(p.under, 1, &u[0]);
    }

    const Matrix4& model = item.drawable->transform().localToWorldMatrix();
    const glm::mat3 m3(model);
    const bool mirrored = glm::determinant(m3) < 0;
    SetCull(!m.twoSided, mirrored);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &model[0][0]);
    if (p.normalMatrix >= 0) {
        const glm::mat3 nm = glm::transpose(glm::inverse(m3));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &nm[0][0]);
    }
    if (lastMaterial_ != &m) {
        lastMaterial_ = &m;
        const Vector4 c = m.color().ToVec4();
        glUniform4fv(p.color, 1, &c[0]);
        if (p.reflectColor >= 0) {
            const Vector4 rc = m.reflectColor().ToVec4();
            glUniform4fv(p.reflectColor, 1, &rc[0]);
        }
        const Vector4 st(m.mainTextureScale, m.mainTextureOffset);
        glUniform4fv(p.uvTransform, 1, &st[0]);
        const float additive = m.shader == ShaderKind::Additive ? 1.f : 0.f;
        if (p.additive >= 0) glUniform1f(p.additive, additive);
        BindTexture(m.mainTexture.get());
    }
    if (boundVao_ != mesh.vao()) {
        glBindVertexArray(mesh.vao());
        boundVao_ = mesh.vao();
    }
    const Mesh::SubMesh& sm = mesh.subMeshes()[static_cast<size_t>(item.subMesh)];
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(sm.start) * sizeof(std::uint32_t)));
    Submitted(static_cast<int>(sm.count / 3));
}

void Renderer::Submitted(int triangles) {
    ++stats_.drawCalls;
    stats_.triangles += triangles;
    trianglesSinceFlush_ += triangles;
    if (flushTriangles > 0 && trianglesSinceFlush_ >= flushTriangles) {
        glFlush();
        trianglesSinceFlush_ = 0;
        ++stats_.flushes;
    }
}

void Renderer::DrawOpaque() {
    // Nearest first, so a software rasteriser's early depth test skips the pixels hidden behind; then
    // by program, material and mesh for fewer state changes.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.depth != b.depth) return a.depth < b.depth;
        const bool la = a.material->lit(), lb = b.material->lit();
        if (la != lb) return la;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.sequence < b.sequence;
    });
    for (const DrawItem& item : opaque_) DrawMeshItem(item, false);
}

void Renderer::DrawBackground(const Color* clearColor) {
    // Creation order within a queue: a star field made after its dome draws over it.
    std::sort(background_.begin(), background_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.sequence < b.sequence;
    });
    for (size_t i = 0; i < background_.size(); ++i) {
        const DrawItem& item = background_[i];
        const bool blended = item.material->blended();
        // The first far-plane draw over a solid clear finds only the clear colour wherever it passes the
        // depth test, so it blends over that colour in its program and goes out unblended: the same
        // picture, and a software rasteriser fills an unblended sky at about half the cost.
        const bool overClear = i == 0 && clearColor && blended && item.material->shader != ShaderKind::Additive;
        DrawMeshItem(item, blended, overClear ? clearColor : nullptr);
    }
}

void Renderer::PushQuad(const Vector3 c[4], const Vector2& uvMin, const Vector2& uvMax, const Color& color) {
    const std::uint8_t rgba[4] = {Color::Byte(color.r), Color::Byte(color.g), Color::Byte(color.b),
                                  Color::Byte(color.a)};
    const Vector2 uv[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
    for (int k = 0; k < 4; ++k) {
        QuadVertex v;
        std::memcpy(v.position, &c[k][0], sizeof v.position);
        std::memcpy(v.color, rgba, 4);
        v.uv[0] = uv[k].x;
        v.uv[1] = uv[k].y;
        quads_.push_back(v);
    }
}

void Renderer::AppendQuads(const DrawItem& item) {
    const CameraFrame& f = *frame_;
    Program program = Program::Sprite;
    Texture* texture = nullptr;
    bool additive = false;
    const int first = static_cast<int>(quads_.size() / 4);

    switch (static_cast<DrawableKind>(item.kind)) {
    case DrawableKind::Sprite: {
        auto* s = static_cast<SpriteRenderer*>(item.drawable);
        if (!s->sprite || !s->sprite->texture) return;
        texture = s->sprite->texture.get();
        additive = s->additive;
        Vector2 lo, hi;
        s->LocalCorners(lo, hi);
        const Matrix4& m = s->transform().localToWorldMatrix();
        const Vector3 c[4] = {Vector3(m * Vector4(lo.x, lo.y, 0, 1)), Vector3(m * Vector4(lo.x, hi.y, 0, 1)),
                              Vector3(m * Vector4(hi.x, hi.y, 0, 1)), Vector3(m * Vector4(hi.x, lo.y, 0, 1))};
        const Rect uv = s->sprite->uvRect();
        Vector2 uvMin(uv.x, uv.y), uvMax(uv.xMax(), uv.yMax());
        if (s->flipX) std::swap(uvMin.x, uvMax.x);
        if (s->flipY) std::swap(uvMin.y, uvMax.y);
        PushQuad(c, uvMin, uvMax, s->color);
        break;
    }
    case DrawableKind::Text: {
        auto* t = static_cast<TextMesh*>(item.drawable);
        const auto& glyphs = t->Quads();
        const std::shared_ptr<Font>& font = t->font();
        if (glyphs.empty() || !font) return;
        program = Program::Text;
        texture = font->atlas().get();
        const Matrix4& m = t->transform().localToWorldMatrix();
        const float z = t->offsetZ;
        for (const TextMesh::GlyphQuad& g : glyphs) {
            const Vector3 c[4] = {
                Vector3(m * Vector4(g.min.x, g.min.y, z, 1)), Vector3(m * Vector4(g.min.x, g.max.y, z, 1)),
                Vector3(m * Vector4(g.max.x, g.max.y, z, 1)), Vector3(m * Vector4(g.max.x, g.min.y, z, 1))};
            const Color col(t->color.r * g.tint.r, t->color.g * g.tint.g, t->color.b * g.tint.b, t->color.a * g.tint.a);
            PushQuad(c, g.uvMin, g.uvMax, col);
        }
        break;
    }
    case DrawableKind::Particles: {
        auto* ps = static_cast<ParticleSystem*>(item.drawable);
        if (ps->particles().empty()) return;
        texture = ps->texture ? ps->texture.get() : DefaultTexture(0);
        additive = ps->additive;
        const Matrix4* local = ps->localSpace ? &ps->transform().localToWorldMatrix() : nullptr;
        for (const ParticleSystem::Particle& p : ps->particles()) {
            const float life = p.age / p.lifetime;
            const float half = 0.5f * p.size * (1 + (ps->endSizeScale - 1) * life);
            const Vector3 centre = local ? Vector3(*local * Vector4(p.position, 1)) : p.position;
            const Vector3 r = f.right * half, u = f.up * half;
            const Vector3 c[4] = {centre - r - u, centre - r + u, centre + r + u, centre + r - u};
            Color col = p.color;
            if (ps->fadeOut) col.a *= 1 - life;
            PushQuad(c, {0, 0}, {1, 1}, col);
        }
        break;
    }
    case DrawableKind::Flare: {
        auto* fl = static_cast<LensFlare*>(item.drawable);
        const float size = fl->worldSize();
        if (size <= 0) return;
        texture = fl->texture ? fl->texture.get() : DefaultTexture(1);
        additive = true;
        // Pull the glow towards the camera so the lamp it sits on does not cut it in half.
        Vector3 pos = fl->transform().position();
        const Vector3 toCam = f.position - pos;
        const float dist = glm::length(toCam);
        if (dist > 1e-4f) pos += toCam / dist * std::min(size * 0.5f, dist * 0.5f);
        const Vector3 r = f.right * (size * 0.5f), u = f.up * (size * 0.5f);
        const Vector3 c[4] = {pos - r - u, pos - r + u, pos + r + u, pos + r - u};
        PushQuad(c, {0, 0}, {1, 1}, fl->color);
        break;
    }
    case DrawableKind::Mesh: return;
    }
    const int count = static_cast<int>(quads_.size() / 4) - first;
    if (count <= 0) return;
    if (!commands_.empty()) {
        Command& last = commands_.back();
        if (!last.mesh && last.program == program && last.texture == texture && last.additive == additive &&
            last.firstQuad + last.quadCount == first) {
            last.quadCount += count;
            return;
        }
    }
    Command cmd;
    cmd.program = program;
    cmd.texture = texture;
    cmd.additive = additive;
    cmd.firstQuad = first;
    cmd.quadCount = count;
    commands_.push_back(cmd);
}

void Renderer::DrawBlended() {
    if (blended_.empty()) return;
    std::sort(blended_.begin(), blended_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.sequence < b.sequence;
    });
    commands_.clear();
    quads_.clear();
    for (const DrawItem& item : blended_) {
        if (item.mesh) {
            Command cmd;
            cmd.mesh = &item;
            commands_.push_back(cmd);
        } else {
            AppendQuads(item);
        }
    }

    // One upload of every quad of this camera, then the commands in order.
    const int totalQuads = static_cast<int>(quads_.size() / 4);
    if (totalQuads > 0) {
        glBindVertexArray(quadVao_);
        boundVao_ = quadVao_;
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        const size_t bytes = quads_.size() * sizeof(QuadVertex);
        if (bytes > quadVboBytes_) {
            quadVboBytes_ = std::max(bytes, quadVboBytes_ * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVboBytes_), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), quads_.data());
        if (totalQuads > quadIboQuads_) {
            int n = std::max(totalQuads, std::max(256, quadIboQuads_ * 2));
            std::vector<std::uint32_t> idx(static_cast<size_t>(n) * 6); // only when growing
            for (int q = 0; q < n; ++q) {
                const std::uint32_t b = static_cast<std::uint32_t>(q) * 4;
                const std::uint32_t v[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
                std::memcpy(&idx[static_cast<size_t>(q) * 6], v, sizeof v);
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                         idx.data(), GL_STATIC_DRAW);
            quadIboQuads_ = n;
        }
    }

    for (const Command& cmd : commands_) {
        if (cmd.mesh) {
            DrawMeshItem(*cmd.mesh, true);
            continue;
        }
        ProgramSlot& p = UseProgram(cmd.program);
        SetBlend(cmd.additive ? Blend::Additive : Blend::Alpha);
        SetDepthWrite(false);
        SetCull(false, false);
        if (p.additive >= 0) {
            const float a = cmd.additive ? 1.f : 0.f;
            if (p.additiveValue != a) {
                glUniform1f(p.additive, a);
                p.additiveValue = a;
            }
        }
        BindTexture(cmd.texture);
        lastMaterial_ = nullptr;
        if (boundVao_ != quadVao_) {
            glBindVertexArray(quadVao_);
            boundVao_ = quadVao_;
        }
        glDrawElements(GL_TRIANGLES, cmd.quadCount * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.firstQuad) * 6 * sizeof(std::uint32_t)));
        Submitted(cmd.quadCount * 2);
    }
}

bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!ready_ || !rendered_ || !GpuContext::Owns(generation_)) return false;
    window_->MakeCurrent();
    if (!offscreenCurrent_) {
        // The last frame went to the window, whose back buffer is gone after the swap: draw the same
        // state again offscreen (the frame's figures stay those of the shown frame).
        const RenderStats shown = stats_;
        const bool ok = DrawFrame(false, window_->drawableWidth(), window_->drawableHeight());
        stats_ = shown;
        if (!ok) return false;
        offscreenCurrent_ = true;
    }
    width = targetWidth_;
    height = targetHeight_;
    const size_t row = static_cast<size_t>(width) * 4;
    readback_.resize(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readback_.data());
    // GL's rows start at the bottom; pictures start at the top.
    rgba.resize(readback_.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &readback_[static_cast<size_t>(height - 1 - y) * row], row);
    return true;
}

bool Renderer::Screenshot(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        Log::Error("screenshot: no rendered frame to save");
        return false;
    }
    // The picture is opaque whatever blending left in alpha: save RGB.
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<std::uint8_t> rgb(n * 3);
    for (size_t i = 0; i < n; ++i) std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
    if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
        Log::Error("screenshot: cannot write '" + path + "'");
        return false;
    }
    return true;
}

} // namespace engine
