#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "platform/LocalGameServices.h"

namespace engine {
class Camera;
}

namespace platform {

// The local games service's own screens: a full-window list of achievements (name, state, progress) or
// leaderboards (name, the player's best), drawn by a camera of its own above everything else. Any touch,
// click or the back key closes it. While it is open, screens underneath should ignore input (IsOpen).
class GameServicesOverlay : public engine::Component {
public:
    enum class Kind { Achievements, Leaderboards };

    // Opens the screen (replacing one already open) with the provider's current entries.
    static GameServicesOverlay* Show(const LocalGameServices& services, Kind kind);
    // Makes the provider open these screens when the game asks for them.
    static void Attach(LocalGameServices& services);
    static bool IsOpen();
    static constexpr int kLayer = 30;

    Kind kind() const { return kind_; }
    // The texts of the rows, top to bottom (for tests and the debug overlay).
    const std::vector<std::string>& rows() const { return rows_; }
    void Close();

    void Update() override;
    void OnDestroy() override;

private:
    void Build(const LocalGameServices& services);

    // Keeps the screen out from under a banner ad, as every game screen is.
    void FitBesideBanner();

    Kind kind_ = Kind::Achievements;
    engine::Ref<engine::Camera> camera_;
    std::vector<std::string> rows_;
    std::uint64_t openedFrame_ = 0;
};

} // namespace platform
