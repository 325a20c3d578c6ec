/*
 * Runs an overlay that reads touches through its own camera and turns the hit object's name into
 * an action. Awake claims the single instance, and the other callbacks do nothing in a copy that
 * does not hold it. Text size and visibility live in PlayerPrefs, written on each change and read
 * back in Start.
 */
#include "menus/DebugGui.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "market/Store.h"
#include "menus/GuiRay.h"
#include "startup/Debug.h"

#include <cmath>

namespace {
constexpr float kRayDistance = 1.f;
constexpr double kFpsPeriod = 0.5; // real seconds between frame-rate refreshes
} // namespace

void DebugGui::Awake() {
    if (s_instance && s_instance.get() != this) {
        engine::Log::Info("DebugGui: an overlay is already up; this copy goes");
        engine::Destroy(&gameObject());
        return;
    }
    s_instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void DebugGui::OnDestroy() {
    // A duplicate being destroyed must not clear the surviving overlay's registration.
    if (s_instance.get() == this) s_instance.reset();
}

void DebugGui::Start() {
    if (s_instance.get() != this) return;
    Debug::ActivateLog();
    if (_menu) _menu->SetActive(false);
    if (_text) {
        engine::Transform& t = _text->transform();
        // The saved factor multiplies the scale the text was built with, so this must run once per
        // overlay.
        t.setLocalScale(t.localScale() * engine::PlayerPrefs::GetFloat(kSizeKey, 1.f));
    }
    ShowText(engine::PlayerPrefs::GetInt(kActiveKey, 0) == 1);
    if (_textFPS) fpsLabel_ = _textFPS->GetComponentInChildren<engine::TextMesh>(true);
}

void DebugGui::Update() {
    if (s_instance.get() != this) return;
    // The placed size starts at 0 x 0, so the first update with a real screen size places the
    // pieces.
    if (_placeEdges && (engine::Screen::width() != placedWidth_ || engine::Screen::height() != placedHeight_)) {
        placedWidth_ = engine::Screen::width();
        placedHeight_ = engine::Screen::height();
        _placeEdges();
    }
    if (_text) _text->setText(Debug::getLog());
    RefreshFps();
    if (!_camera) return;
    for (const engine::Touch& touch : engine::Input::touches()) {
        // Acting only on the end of a touch makes one tap one press, however many frames it lasts.
        if (touch.phase != engine::TouchPhase::Ended) continue;
        if (engine::GameObject* hit = GuiRay::Hit(_camera.get(), touch.position, kRayDistance)) Press(hit->name());
    }
}

void DebugGui::Press(std::string_view name) {
    if (name == "btnMenu") {
        ToggleMenu();
    } else if (name == "btnShow") {
        ShowText(!textShown());
        // Read back after the switch, so with no text object 0 is stored.
        engine::PlayerPrefs::SetInt(kActiveKey, textShown() ? 1 : 0);
        engine::PlayerPrefs::Save();
    } else if (name == "btnClear") {
        Debug::Clear();
    } else if (name == "btnSize+") {
        Resize(kSizeStep);
    } else if (name == "btnSize-") {
        Resize(1.f / kSizeStep);
    } else if (name == "btnCoins") {
        GiveCoins();
    }
}

bool DebugGui::menuShown() const { return _menu && _menu->activeSelf(); }

bool DebugGui::textShown() const { return _text && _text->gameObject().activeSelf(); }

void DebugGui::ToggleMenu() {
    if (!_menu) return;
    if (_menu->activeSelf()) {
        // Start hides the menu, so an opening has recorded the scale before a closing restores it.
        engine::Time::setTimeScale(_lastTimeScale);
        _menu->SetActive(false);
    } else {
        // Whatever the game ran at (the countdown's 0.00001 included) comes back on closing.
        _lastTimeScale = engine::Time::timeScale();
        engine::Time::setTimeScale(0);
        _menu->SetActive(true);
    }
}

void DebugGui::ShowText(bool shown) {
    if (_text) _text->gameObject().SetActive(shown);
    if (_textFPS) _textFPS->SetActive(shown);
}

void DebugGui::Resize(float factor) {
    if (_text) {
        engine::Transform& t = _text->transform();
        t.setLocalScale(t.localScale() * factor);
    }
    // Holds the running product: two presses of btnSize+ store 1.21, and one of btnSize- brings it
    // back to 1.1.
    engine::PlayerPrefs::SetFloat(kSizeKey, engine::PlayerPrefs::GetFloat(kSizeKey, 1.f) * factor);
    engine::PlayerPrefs::Save();
}

void DebugGui::GiveCoins() {
    Market::Store* store = Market::Store::Instance();
    if (!store) {
        engine::Log::Warning("DebugGui: no store, no coins given");
        return;
    }
    if (Market::Currency* coin = store->FindCoin()) coin->SetStock(coin->Stock() + kCoinsGift);
    store->Save();
}

void DebugGui::RefreshFps() {
    // Real time, so the read-out keeps going while the menu has stopped the game's clock.
    const double now = engine::Time::realtimeSinceStartup();
    // Negative means not started. The first call only notes the time, as no interval has passed
    // yet.
    if (fpsSince_ < 0) {
        fpsSince_ = now;
        return;
    }
    ++fpsFrames_;
    const double elapsed = now - fpsSince_;
    if (elapsed < kFpsPeriod) return;
    if (engine::TextMesh* label = fpsLabel_.get()) {
        fpsText_.clear();
        // An average over the period: 31 frames in 0.52 s give 59.6, shown as 60.
        fpsText_ += std::to_string(static_cast<int>(std::lround(fpsFrames_ / elapsed)));
        fpsText_ += " FPS";
        label->setText(fpsText_);
    }
    fpsSince_ = now;
    fpsFrames_ = 0;
}
