#pragma once
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/ShaderProgram.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

struct Bounds;
class Camera;
class Drawable;
class Material;
class Mesh;
class Texture;
class Transform;
class Window;

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int drawn = 0;            // drawables drawn, summed over cameras
    int culled = 0;           // left out by frustum or fog
    int glErrors = 0;         // GL errors seen during the frame (each one is logged)
    int preparedStates = 0;   // draw combinations readied for the driver this frame (see PrepareDrawStates)
    int flushes = 0;          // parts of the frame handed to the driver before its end (see flushTriangles)
    int pixelLightsDrawn = 0; // per-pixel lamps summed over the draws they light: what lamps cost in pixels
};

// The forward renderer. Each frame, for every enabled camera by depth (lowest first): clear as the
// camera says, then opaque meshes, then far-plane (sky) meshes where nothing was drawn, then
// everything blended (transparent and additive meshes, flares, sprites, text, particles) back to
// front by render queue, sortingOrder and distance. Things outside the view or beyond full fog are
// skipped. A shown window gets frames drawn into it and swapped; a hidden one (headless screenshots,
// tests) draws into an offscreen target.
// Without a window (headless) Render() does nothing; components keep their state.
class Renderer : public Subsystem {
public:
    explicit Renderer(Window* window = nullptr);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The engine's hook: draws a frame when autoRender is on.
    void Render() override;
    // Draws a frame now (e.g. only before a screenshot of a headless run).
    void RenderFrame();
    // Off: the engine's frames draw nothing (headless runs that only want the last picture).
    bool autoRender = true;
    // Copy each frame to the window and swap, when the window is shown.
    bool present = true;
    // Every this many triangles the frame so far is handed to the driver (glFlush); 0 only at the end.
    // A software rasteriser (llvmpipe) then fills the pixels of the first draws on its own threads
    // while this thread still sets up the rest, instead of starting only at the swap. Set when the
    // context comes: on for software rasterisers, off for GPUs, which overlap by themselves and
    // where a flush can cost a tile pass.
    int flushTriangles = 0;

    // A context is there and the shaders were built.
    bool ready() const { return ready_; }
    Window* window() const { return window_; }

    // Writes the last rendered frame as a PNG (for a shown window, the same state drawn again
    // offscreen). False (and a log line) with no frame yet or on a write error.
    bool Screenshot(const std::string& path);
    // The last frame, RGBA rows from the top. False when there is none.
    [[nodiscard]] bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // Figures of the last frame.
    const RenderStats& stats() const { return stats_; }

    // Readying draw combinations ahead of their first draw (see PrepareDrawStates). Every combination
    // readied is remembered in the cache folder ("draw-combinations"), and a new context queues those
    // that earlier runs readied; each drawn frame then readies queued ones, and those of materials alive
    // for the first time, for at most prepareBudgetMs. A draw whose combination is not ready yet
    // readies it where it is drawn.
    //
    // PrepareKnownDraws is for a loading screen: it queues the remembered combinations (again, if a
    // frame took them off already) and lets the frames ready them `budgetMsPerFrame` at a time until
    // the queue is empty; drawsToPrepare() is what is left, for a progress bar.
    void PrepareKnownDraws(double budgetMsPerFrame = 100);
    int drawsToPrepare() const;
    double prepareBudgetMs = 20;

private:
    using Program = ShaderLibrary::Program;
    enum class Blend { Off, Alpha, Additive };
    struct ProgramSlot;
    struct LightUniforms;
    struct LightSet;
    struct DrawItem {
        Drawable* drawable = nullptr;
        Material* material = nullptr;
        Mesh* mesh = nullptr;
        int subMesh = 0;
        int queue = 0;
        int order = 0;
        int kind = 0;
        int sequence = 0;
        float depth = 0;
        std::uint32_t lights = 0;       // bit i: the camera's pixel light i reaches the drawable's bounds
        std::uint32_t vertexLights = 0; // the same for its vertex lights
    };
    struct QuadVertex {
        float position[3];
        std::uint8_t color[4];
        float uv[2];
    };
    struct Command {
        const DrawItem* mesh = nullptr; // null for a quad batch
        Program program = Program::Sprite;
        Texture* texture = nullptr;
        bool additive = false;
        int firstQuad = 0;
        int quadCount = 0;
    };
    struct CameraFrame;

