#pragma once
#include "platform/IShareSheet.h"

#include <string>

namespace platform {

// The desktop's share sheet: the text and the link go to the system clipboard (SDL's), so the player
// can paste them anywhere. Needs SDL's video to be up; without it (headless runs) nothing is shared.
// Reports Shared with the app "Clipboard", or NotShared with no app, inside the call.
class ClipboardShareSheet : public IShareSheet {
public:
    void Share(const std::string& subject, const std::string& text, const std::string& url, Done done) override;

    // What goes to the clipboard: the text, then the link on a line of its own (either may be empty).
    static std::string ClipboardText(const std::string& text, const std::string& url);
};

} // namespace platform
