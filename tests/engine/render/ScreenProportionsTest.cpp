// The game's screen in a resized window: it keeps the proportions its scene was laid out for, centred
// between black bars, until the next scene load fills the window again.
#include "RenderTestSupport.h"

#include <SDL.h>

using namespace engine;

namespace {

struct Fit {
    int surfaceW, surfaceH;
    int x, y, w, h;
};

} // namespace

TEST(ScreenProportions, AResizedSurfaceKeepsTheScreenProportionsCentredAsLargeAsFits) {
    Screen::SetSize(1280, 720);
    const Fit cases[] = {
        {1280, 720, 0, 0, 1280, 720},    // unchanged
        {1920, 1080, 0, 0, 1920, 1080},  // the same proportions, larger: no bars
        {1600, 720, 160, 0, 1280, 720},  // wider: bars left and right
        {1280, 1024, 0, 152, 1280, 720}, // taller: bars above and below
        {1281, 720, 0, 0, 1280, 720},    // one pixel wider: a bar of one pixel, on the right
        {641, 360, 0, 0, 640, 360},      // and smaller
        {0, 0, 0, 0, 640, 360},          // minimised: the last real size stays
    };
    for (const Fit& c : cases) {
        Screen::SetSurfaceSize(c.surfaceW, c.surfaceH);
        SCOPED_TRACE(std::to_string(c.surfaceW) + "x" + std::to_string(c.surfaceH));
        EXPECT_EQ(Screen::x(), c.x);
        EXPECT_EQ(Screen::y(), c.y);
        EXPECT_EQ(Screen::width(), c.w);
        EXPECT_EQ(Screen::height(), c.h);
        EXPECT_EQ(Screen::fillsSurface(), c.w == Screen::surfaceWidth() && c.h == Screen::surfaceHeight());
    }
    EXPECT_EQ(Screen::surfaceWidth(), 641);

    Screen::SetSurfaceSize(1000, 1000);
    Screen::FillSurface();
    EXPECT_EQ(Screen::width(), 1000);
    EXPECT_EQ(Screen::height(), 1000);
    EXPECT_EQ(Screen::x(), 0);
    Screen::SetSurfaceSize(1600, 900);
    EXPECT_EQ(Screen::width(), 900) << "the proportions are now the square ones";
    EXPECT_EQ(Screen::x(), 350);
    Screen::SetSize(1280, 720);
}

TEST(ScreenProportions, ASceneLoadFillsTheResizedWindowBeforeTheSceneIsBuilt) {
    Screen::SetSize(1280, 720);
    Engine engine;
    int builtFor = 0;
    engine.scenes().Register("Wide", [&] { builtFor = Screen::width(); });
    Screen::SetSurfaceSize(1600, 720);
    EXPECT_EQ(Screen::width(), 1280) << "the running scene keeps its proportions";
    engine.LoadSceneNow("Wide");
    EXPECT_EQ(builtFor, 1600);
    EXPECT_TRUE(Screen::fillsSurface());
    Screen::SetSize(1280, 720);
}

class ScreenBars : public rendertest::RenderTest {
protected:
    void TearDown() override {
        SDL_SetWindowSize(window_->sdlWindow(), rendertest::kWidth, rendertest::kHeight);
        Screen::SetSize(rendertest::kWidth, rendertest::kHeight);
        RenderTest::TearDown();
    }
};

TEST_F(ScreenBars, AWiderWindowShowsTheSameViewBetweenBlackBarsUntilTheNextLayout) {
    Screen::SetSize(rendertest::kWidth, rendertest::kHeight); // 4:3
    const Color sky(0.2f, 0.4f, 0.9f, 1);
    // An orthographic view with a white post at its left edge, as a HUD puts a button there.
    auto* go = GameObject::Create("view");
    go->transform().setPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 3; // 8 units wide at 4:3
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = sky;
    MakeBox({-3.75f, 0, 0}, {0.5f, 6, 0.1f}, Color::White(), ShaderKind::Unlit);

    SDL_SetWindowSize(window_->sdlWindow(), 2 * rendertest::kWidth, rendertest::kHeight);
    if (window_->drawableWidth() != 2 * rendertest::kWidth) GTEST_SKIP() << "this video driver keeps the window's size";
    rendertest::Picture p = Shoot("barred");
    ASSERT_EQ(p.width, 2 * rendertest::kWidth);
    ASSERT_EQ(Screen::width(), rendertest::kWidth) << "the view keeps 4:3";
    const int left = rendertest::kWidth / 2, mid = rendertest::kHeight / 2;
    EXPECT_TRUE(p.At(left / 2, mid).Near(Color::Black())) << p.At(left / 2, mid);
    EXPECT_TRUE(p.At(left + 8, mid).Near(Color::White()))
        << "the post stays at the view's left edge: " << p.At(left + 8, mid);
    EXPECT_TRUE(p.At(left + 40, mid).Near(sky)) << p.At(left + 40, mid);
    EXPECT_TRUE(p.At(left + rendertest::kWidth - 4, mid).Near(sky));
    EXPECT_TRUE(p.At(2 * rendertest::kWidth - left / 2, mid).Near(Color::Black()));
    EXPECT_NEAR(cam->ScreenPointToRay({0, float(mid), 0}).origin.x, -4, 1e-3f)
        << "screen points measure from the view's own corner";

    Screen::FillSurface(); // as a scene load does
    p = Shoot("filled");
    EXPECT_TRUE(p.At(4, mid).Near(sky)) << "the whole window is the view again: " << p.At(4, mid);
    EXPECT_TRUE(p.At(rendertest::kWidth / 2 + 8, mid).Near(Color::White()))
        << "the wider view reaches further out, the post where the old edge was";
}
