#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Camera;
}

namespace platform {

// The consent form of the local consent platform: a modal card over the whole window with the
// request, Accept and Decline buttons and a privacy-policy link, drawn by a camera of its own above
// everything else. Buttons react to a touch or click that starts and ends on them; the arrow and Tab
// keys move the highlight and Return, Enter or Space press it. Accept or Decline answers and closes
// the form; the link opens the policy in the browser and leaves it open. While it is open, screens
// underneath should ignore input (IsOpen).
class ConsentFormOverlay : public engine::Component {
public:
    enum class Button { Accept, Decline, Privacy };
    struct Texts {
        std::string title = "Your privacy";
        std::string message;
        std::string accept = "Accept";
        std::string decline = "Decline";
        std::string privacy = "Privacy policy";
    };
    using Answer = std::function<void(bool accepted)>;

    // Opens the form (replacing one already open, which then gives no answer). `answer` is called
    // once, from the frame's update, when the player accepts or declines.
    static ConsentFormOverlay* Show(const Texts& texts, std::string privacyUrl, Answer answer);
    static bool IsOpen();
    // The open form; null when none.
    static ConsentFormOverlay* Current();
    static constexpr int kLayer = 29;

    // Does what a tap on `button` does.
    void Press(Button button);
    Button focused() const { return focused_; }
    // Where a button is on the screen, in pixels from the lower-left corner.
    engine::Rect ButtonScreenRect(Button button) const;
    // The message as laid out, one entry per line.
    const std::vector<std::string>& messageLines() const { return lines_; }
    // Closes without an answer.
    void Close();

    void Update() override;
    void OnDestroy() override;

private:
    struct Hit {
        Button button;
        engine::Rect local; // in the form's plane
    };
    void Build(const Texts& texts);
    void AddButton(Button button, const std::string& label, const engine::Vector2& center, const engine::Vector2& size,
                   const engine::Color& fill, const engine::Color& textColor, bool bold);
    // The button under a screen point, if any.
    const Hit* HitAt(const engine::Vector2& screen) const;
    void Focus(Button button);
    void ReadPointer();
    void ReadKeys();

    Answer answer_;
    std::string privacyUrl_;
    std::vector<Hit> hits_;
    std::vector<std::string> lines_;
    Button focused_ = Button::Accept;
    engine::Camera* camera_ = nullptr;
    engine::GameObject* focusRing_ = nullptr;
    engine::Vector2 ringSize_{1};
    std::uint64_t openedFrame_ = 0;
    // Fingers that went down on a button: (finger id, button). The mouse counts as finger -100 when it
    // does not already arrive as a touch.
    std::vector<std::pair<int, Button>> pressed_;
};

} // namespace platform
