#pragma once

namespace engine {
class Component;
}

// The outside services' own screens (a full-screen ad, the consent form, the games service's boards)
// cover the game the way a separate activity does on a phone: while one is up, and in the frame it goes
// away, the touches, clicks and keys are its own, so the game's screens must not act on them too (the
// back key that closes an ad would otherwise also leave the menu, or quit).
namespace platform {

bool SystemOverlayHasInput();
// Called by an overlay as it closes (its object goes at the end of the frame, and with it the hold).
void NoteSystemOverlayClosed(engine::Component& overlay);

} // namespace platform
