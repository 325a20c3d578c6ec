#include "platform/SystemOverlays.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "platform/AdOverlay.h"
#include "platform/ConsentFormOverlay.h"
#include "platform/GameServicesOverlay.h"

namespace {
// The overlay that closed in this frame: empty once its object is destroyed at the frame's end.
engine::Ref<engine::Component> closing;
} // namespace

bool platform::SystemOverlayHasInput() {
    return AdOverlay::IsOpen() || ConsentFormOverlay::IsOpen() || GameServicesOverlay::IsOpen() || closing.get();
}

void platform::NoteSystemOverlayClosed(engine::Component& overlay) {
    closing = engine::Ref<engine::Component>(&overlay);
}