    [[nodiscard]] bool Init();
    // The quad vertex attributes, for the bound vertex array and buffer.
    static void SetQuadLayout();
    [[nodiscard]] bool BuildPrograms(FogMode fog);
    ProgramSlot* BuildProgram(FogMode fog, int program, int tier); // null when it does not build
    static size_t ProgramIndex(FogMode fog, int program, int tier);
    void SetFog(bool on);
    FogMode fogMode() const; // the programs' fog as SetFog left it
    bool offscreenDriver_ = false;
    void Shutdown();
    [[nodiscard]] bool EnsureTarget(int width, int height);
    bool DrawFrame(bool toWindow, int width, int height);
    // depthReadLater: a later camera of this frame draws over the depth buffer without clearing it.
    void DrawCamera(Camera& camera, bool depthReadLater);
    void SelectLights(const Vector3& cameraPosition);
    void Collect(Camera& camera);
    void DrawOpaque();
    // clearColor: what the camera cleared its colour to, or null when it kept the picture below.
    void DrawBackground(const Color* clearColor);
    void DrawBlended();
    // under: the colour a blended draw would go over everywhere it passes the depth test; with it, the
    // program blends over that colour itself and the draw goes out unblended.
    void DrawMeshItem(const DrawItem& item, bool blendedPass, const Color* under = nullptr);
    // Counts a draw's triangles, handing the frame so far to the driver when flushTriangles are reached.
    void Submitted(int triangles);
    static Program ProgramFor(const Material& m, bool pointLights);
    void AppendQuads(const DrawItem& item);
    void PushQuad(const Vector3 corners[4], const Vector2& uvMin, const Vector2& uvMax, const Color& color);
    // The program, in its build for `pixelLights` lamps per pixel where it has several.
    ProgramSlot& UseProgram(Program program, int pixelLights = 0);
    // The lights of `set` whose reach touches `b` and that light the layer of mask bit `layerBit`, as
    // bits; and their upload to a program when they changed.
    static std::uint32_t LightsReaching(const LightSet& set, const Bounds& b, std::uint32_t layerBit,
                                        const Transform& drawn);
    // `places`: how many lights the program takes whatever the count (0: as many as reach).
    void UploadLights(LightUniforms& u, const LightSet& set, std::uint32_t mask, int places);
    void SetBlend(Blend blend);
    void SetDepthWrite(bool on);
    void SetCull(bool on, bool mirrored);
    void BindTexture(Texture* texture);
    Texture* DefaultTexture(int which);
    void CheckErrors();
    // Before the cameras: each combination of program, blending, depth test and texture kind that a
    // material alive for the first time can be drawn with is drawn once, as an empty triangle, so the
    // driver builds its code for it now rather than in the middle of a race.
    void PrepareDrawStates();
    void PrepareMaterial(const Material& m);
    void PrepareDraw(Program program, int tier, Blend blend, bool depthTest, bool depthWrite, bool fog,
                     Texture* texture);
    // One remembered combination, drawn again from its key.
    void PrepareKey(std::uint32_t key);
    // A texture of the kind a key names (format, sides, filtering, wrapping, mips); null for kind 0.
    Texture* KindTexture(std::uint32_t kind);
    unsigned PrepareEpoch() const;
    void LoadKnownDraws();
    void SaveKnownDraws();

    Window* window_ = nullptr;
    bool ready_ = false;
    bool rendered_ = false;         // a frame was drawn since the context came
    bool offscreenCurrent_ = false; // the offscreen target holds the last frame
    bool gles_ = false;
    int errorLines_ = 0;
    unsigned generation_ = 0;
    RenderStats stats_;
    int trianglesSinceFlush_ = 0;

    // Program p's build for fog mode f and the pixel-light count of tier t at ProgramIndex(f, p, t) (only
    // tier 0 for programs without pixel lights).
    std::array<std::unique_ptr<ProgramSlot>,
               std::size_t{ShaderLibrary::kFogModes} * ShaderLibrary::ProgramCount * ShaderLibrary::kPixelLightTiers>
        programs_;
    std::array<bool, std::tuple_size_v<decltype(programs_)>> programFailed_{}; // tried once, logged, not again
    std::array<int, ShaderLibrary::kFogModes> fogBuilt_{}; // per fog mode: 0 not yet, 1 built, -1 failed
    std::unique_ptr<CameraFrame> frame_;
    unsigned cameraPass_ = 0;

    unsigned fbo_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    unsigned quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
    size_t quadVboBytes_ = 0;
    int quadIboQuads_ = 0;

    // GL state as last set, so repeated draws skip redundant calls.
    unsigned boundProgram_ = 0;
    unsigned boundVao_ = 0;
    unsigned boundTexture_ = 0;
    Blend blend_ = Blend::Off;
    bool depthWrite_ = true;
    int cull_ = -1; // 0 off, 1 back faces, 2 back faces of a mirrored object
    const Material* lastMaterial_ = nullptr;

    // Per-frame lists, reused so a steady frame allocates nothing.
    std::vector<Camera*> cameras_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> background_;
    std::vector<DrawItem> blended_;
    std::vector<Command> commands_;
    std::vector<QuadVertex> quads_;
    std::vector<std::pair<float, int>> lightOrder_;
    std::vector<std::uint8_t> readback_;

    // Combinations readied (program build, blending, depth, texture kind) under preparedEpoch_.
    std::unordered_set<std::uint32_t> preparedStates_;
    unsigned preparedEpoch_ = 0;
    std::unique_ptr<Mesh> prepareMesh_;
    // Every combination this or an earlier run readied (the cache file's contents), the ones queued
    // for the coming frames, and the budget a loading screen asked for while the queue lasts.
    std::unordered_set<std::uint32_t> knownDraws_;
    bool knownLoaded_ = false, knownChanged_ = false;
    std::vector<std::uint32_t> queuedDraws_;
    double queueBudgetMs_ = 0;
    std::vector<std::shared_ptr<Texture>> kindTextures_;
    unsigned prepareQuadVao_ = 0, prepareQuadVbo_ = 0, prepareQuadIbo_ = 0;

    std::shared_ptr<Texture> particleTexture_;
    std::shared_ptr<Texture> flareTexture_;
};

} // namespace engine
