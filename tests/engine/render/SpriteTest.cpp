// Textures and sprites: pixel orientation from file to screen, sub-rects, flipping, tint.
#include "RenderTestSupport.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "support/LogCapture.h"

#include <stb_image_write.h>

#include <cstring>

using namespace engine;
using rendertest::Picture;
using rendertest::RenderTest;

namespace {

// 4x4 picture: top half red on the left, green on the right; bottom half blue, white.
std::vector<std::uint8_t> Quadrants() {
    // Four bytes per pixel, RGBA, with the top row first.
    std::vector<std::uint8_t> px(4 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool top = y < 2, left = x < 2;
            // Red is set in the upper left and lower right, green in the upper right and lower
            // right, blue in the whole lower half. The lower right thus gets all three and is
            // white; alpha is 255 throughout.
            const std::uint8_t c[4] = {static_cast<std::uint8_t>(top && left     ? 255
                                                                 : !top && !left ? 255
                                                                                 : 0),
                                       static_cast<std::uint8_t>(top && !left    ? 255
                                                                 : !top && !left ? 255
                                                                                 : 0),
                                       static_cast<std::uint8_t>(!top ? 255 : 0), 255};
            std::memcpy(&px[static_cast<size_t>(y * 4 + x) * 4], c, 4);
        }
    return px;
}

} // namespace

TEST(SpriteTexture, PixelsReadFromTheTopLeftAndPngsLoadTheSameWay) {
    const auto px = Quadrants();
    auto t = Texture::FromPixels(4, 4, px.data());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetPixel(0, 0), Color::Red());
    EXPECT_EQ(t->GetPixel(3, 0), Color::Green());
    EXPECT_EQ(t->GetPixel(0, 3), Color::Blue());
    // Reading outside the picture gives the clear colour, not the nearest edge pixel.
    EXPECT_EQ(t->GetPixel(9, 9), Color::Clear());

    const auto path =
        std::filesystem::temp_directory_path() / ("tarnway-quadrants-" + std::to_string(::getpid()) + ".png");
    // The last argument is the length of a row in bytes, 4 pixels of 4 bytes.
    ASSERT_TRUE(stbi_write_png(path.string().c_str(), 4, 4, 4, px.data(), 16));
    auto loaded = Texture::LoadPng(path.string());
    // Removed before the assertion, which would leave the test and the file behind if loading had
    // failed.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixels(), t->pixels());

    // Has to exist before the failing load, whose message it is to catch.
    LogCapture log;
    EXPECT_EQ(Texture::LoadPng("/no/such/picture.png"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/no/such/picture.png"));
    EXPECT_EQ(Texture::FromPixels(0, 4, px.data()), nullptr);
}

TEST(SpriteTexture, SpriteSizeAndUvComeFromItsRect) {
    auto t = std::make_shared<Texture>(64, 32);
    // At 16 pixels per unit the 32 x 16 rect measures 2 x 1 units. In the 64 x 32 texture it
    // starts at 16/64 and 8/32, both 0.25, and covers half of each side.
    auto s = Sprite::Create(t, Rect{16, 8, 32, 16}, {0, 1}, 16);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size(), Vector2(2, 1));
    EXPECT_EQ(s->uvRect(), (Rect{0.25f, 0.25f, 0.5f, 0.5f}));
    // Declared before the object is created, since game objects need a running engine.
    Engine engine;
    auto* sr = GameObject::Create("s")->AddComponent<SpriteRenderer>(s);
    Vector2 lo, hi;
    sr->LocalCorners(lo, hi);
    // The pivot (0, 1) is the origin, so the sprite reaches 2 to the right and 1 down from it.
    EXPECT_EQ(lo, Vector2(0, -1)) << "pivot at the upper-left corner";
    EXPECT_EQ(hi, Vector2(2, 0));
    sr->transform().setPosition({1, 1, 0});
    // The local centre is (1, -0.5), and moving the object by (1, 1) gives (2, 0.5).
    EXPECT_EQ(sr->bounds().center, Vector3(2, 0.5f, 0));
    EXPECT_EQ(Sprite::Create(nullptr), nullptr);
}

class SpriteDraw : public RenderTest {
protected:
    SpriteRenderer* MakeSprite(std::shared_ptr<Sprite> s) {
        auto* go = GameObject::Create("sprite");
        return go->AddComponent<SpriteRenderer>(std::move(s));
    }
    Camera* MakeGui() {
        Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0}, Color::Black());
        // MakeCamera builds a perspective view; these two lines turn it into a flat one 2 units
        // high, as the size is half the height.
        cam->orthographic = true;
        cam->orthographicSize = 1;
        return cam;
    }
};

TEST_F(SpriteDraw, PictureAppearsUprightAndFlipsMirrorIt) {
    const auto px = Quadrants();
    auto tex = Texture::FromPixels(4, 4, px.data());
    // Point filtering keeps the four colours from blending where the quadrants meet.
    tex->filterMode = FilterMode::Point;
    Camera* cam = MakeGui();
    auto* sr = MakeSprite(Sprite::Create(tex, 2)); // 2 x 2 units: the whole view's height
    struct Case {
        bool flipX, flipY;
        Color upperLeft, lowerRight;
    };
    // A flip in x brings the right half to the left, so green shows in the upper left and blue in
    // the lower right; a flip in y swaps the rows instead.
    const Case cases[] = {{false, false, Color::Red(), Color::White()},
                          {true, false, Color::Green(), Color::Blue()},
                          {false, true, Color::Blue(), Color::Green()}};
    for (const Case& c : cases) {
        sr->flipX = c.flipX;
        sr->flipY = c.flipY;
        Picture p = Shoot();
        ASSERT_TRUE(p.valid());
        // Each point is the middle of a quadrant, well away from the borders. With 120 pixels to a
        // unit, the upper left one is at (100, 180) in the 320 x 240 picture.
        const Vector3 ul = cam->WorldToScreenPoint({-0.5f, 0.5f, 0}), lr = cam->WorldToScreenPoint({0.5f, -0.5f, 0});
        EXPECT_TRUE(p.At(ul).Near(c.upperLeft)) << "flip " << c.flipX << c.flipY << " " << p.At(ul);
        EXPECT_TRUE(p.At(lr).Near(c.lowerRight)) << "flip " << c.flipX << c.flipY << " " << p.At(lr);
    }
}

TEST_F(SpriteDraw, TintAlphaAndSortingOrder) {
    Camera* cam = MakeGui();
    auto white = Texture::Solid(Color::White());
    auto* back = MakeSprite(Sprite::Create(white, 4)); // one unit square
    back->color = Color::Blue();
    auto* front = MakeSprite(Sprite::Create(white, 4));
    front->color = Color(1, 0, 0, 0.5f);
    // Further from the camera, but drawn later thanks to its order: blended over the blue one.
    front->transform().setPosition({0, 0, 1});
    // Without this the order would rest on distance, and the opaque blue sprite, being nearer,
    // would cover the red one.
    front->sortingOrder = 1;
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    rendertest::Rgb c = p.At(cam->WorldToScreenPoint({0, 0, 0}));
    // Half of red over blue leaves 0.5 * 255, about 128, in both channels. If blue were drawn
    // last, red would read 0.
    EXPECT_NEAR(c.r, 128, 4) << c;
    EXPECT_NEAR(c.b, 128, 4) << c;
    EXPECT_EQ(renderer_->stats().drawCalls, 1) << "sprites of one texture share a draw call";
}
