// The SDL window and its GL context (offscreen driver without a display).
#include "RenderTestSupport.h"

#include "engine/render/GpuContext.h"
#include "support/LogCapture.h"

#include <SDL.h>

#include <cstdlib>

using namespace engine;

// Checks an SDL window and its OpenGL context from opening to failure. Tests that need a working
// context borrow one shared window and skip when none can be made, so they have to leave its size
// and fullscreen state as they found them. The closed window and the missing video driver are
// tried on windows of their own.
TEST(WindowContext, HiddenWindowHasACoreContextAndSetsTheScreenSize) {
    Window* w = rendertest::SharedWindow();
    if (!w) GTEST_SKIP() << "no OpenGL context could be made";
    EXPECT_TRUE(w->isOpen());
    EXPECT_TRUE(w->hidden());
    EXPECT_EQ(w->drawableWidth(), rendertest::kWidth);
    EXPECT_EQ(w->drawableHeight(), rendertest::kHeight);
    EXPECT_TRUE(GpuContext::alive());
    EXPECT_FALSE(w->glVersion().empty());
    EXPECT_FALSE(w->glRenderer().empty());
    // A wrong size on purpose, so that the checks below pass only if the frame itself updates
    // Screen.
    Screen::SetSize(1, 1);
    Engine engine;
    engine.Add(std::make_unique<Renderer>(w));
    engine.Frame(0.016f);
    EXPECT_EQ(Screen::surfaceWidth(), rendertest::kWidth) << "the renderer keeps Screen in step with the window";
    EXPECT_EQ(Screen::surfaceHeight(), rendertest::kHeight);
    // A square fitted into the surface is as wide as the surface is high, hence the height as the
    // expected width.
    EXPECT_EQ(Screen::width(), rendertest::kHeight) << "the running scene's square proportions are kept";
    // Screen is static and outlives this test, so a usual size is put back.
    Screen::SetSize(1280, 720);
}

TEST(WindowContext, FullscreenTogglesAndComesBack) {
    Window* w = rendertest::SharedWindow();
    if (!w) GTEST_SKIP() << "no OpenGL context could be made";
    ASSERT_FALSE(w->isFullscreen());
    if (!w->ToggleFullscreen()) GTEST_SKIP() << "this video driver refuses fullscreen";
    EXPECT_TRUE(w->isFullscreen());
    EXPECT_TRUE(w->ToggleFullscreen());
    EXPECT_FALSE(w->isFullscreen());
    // Sets the shared size again, whatever the driver made of it on leaving fullscreen.
    SDL_SetWindowSize(w->sdlWindow(), rendertest::kWidth, rendertest::kHeight);
    EXPECT_EQ(w->drawableWidth(), rendertest::kWidth);
}

TEST(WindowContext, TakesAnIconOfMatchingPixelsOnly) {
    Window* w = rendertest::SharedWindow();
    if (!w) GTEST_SKIP() << "no OpenGL context could be made";
    LogCapture log;
    EXPECT_TRUE(w->SetIcon(std::vector<std::uint8_t>(16 * 16 * 4, 200), 16));
    EXPECT_EQ(log.Errors(), 0);
    // A 16-pixel icon needs 16 * 16 * 4 = 1024 bytes, and this one has 768. Each refused icon logs
    // one error, which makes the two counted below.
    EXPECT_FALSE(w->SetIcon(std::vector<std::uint8_t>(16 * 16 * 3, 200), 16)) << "RGB is not RGBA";
    EXPECT_FALSE(w->SetIcon({}, 0));
    EXPECT_EQ(log.Errors(), 2);
}

TEST(WindowContext, ClosedWindowIsInertAndReportsNoSize) {
    Window w;
    EXPECT_FALSE(w.isOpen());
    EXPECT_EQ(w.drawableWidth(), 0);
    EXPECT_FALSE(w.SetFullscreen(true));
    EXPECT_FALSE(w.SetIcon(std::vector<std::uint8_t>(4, 0), 1));
    // These calls return nothing to check: the test is that they get through without a window.
    w.Swap();
    w.MakeCurrent();
    w.Close();
    Engine engine;
    // The window is declared before the engine, so it outlives the renderer that points to it.
    Renderer& r = engine.Add(std::make_unique<Renderer>(&w));
    EXPECT_FALSE(r.ready());
}

TEST(WindowContextDeathTest, FailsCleanlyWhenNoVideoDriverWorks) {
    // This style runs the test binary anew for the child, so SDL video is not already started
    // there by the shared window.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a fresh process: SDL cannot start a driver that does not exist.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            Window w;
            WindowOptions o;
            o.hidden = true;
            const bool opened = w.Open(o);
            std::exit(!opened && !w.isOpen() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "window: SDL video init failed");
}
