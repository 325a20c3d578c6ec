#pragma once
#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "platform/IAdNetwork.h"

#include <functional>
#include <string>

namespace engine {
class Camera;
class TextMesh;
} // namespace engine

namespace platform {

// The local ad network's full-screen ad: a house-ad card over the whole window with a countdown and a
// close button, drawn by a camera of its own above everything else. It counts real (unscaled) time, so
// it runs while the race is frozen.
// - Interstitials: the close button works once the countdown is over.
// - Rewarded kinds: the countdown is the video; it can be closed at any time, but the reward is earned
//   (onCompleted) only when it has run to the end.
// The close button is pressed by a touch or a click inside it; the back key does the same.
class AdOverlay : public engine::Component {
public:
    struct Options {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        float countdownSeconds = 5;
        // Close by itself as soon as closing is allowed and the countdown is over (headless runs,
        // where nobody can press the button).
        bool autoClose = false;
        std::function<void()> onCompleted;            // the countdown ran to its end
        std::function<void(bool completed)> onClosed; // the card went away
    };

    // Opens the card (main thread). One at a time: an open one is closed first (not completed).
    static AdOverlay* Open(Options options);
    // The open card, or null.
    static AdOverlay* Current();
    static bool IsOpen() { return Current() != nullptr; }
    static constexpr int kLayer = 29;

    AdFormat format() const { return options_.format; }
    float remainingSeconds() const { return remaining_; }
    bool completed() const { return completed_; }
    bool canClose() const;
    // The close button in screen pixels (origin at the lower left, as touches are).
    engine::Rect CloseButtonRect() const;
    const std::string& countdownText() const;
    // Closes the card as the close button does; nothing when closing is not allowed yet.
    void PressClose();

    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Close();
    void Refresh();
    engine::TextMesh* AddText(const std::string& text, const engine::Vector3& pos, float size,
                              const engine::Color& color, bool bold);

    Options options_;
    float remaining_ = 0;
    bool completed_ = false;
    bool closed_ = false;
    std::uint64_t openedFrame_ = 0;
    engine::Ref<engine::TextMesh> countdown_;
    engine::Ref<engine::GameObject> closeButton_;
    engine::Ref<engine::Camera> camera_;
    float halfButton_ = 0.45f;
    int shownSeconds_ = -1;
    bool shownCompleted_ = false;
};

} // namespace platform
