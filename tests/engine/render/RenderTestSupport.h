/*
 * Runs each rendering test against a newly built engine and renderer on a window that the whole
 * process shares, and turns what was drawn into pixels a test can compare. SetUp must have
 * succeeded before the helpers are used, as they create their objects in the current engine. Shoot
 * runs a frame, has the renderer write a PNG into the test's own temporary directory, and decodes
 * it into a Picture. Global render settings are reset on both sides of a test, while the window's
 * size is not, so a test that changes it has to put it back.
 */
#pragma once
// Shared by the rendering tests: one hidden window (a GL context is slow to make on a software
// renderer), a fixture with a fresh engine and renderer per test, and pixel reads in screen
// coordinates (x right, y up from the lower-left corner, like Camera's screen points).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "support/NeedsGl.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace rendertest {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The test program's window, opened on first use; null when no context can be made at all.
inline engine::Window* SharedWindow() {
    // The initialiser runs once, on the first call. If opening fails the null is kept as well, so
    // later tests skip without trying again.
    static std::unique_ptr<engine::Window> window = [] {
        auto w = std::make_unique<engine::Window>();
        engine::WindowOptions o;
        o.title = "tarnway render tests";
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        o.vsync = false;
        if (!w->Open(o)) w.reset();
        return w;
    }();
    return window.get();
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool Near(const engine::Color& c, int tolerance = 3) const {
        // Adding 0.5 rounds to the nearest step, so 0.5 becomes 128. Nothing is clamped: a
        // component above 1 gives more than 255 and may match no pixel.
        auto ch = [](float v) { return static_cast<int>(v * 255.f + 0.5f); };
        return std::abs(r - ch(c.r)) <= tolerance && std::abs(g - ch(c.g)) <= tolerance &&
               std::abs(b - ch(c.b)) <= tolerance;
    }
    // The floor of 100 keeps dark pixels out, where small differences would satisfy the ratios.
    // Both ratios are strict: 101,51,0 fails because 101 is not above 102.
    bool Reddish() const { return r > 100 && r > 2 * g && r > 2 * b; }
};

// Lets a failed expectation print the pixel's colour.
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

// A decoded PNG; At() takes screen coordinates (y up).
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    bool valid() const { return width > 0 && height > 0; }
    Rgb At(int x, int y) const {
        // A point off the picture fails the test but does not stop it; the caller goes on with
        // black.
        if (x < 0 || y < 0 || x >= width || y >= height) {
            ADD_FAILURE() << "pixel " << x << "," << y << " lies outside the " << width << "x" << height << " picture";
            return {};
        }
        // PNG rows run from the top, so y is turned over: in a 320 x 240 picture (0, 0) is in row
        // 239, at byte 239 * 320 * 3 = 229440.
        const size_t i = static_cast<size_t>((height - 1 - y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    Rgb At(const engine::Vector3& screenPoint) const {
        // The fraction is cut off, not rounded, and z is ignored.
        return At(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y));
    }
    bool IsBackground(int x, int y, const engine::Color& bg) const { return At(x, y).Near(bg, 4); }
};

inline Picture LoadPicture(const std::string& path) {
    Picture p;
    int comp = 0;
    // The final 3 asks for three channels whatever the file holds, which is what the index in At()
    // counts on; comp only receives the file's own number.
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &comp, 3);
    if (!data) return {};
    p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
    stbi_image_free(data);
    return p;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = SharedWindow();
        // The skip leaves SetUp before the engine exists. GoogleTest still calls TearDown, which
        // therefore has to cope with a null engine and an empty path.
        if (!window_)
            TARNWAY_SKIP_WITHOUT_GL()
                << "no OpenGL 3.3 / GLES 3.0 context could be made (SDL offscreen or Xvfb needed)";
        engine::RenderSettings::Reset();
        engine_ = std::make_unique<engine::Engine>();
        // The engine owns the renderer; the pointer kept here is valid only until the engine is
        // reset.
        renderer_ = &engine_->Add(std::make_unique<engine::Renderer>(window_));
        ASSERT_TRUE(renderer_->ready());
        // The process id separates test programs running side by side, and the counter the tests
        // within one.
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("tarnway-render-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The engine goes first, taking the renderer with it while the window it was given still
        // exists.
        engine_.reset();
        engine::RenderSettings::Reset();
        std::error_code ec;
        // With an error code passed in, a failed removal is ignored instead of throwing out of
        // TearDown. The check matters after a skipped SetUp, when no directory was made.
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    engine::Camera* MakeCamera(const engine::Vector3& position, const engine::Vector3& lookAt,
                               const engine::Color& background = engine::Color(0.1f, 0.1f, 0.1f, 1)) {
        auto* go = engine::GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        go->transform().setPosition(position);
        go->transform().LookAt(lookAt);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }
    // An orthographic camera two units high at x = 100, drawn after the main one over its depth-cleared
    // view, seeing only `layer`.
    engine::Camera* MakeGuiCamera(int layer) {
        auto* go = engine::GameObject::Create("GUI Camera");
        go->transform().setPosition({100, 0, -10});
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 1;
        cam->depth = 1;
        cam->clearFlags = engine::CameraClearFlags::Depth;
        cam->cullingMask = engine::Layers::Mask(layer);
        return cam;
    }
    // Only the rotation is set, since a sun has a direction and no place; the light keeps its
    // default type.
    engine::Light* MakeSun(const engine::Vector3& euler = {50, -30, 0}, float intensity = 1) {
        auto* go = engine::GameObject::Create("Sun");
        go->transform().setEulerAngles(euler);
        auto* l = go->AddComponent<engine::Light>();
        l->intensity = intensity;
        return l;
    }
    // A point light of intensity 2.
    engine::Light* MakeLamp(const engine::Vector3& position, const engine::Color& color, float range) {
        auto* go = engine::GameObject::Create("lamp");
        go->transform().setPosition(position);
        auto* l = go->AddComponent<engine::Light>(engine::LightType::Point);
        l->range = range;
        l->color = color;
        l->intensity = 2;
        return l;
    }
    engine::MeshRenderer* MakeBox(const engine::Vector3& position, const engine::Vector3& size,
                                  const engine::Color& color, engine::ShaderKind kind = engine::ShaderKind::Lit,
                                  int layer = 0) {
        auto* go = engine::GameObject::Create("Box");
        go->setLayer(layer);
        go->transform().setPosition(position);
        return go->AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Box(size),
                                                      engine::Material::Create(kind, color));
    }

    // One engine frame, then the PNG screenshot decoded again.
    Picture Shoot(const std::string& name = "frame") {
        // This frame advances game time too, so repeated shots of a moving scene differ.
        engine_->Frame(1.f / 60);
        EXPECT_EQ(renderer_->stats().glErrors, 0);
        const std::string path = (dir_ / (name + ".png")).string();
        // An empty Picture stands for a failed screenshot, so callers check valid() before they
        // read pixels.
        if (!renderer_->Screenshot(path)) return {};
        return LoadPicture(path);
    }

    // Borrowed from SharedWindow() and never deleted here.
    engine::Window* window_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    engine::Renderer* renderer_ = nullptr;
    std::filesystem::path dir_;
};

} // namespace rendertest
