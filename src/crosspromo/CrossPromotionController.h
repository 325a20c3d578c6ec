#pragma once
#include "crosspromo/DockPosition.h"
#include "crosspromo/UnscaledPhysicsController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Collider;
class TextMesh;
} // namespace engine

namespace KeloLib::KeloAds::CrossPromotion {

class BubbleController;
class CrossPromotionAd;

// The bubble field over the menus: takes the catalogue's ads one at a time, makes a bubble of each,
// slides it into its dock, keeps a count badge, dims the screen behind launched bubbles, builds the
// screen borders and the play area of the real-time physics, follows changes of the screen's
// proportions and reports taps on bubbles. Kept across scene loads; all its timing is real time.
class CrossPromotionController : public engine::Component {
public:
    void OnBackgroundTouch();
    void OnBackgroundRelease();
    void CloseBubble(BubbleController* bubble);
    void InfoPanelActive(bool value);
    bool InfoPanelShown() const;
    void GetNextAd();
    void GetNextAd(float seconds);
    void CheckPopup();
    void SendBubbleClicked(BubbleController* bubble);
    void onNextAdReady(const std::shared_ptr<CrossPromotionAd>& ad);

    // The request of the click report for a bubble (values URL-encoded), "" when exp is 0.
    std::string ClickReportUrl(const BubbleController& bubble, int exp) const;

    int activeBubbleCount() const { return activeBubbleCount_; }
    // Runs UpdateBackground.
    void setActiveBubbleCount(int value);
    std::vector<engine::Ref<BubbleController>> activeBubbles;
    bool Is3D() const { return is3D; }
    engine::Camera* guiCamera() const { return _guiCamera.get(); }
    bool started() const { return started_; }
    BubbleController* lastBubble() const { return _lastBubble.get(); }
    bool isDocking() const { return _isDocking; }

    // Dock geometry from the play area: the offset D and the dock point P.
    engine::Vector3 GetDockOffset() const;
    engine::Vector3 GetDockPosition() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Scene data.
    bool is3D = true;
    float bubbleInitialScale = 1;
    float bubbleFinalScale = 2;
    engine::Ref<engine::Camera> _guiCamera;
    engine::Ref<engine::GameObject> _guiInfoAd;
    // The button that opens the info panel: shown while bubbles are launched, in the play area's
    // corner across from the dock (scene data; optional).
    engine::Ref<engine::GameObject> _guiInfoButton;
    float infoButtonInset = 0.75f;
    std::string cameraName;
    DockPosition dockPosition = DockPosition::TopLeft;
    engine::Vector3 dockOffset{0};
    bool resetAdList = true;
    bool showPopup = true;
    engine::Template bubbleTemplate, bubbleTemplate2D;
    engine::Ref<engine::TextMesh> popUp;
    engine::Ref<engine::GameObject> background;
    float backgroundAlpha = 0.6f;
    float boundOffset = 0;
    std::string OnClickMessageUrlFormat = "{0}?originpkg={1}&destpkg={2}&icon={3}&crossmode={4}&lang={5}&exp={6}";

    // Run-time state.
    std::string CrossPromotionIconEventURL;
    int crossPromoMode = 1;
    engine::Ref<engine::Collider> _bgCollider;
    float _aspect = 0;
    std::array<engine::Ref<engine::GameObject>, 4> borders; // left, top, right, bottom
    UnscaledBounds cameraBounds;
    int pendingAds = 0;

    // The default click endpoint's path on the ads server.
    static constexpr const char* kClickPath = "/WebCheckIcon/CrossPromoIconEvent.aspx";

private:
    engine::Routine WaitForSwitchThenStart();
    void SetUp();
    void UpdateBackground();
    void SpawnBorders();
    void AdjustBorders();
    void AdjustCameraBounds();
    void AdjustDocks();
    void PlaceInfoButton();
    engine::Routine FirstAd();
    engine::Routine Badge();
    engine::Routine DelayedNextAd(float seconds);
    engine::Routine SwitchOffBackground();
    engine::Routine DockBubble(engine::Ref<BubbleController> bubble, engine::Vector3 target, float time);

    int activeBubbleCount_ = 0;
    bool _isDocking = false;
    bool _firstBubble = true;
    engine::Ref<BubbleController> _lastBubble;
    bool started_ = false;
    bool disabledOnce_ = false;
};

} // namespace KeloLib::KeloAds::CrossPromotion
