/*
 * Paints the facade, chequer and car-shadow textures pixel by pixel and wraps them in the
 * materials that road meshes and street lamps share. The first call to any accessor builds the
 * whole library at once; after that each call only hands out a pointer. Day and night have
 * separate material tables indexed by layer, so a mesh changes its time of day by taking the
 * material from the other table. As the materials are shared, changing a returned one changes it
 * for every user.
 */
#include "content/roads/RoadMaterials.h"

#include "content/roads/WorldTuning.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <array>
#include <cstdint>

namespace roads {

using engine::Color;
using engine::Material;
using engine::ShaderKind;
using engine::Texture;

namespace {

// A facade texture is 8 by 8 window modules of 16 pixels, 128 pixels square. The pixel offsets in
// the facade painters assume a module of 16.
constexpr int kModulePx = 16;
constexpr int kModules = 8;
constexpr int kSize = kModulePx * kModules;

// Fills x0 to x1 - 1 and y0 to y1 - 1; the upper bounds are excluded. There is no clipping here,
// so callers keep the rectangle inside the texture.
void Fill(Texture& t, int x0, int y0, int x1, int y1, const Color& c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) t.SetPixel(x, y, c);
}

std::shared_ptr<Texture> NewTexture(const char* name) {
    auto t = std::make_shared<Texture>(kSize, kSize);
    t->name = name;
    // Facades repeat across a wall, so the painters fill whole modules up to the edges and the
    // tiles join without a seam.
    t->wrapMode = engine::TextureWrapMode::Repeat;
    t->filterMode = engine::FilterMode::Trilinear;
    return t;
}

// Curtain-wall towers: light mullions round big glass panes, a dark band at each floor slab.
std::shared_ptr<Texture> MakeOffice(bool night) {
    auto t = NewTexture(night ? "OfficeNight" : "OfficeDay");
    // A fixed seed per variant gives the same pattern of panes on every run.
    Rng rng(night ? 77 : 11);
    const Color frame = night ? Color(0.07f, 0.07f, 0.1f) : Color(0.86f, 0.88f, 0.9f);
    const Color slab = night ? Color(0.04f, 0.04f, 0.06f) : Color(0.55f, 0.58f, 0.62f);
    Fill(*t, 0, 0, kSize, kSize, frame);
    for (int my = 0; my < kModules; ++my)
        for (int mx = 0; mx < kModules; ++mx) {
            const int x0 = mx * kModulePx, y0 = my * kModulePx;
            // In each module the slab takes rows 13 to 15 and the glass columns 1 to 14 of rows 1
            // to 12. The single frame columns left at both sides meet those of the neighbours,
            // making mullions two pixels wide.
            Fill(*t, x0, y0 + 13, x0 + kModulePx, y0 + kModulePx, slab);
            Color glass;
            if (night) {
                // One roll per window: below 0.30 it is lit warm, from there to 0.42 cool,
                // otherwise dark. A roll of 0.35 gives a cool pane; on average 42 percent are lit.
                const float r = rng.Next();
                glass = r < 0.30f   ? Color(1.f, 0.86f, 0.55f)
                        : r < 0.42f ? Color(0.75f, 0.88f, 1.f)
                                    : Color(0.05f, 0.07f, 0.13f);
            } else {
                // A single offset for all three channels varies the brightness of the pane but
                // hardly its hue.
                const float v = rng.Range(-0.05f, 0.06f);
                glass = Color(0.30f + v, 0.42f + v, 0.55f + v);
            }
            Fill(*t, x0 + 1, y0 + 1, x0 + kModulePx - 1, y0 + 13, glass);
            if (!night) Fill(*t, x0 + 2, y0 + 9, x0 + 6, y0 + 12, Color(0.62f, 0.72f, 0.82f)); // sky glint
        }
    return t;
}

// Brick and stone blocks: punched windows with white frames and sills.
std::shared_ptr<Texture> MakeHouse(bool night) {
    auto t = NewTexture(night ? "HouseNight" : "HouseDay");
    Rng rng(night ? 91 : 23);
    const Color wall = night ? Color(0.06f, 0.05f, 0.06f) : Color(0.92f, 0.9f, 0.86f);
    const Color mortar = night ? Color(0.05f, 0.04f, 0.05f) : Color(0.8f, 0.78f, 0.75f);
    Fill(*t, 0, 0, kSize, kSize, wall);
    // One mortar line every four pixels fits a module exactly four times, so the courses continue
    // across the repeat.
    for (int y = 3; y < kSize; y += 4) Fill(*t, 0, y, kSize, y + 1, mortar);
    for (int my = 0; my < kModules; ++my)
        for (int mx = 0; mx < kModules; ++mx) {
            const int x0 = mx * kModulePx, y0 = my * kModulePx;
            const Color frame = night ? Color(0.1f, 0.09f, 0.08f) : Color(0.97f, 0.97f, 0.95f);
            // The parts of a window overlap and are painted back to front: frame, glass, glazing
            // bar, sill. The sill comes last because it covers the frame's lowest row and sticks
            // out one pixel on both sides.
            Fill(*t, x0 + 3, y0 + 2, x0 + 13, y0 + 13, frame);
            Color glass;
            if (night) {
                const float r = rng.Next();
                glass = r < 0.38f ? Color(1.f, 0.78f, 0.42f) : Color(0.05f, 0.06f, 0.1f);
            } else {
                const float v = rng.Range(-0.04f, 0.05f);
                glass = Color(0.2f + v, 0.26f + v, 0.34f + v);
            }
            Fill(*t, x0 + 4, y0 + 4, x0 + 12, y0 + 12, glass);
            Fill(*t, x0 + 7, y0 + 4, x0 + 9, y0 + 12, frame);                                      // glazing bar
            Fill(*t, x0 + 2, y0 + 1, x0 + 14, y0 + 3, night ? frame : Color(0.75f, 0.74f, 0.72f)); // sill
        }
    return t;
}

// Squares of 4 pixels, 16 across and 4 up. Both counts are even, so the pattern repeats without
// two equal squares meeting, and point filtering keeps the edges sharp.
std::shared_ptr<Texture> MakeChequer() {
    auto t = std::make_shared<Texture>(64, 16);
    t->name = "Chequer";
    t->filterMode = engine::FilterMode::Point;
    t->wrapMode = engine::TextureWrapMode::Repeat;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            t->SetPixel(x, y, ((x / 4 + y / 4) % 2) ? Color::White() : Color(0.05f, 0.05f, 0.05f));
    return t;
}

// Black everywhere, with the shape held in alpha alone.
std::shared_ptr<Texture> MakeBlob() {
    constexpr int n = 64;
    auto t = std::make_shared<Texture>(n, n);
    t->name = "CarShadow";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            // Rounded rectangle falling off softly at the rim.
            const float d = std::max(std::abs(dx), std::abs(dy)) * 0.6f + std::sqrt(dx * dx + dy * dy) * 0.4f;
            // Full strength up to d = 2/3, then a straight fall to 0 at d = 1. The middle of an
            // edge is just clear; in the corners d reaches about 1.17 and the clamp holds alpha at
            // 0.
            const float a = std::clamp((1.f - d) * 3.f, 0.f, 1.f);
            t->SetPixel(x, y, Color(0, 0, 0, a));
        }
    return t;
}

