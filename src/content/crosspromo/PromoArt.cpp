/*
 * Paints the promotion's pictures in code and keeps them as sprites. Each public function names a
 * key, a pixels-per-unit value and a painter, and Keep runs the painter only when that key has no
 * sprite yet. Painters draw back to front on a PromoCanvas, with y growing upwards, so a shape
 * covers what was drawn before it. The codes listed in SisterGames are the ones the picture and
 * button functions answer to.
 */
#include "content/crosspromo/PromoArt.h"

#include "content/crosspromo/PromoCanvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <cmath>
#include <map>

namespace promoart {

using engine::Color;
using engine::Sprite;
using engine::Vector2;

namespace {

constexpr int kBannerW = 384, kBannerH = 256;

// TK7: a kart race on a sunny track, red and amber.
PromoCanvas PaintTk7() {
    PromoCanvas c(kBannerW, kBannerH);
    c.VerticalGradient(Color::Rgb(255, 170, 60), Color::Rgb(120, 190, 255));
    c.Glow({300, 200}, 90, Color::Rgb(255, 250, 210, 230));
    c.Disc({300, 200}, 34, Color::Rgb(255, 236, 150));
    c.Polygon({{0, 0}, {kBannerW, 0}, {kBannerW, 96}, {0, 120}}, Color::Rgb(70, 150, 70));
    c.Polygon({{120, 0}, {330, 0}, {226, 118}, {196, 118}}, Color::Rgb(60, 60, 70));
    // The bands widen downwards from a point at (211, 118) to follow the road's perspective. Band
    // 0 spans y 110 to 100 with half-widths of 7.2 and 16.2; band 5 spans 10 to 0 with 97.2 and
    // 106.2. Odd bands are red, even ones pale.
    for (int i = 0; i < 6; ++i) {
        const float y0 = 110 - i * 20.f, y1 = y0 - 10;
        c.Polygon({{211 - (118 - y0) * 0.9f, y0},
                   {211 + (118 - y0) * 0.9f, y0},
                   {211 + (118 - y1) * 0.9f, y1},
                   {211 - (118 - y1) * 0.9f, y1}},
                  i % 2 ? Color::Rgb(230, 40, 40) : Color::Rgb(250, 250, 250, 90));
    }
    // The kart: a red wedge with fat wheels.
    c.Polygon({{150, 40}, {270, 40}, {262, 78}, {170, 86}}, Color::Rgb(220, 30, 40));
    c.Polygon({{190, 82}, {236, 80}, {226, 108}, {200, 108}}, Color::Rgb(250, 200, 40));
    for (float x : {160.f, 258.f}) {
        c.Disc({x, 38}, 20, Color::Rgb(25, 25, 30));
        c.Disc({x, 38}, 8, Color::Rgb(180, 180, 190));
    }
    return c;
}

// VN4: a delivery van through a city at night, blue and cyan.
PromoCanvas PaintVn4() {
    PromoCanvas c(kBannerW, kBannerH);
    c.VerticalGradient(Color::Rgb(20, 30, 70), Color::Rgb(60, 40, 110));
    c.Disc({80, 200}, 26, Color::Rgb(235, 240, 255));
    // A dark disc laid over the pale one, shifted up and right, leaves a crescent moon.
    c.Disc({92, 208}, 24, Color::Rgb(40, 36, 96));
    for (int i = 0; i < 9; ++i) {
        // The remainder gives an uneven skyline that is the same on every run: tops of 110, 163
        // and 126 for the first three towers, and never above 199.
        const float x = 10 + i * 44.f, top = 110 + static_cast<float>((i * 53) % 90);
        c.Polygon({{x, 70}, {x + 38, 70}, {x + 38, top}, {x, top}}, Color::Rgb(30, 34, 60));
        // Windows are 8 px high and start below top - 10, so they end under the roof. A top of 110
        // gets one row, at 84; a top of 163 gets four, at 84, 102, 120 and 138.
        for (float wy = 84; wy < top - 10; wy += 18)
            c.Polygon({{x + 8, wy}, {x + 16, wy}, {x + 16, wy + 8}, {x + 8, wy + 8}}, Color::Rgb(255, 210, 110, 200));
    }
    // Painted after the towers and up to 72, so it covers their feet, which start at 70.
    c.Polygon({{0, 0}, {kBannerW, 0}, {kBannerW, 72}, {0, 72}}, Color::Rgb(30, 30, 40));
    for (float x = 10; x < kBannerW; x += 60)
        c.Polygon({{x, 34}, {x + 30, 34}, {x + 30, 40}, {x, 40}}, Color(1, 1, 1, 0.7f));
    // The van: a boxy body, a cab window and headlight beams.
    c.Polygon({{290, 60}, {384, 60}, {384, 88}, {290, 88}}, Color::Rgb(255, 240, 150, 70));
    c.Polygon({{120, 44}, {290, 44}, {290, 120}, {120, 128}}, Color::Rgb(40, 150, 230));
    c.Polygon({{236, 84}, {284, 84}, {284, 114}, {246, 116}}, Color::Rgb(180, 230, 255));
    c.Polygon({{130, 80}, {226, 80}, {226, 86}, {130, 86}}, Color::Rgb(255, 255, 255, 200));
    for (float x : {156.f, 256.f}) {
        c.Disc({x, 44}, 17, Color::Rgb(15, 15, 20));
        c.Disc({x, 44}, 7, Color::Rgb(170, 170, 180));
    }
    return c;
}

// Draws a pill without a label. The shadow covers y 2 to 74 and the body 7 to 77, which leaves 5
// px of shadow showing below. The top colour is only a translucent sheen over y 35 to 69. The
// corner radii are half the heights, which makes the ends round.
PromoCanvas PaintButton(Color top, Color bottom) {
    PromoCanvas c(256, 80);
    c.RoundedRect({128, 38}, {248, 72}, 36, Color(0, 0, 0, 0.35f));
    c.RoundedRect({128, 42}, {244, 70}, 35, bottom);
    c.RoundedRect({128, 52}, {228, 34}, 17, Color(top.r, top.g, top.b, 0.65f));
    return c;
}

// The key alone identifies a sprite: asking again with another ppu or painter returns the first
// one, so whatever varies must be part of the key. The painter is a plain function pointer, so a
// lambda passed here cannot capture anything.
std::shared_ptr<Sprite> Keep(const std::string& key, float ppu, PromoCanvas (*paint)()) {
    static std::map<std::string, std::shared_ptr<Sprite>> kept;
    auto& slot = kept[key];
    // If creation gives null, the slot stays empty and the next call with this key paints again.
    if (!slot) {
        slot = Sprite::Create(paint().ToTexture(), ppu);
        if (slot) slot->name = key;
    }
    return slot;
}

PromoCanvas PaintRing() {
    PromoCanvas c(256, 256);
    // Faint glass inside, so the gap around a smaller picture reads as the bubble's own.
    c.Disc({128, 128}, 113, Color(0.55f, 0.8f, 1.f, 0.16f));
    // Reaches 127 of the 128 px half-width, which leaves a 1 px margin. The tinted ring below ends
    // at 113, overlapping this one by 1 px so that no seam shows.
    c.Ring({128, 128}, 112, 127, Color(1, 1, 1, 0.95f));
    c.Ring({128, 128}, 104, 113, Color(0.55f, 0.85f, 1.f, 0.55f));
    return c;
}

PromoCanvas PaintShine() {
    PromoCanvas c(256, 256);
    c.Glow({88, 176}, 46, Color(1, 1, 1, 0.75f));
    c.Ring({128, 128}, 96, 104, Color(1, 1, 1, 0.12f));
    return c;
}

PromoCanvas PaintPop() {
    PromoCanvas c(256, 256);
    for (int i = 0; i < 12; ++i) {
        // Twelve spikes, 30 degrees apart. d points outwards and n lies across it, so each spike
        // has a 14 px base 70 px from the centre and its tip at 124. The first has its base at
        // (198, 135) and (198, 121) and its tip at (252, 128).
        const float a = i * 3.14159265f / 6, s = std::sin(a), co = std::cos(a);
        const Vector2 d(co, s), n(-s, co);
        const Vector2 p0 = Vector2(128, 128) + d * 70.f, p1 = Vector2(128, 128) + d * 124.f;
        c.Polygon({p0 + n * 7.f, p1, p0 - n * 7.f}, Color(1, 1, 1, 0.9f));
    }
    c.Ring({128, 128}, 58, 66, Color(1, 1, 1, 0.8f));
    return c;
}

} // namespace

const std::vector<SisterGame>& SisterGames() {
    static const std::vector<SisterGame> games = {
        {"TK7", "TK7 KART CUP", "https://play.google.com/store/apps/details?id=com.skarvo.tk7"},
        {"VN4", "VN4 NIGHT VANS", "https://play.google.com/store/apps/details?id=com.skarvo.vn4"},
    };
    return games;
}

// A banner of 384 by 256 px at 80 px per unit is 4.8 by 3.2 units. A game added to SisterGames
// needs a branch here and in SisterGameButton, as an unknown code gives null.
std::shared_ptr<Sprite> SisterGamePicture(std::string_view code) {
    if (code == "TK7") return Keep("promo_tk7", 80, &PaintTk7);
    if (code == "VN4") return Keep("promo_vn4", 80, &PaintVn4);
    return nullptr;
}

std::shared_ptr<Sprite> SisterGameButton(std::string_view code) {
    if (code == "TK7")
        return Keep("promo_tk7_button", 80,
                    [] { return PaintButton(Color::Rgb(255, 220, 120), Color::Rgb(230, 60, 40)); });
    if (code == "VN4")
        return Keep("promo_vn4_button", 80,
                    [] { return PaintButton(Color::Rgb(170, 230, 255), Color::Rgb(30, 130, 220)); });
    return nullptr;
}

std::shared_ptr<Sprite> ContinueButton() {
    return Keep("promo_continue_button", 80,
                [] { return PaintButton(Color::Rgb(255, 230, 150), Color::Rgb(235, 160, 30)); });
}

// The ppu goes into the key because a bubble uses the shine at two sizes, and without it the
// second request would get the first sprite back.
std::shared_ptr<Sprite> BubbleRing(float ppu) { return Keep("bubble_ring" + std::to_string(ppu), ppu, &PaintRing); }
std::shared_ptr<Sprite> BubbleShine(float ppu) { return Keep("bubble_shine" + std::to_string(ppu), ppu, &PaintShine); }
std::shared_ptr<Sprite> BubblePop(float ppu) { return Keep("bubble_pop" + std::to_string(ppu), ppu, &PaintPop); }
// 4 px at 4 px per unit make exactly one unit, so the scale of an object using it is its size in
// units, and its white takes on the renderer's colour.
std::shared_ptr<Sprite> WhiteSquare() {
    return Keep("promo_white", 4, [] { return PromoCanvas(4, 4, Color::White()); });
}

} // namespace promoart
