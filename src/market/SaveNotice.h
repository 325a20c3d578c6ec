#pragma once
#include "engine/core/Component.h"

#include <string>

namespace engine {
class TextMesh;
}

namespace Market {

// A line at the foot of the screen, over everything, that tells the player their progress could not
// be saved (a full disk, a read-only folder). It never takes input and goes by itself after a few
// seconds of real time, so play goes on; the next save tries again.
class SaveNotice : public engine::Component {
public:
    // Shows `message` (or refreshes the shown one). Needs a running engine; without one it does nothing.
    static void Show(const std::string& message);
    // The notice on screen, or null.
    static SaveNotice* Current();
    const std::string& message() const { return message_; }

    static constexpr float kSeconds = 6;
    static constexpr int kLayer = 25;

    void Update() override;
    void OnDestroy() override;

private:
    void Build();

    std::string message_;
    float remaining_ = kSeconds;
    engine::TextMesh* text_ = nullptr;
};

} // namespace Market