// Owns the shared materials and facade textures for the rest of the program. In both texture
// arrays index 0 is day and 1 is night, which the texture accessors rely on.
struct Library {
    std::array<std::shared_ptr<Material>, kLayerCount> day, night;
    std::shared_ptr<Material> chequer, shadow, lampGlow;
    std::shared_ptr<Texture> office[2], house[2];
};

Library& Lib() {
    // The static is initialised once, on first use, so tuning values read inside, such as the
    // shadow's alpha, are fixed from then on.
    static Library lib = [] {
        Library l;
        l.office[0] = MakeOffice(false);
        l.office[1] = MakeOffice(true);
        l.house[0] = MakeHouse(false);
        l.house[1] = MakeHouse(true);
        auto make = [](ShaderKind k, const Color& c, const char* name, std::shared_ptr<Texture> tex = nullptr) {
            auto m = Material::Create(k, c);
            m->name = name;
            m->mainTexture = std::move(tex);
            return m;
        };
        auto idx = [](Layer layer) { return static_cast<size_t>(layer); };
        l.day[idx(Layer::Plain)] = make(ShaderKind::Lit, Color::White(), "RoadPlain");
        // Plain geometry uses the same material object in both tables, so a change to one shows in
        // the other.
        l.night[idx(Layer::Plain)] = l.day[idx(Layer::Plain)];
        l.day[idx(Layer::OfficeFacade)] = make(ShaderKind::Lit, Color::White(), "OfficeDay", l.office[0]);
        l.day[idx(Layer::OfficeFacade)]->SetColor("_ReflectColor", Color(0.6f, 0.7f, 0.8f, 0.35f));
        l.day[idx(Layer::OfficeFacade)]->highlightsPerVertex = true;
        // Night facades are unlit: the brightness of lit and dark windows is already painted in,
        // and the weak moonlight would otherwise darken them.
        l.night[idx(Layer::OfficeFacade)] = make(ShaderKind::Unlit, Color::White(), "OfficeNight", l.office[1]);
        l.day[idx(Layer::HouseFacade)] = make(ShaderKind::Lit, Color::White(), "HouseDay", l.house[0]);
        l.night[idx(Layer::HouseFacade)] = make(ShaderKind::Unlit, Color::White(), "HouseNight", l.house[1]);
        // Windows carry a warm vertex colour; by day the material darkens it to glass.
        l.day[idx(Layer::Windows)] = make(ShaderKind::Lit, Color(0.28f, 0.33f, 0.42f), "WindowsDay");
        l.day[idx(Layer::Windows)]->SetColor("_ReflectColor", Color(0.7f, 0.8f, 0.9f, 0.4f));
        l.day[idx(Layer::Windows)]->highlightsPerVertex = true;
        // White leaves the warm vertex colour as it is, so the same mesh shows glowing windows at
        // night.
        l.night[idx(Layer::Windows)] = make(ShaderKind::Unlit, Color::White(), "WindowsNight");
        l.day[idx(Layer::Neon)] = make(ShaderKind::Unlit, Color(0.92f, 0.92f, 0.92f), "NeonDay");
        l.night[idx(Layer::Neon)] = make(ShaderKind::Unlit, Color::White(), "NeonNight");
        l.chequer = make(ShaderKind::Lit, Color::White(), "Chequer", MakeChequer());
        l.chequer->twoSided = true;
        // The tuned alpha sets how dark the whole blob gets, on top of the texture's own falloff.
        l.shadow = make(ShaderKind::UnlitTransparent, Color(1, 1, 1, WorldTuning::Get().carShadowAlpha), "CarShadow",
                        MakeBlob());
        l.lampGlow = make(ShaderKind::Unlit, Color(1.f, 0.9f, 0.7f), "LampGlow");
        return l;
    }();
    return lib;
}

} // namespace

// The layer is used as an index without a check, so it must be a real layer below kLayerCount. A
// new layer needs an entry in both tables in Lib(), or these return a null pointer for it.
std::shared_ptr<Material> RoadMaterials::Day(Layer layer) { return Lib().day[static_cast<size_t>(layer)]; }
std::shared_ptr<Material> RoadMaterials::Night(Layer layer) { return Lib().night[static_cast<size_t>(layer)]; }
std::shared_ptr<Material> RoadMaterials::Chequer() { return Lib().chequer; }
std::shared_ptr<Material> RoadMaterials::Shadow() { return Lib().shadow; }
std::shared_ptr<Material> RoadMaterials::LampGlow() { return Lib().lampGlow; }
std::shared_ptr<Texture> RoadMaterials::OfficeTexture(bool night) { return Lib().office[night ? 1 : 0]; }
std::shared_ptr<Texture> RoadMaterials::HouseTexture(bool night) { return Lib().house[night ? 1 : 0]; }

} // namespace roads
