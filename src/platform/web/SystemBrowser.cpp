#include "engine/net/SystemBrowser.h"

#include "engine/core/Log.h"
#include "engine/net/UrlOpener.h"

#include <emscripten.h>

// The game runs inside the browser: a page opens in a new tab, with no way back into the game's page.
namespace engine {

namespace {

EM_JS(int, tarnway_window_open, (const char* url), {
    // With noopener the browser hands back no window even when it opened one, so there is nothing
    // to tell; a blocked pop-up is the browser's own notice to the player.
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
});

} // namespace

bool OpenInSystemBrowser(const std::string& url) {
    // Only web pages: the game's own files have no address outside its page.
    if (!IsHttpUrl(url)) {
        Log::Warning("OpenUrl: the web build opens only http and https pages, not " + url);
        return false;
    }
    return tarnway_window_open(url.c_str()) != 0;
}

} // namespace engine
