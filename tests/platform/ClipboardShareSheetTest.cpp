/*
 * Checks how a share becomes clipboard text and how its outcome is reported through the callback.
 * The test first shares with SDL video down, expecting NotShared, then starts video and expects
 * Shared with the joined text in SDL's clipboard. The first half only runs if nothing has started
 * video before.
 */
#include "platform/ClipboardShareSheet.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

using platform::ClipboardShareSheet;
using platform::IShareSheet;

namespace {

// calls starts at 0, so a share that never answers or answers twice shows up in the count.
struct Outcome {
    IShareSheet::ShareResult result = IShareSheet::ShareResult::Unknown;
    std::string app;
    int calls = 0;
};

// The callback writes to a local by reference, so this helper depends on Share answering before it
// returns.
Outcome ShareOnce(ClipboardShareSheet& sheet) {
    Outcome o;
    sheet.Share("Tarnway", "Beat my score!", "https://tarnway.example/app",
                [&](IShareSheet::ShareResult r, const std::string& app) {
                    o.result = r;
                    o.app = app;
                    ++o.calls;
                });
    return o;
}

TEST(ClipboardShareSheetTest, TheTextAndTheLinkGoToTheClipboardWhenVideoIsUp) {
    EXPECT_EQ(ClipboardShareSheet::ClipboardText("text", "url"), "text\nurl");
    EXPECT_EQ(ClipboardShareSheet::ClipboardText("", "url"), "url");
    EXPECT_EQ(ClipboardShareSheet::ClipboardText("text", ""), "text");

    ClipboardShareSheet sheet;
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!videoWasUp) {
        const Outcome headless = ShareOnce(sheet);
        EXPECT_EQ(headless.calls, 1);
        EXPECT_EQ(headless.result, IShareSheet::ShareResult::NotShared);
        EXPECT_EQ(headless.app, "");
    }
    // Without a display, SDL's offscreen driver, whose clipboard lives in SDL itself (as the window does it).
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (!videoWasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    const Outcome shared = ShareOnce(sheet);
    EXPECT_EQ(shared.calls, 1);
    EXPECT_EQ(shared.result, IShareSheet::ShareResult::Shared);
    EXPECT_EQ(shared.app, "Clipboard");
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "Beat my score!\nhttps://tarnway.example/app");
    // SDL hands the caller its own copy of the text, which must be released with SDL_free.
    SDL_free(text);
    // Video is shut down only if this test started it.
    if (!videoWasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_STREQ(IShareSheet::ResultName(IShareSheet::ShareResult::NotShared), "NotShared");
}

} // namespace
