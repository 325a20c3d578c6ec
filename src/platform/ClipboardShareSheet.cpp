#include "platform/ClipboardShareSheet.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace platform {

std::string ClipboardShareSheet::ClipboardText(const std::string& text, const std::string& url) {
    if (text.empty()) return url;
    if (url.empty()) return text;
    return text + "\n" + url;
}

void ClipboardShareSheet::Share(const std::string& subject, const std::string& text, const std::string& url,
                                Done done) {
    // The subject has no place on a clipboard; apps that want one take it from the text.
    ShareResult result = ShareResult::NotShared;
    std::string app;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        engine::Log::Info("Share: no video, nothing copied to the clipboard");
    } else if (SDL_SetClipboardText(ClipboardText(text, url).c_str()) != 0) {
        engine::Log::Warning(std::string("Share: the clipboard refused the text: ") + SDL_GetError());
    } else {
        result = ShareResult::Shared;
        app = "Clipboard";
    }
    if (done) done(result, app);
}

} // namespace platform
